// A one-line label of the gallery's own, for the headings and captions of its scenes; not a
// control of the toolkit, so scenes work before any label control exists.
#pragma once

#include "lumoui/core/m_control_font.h"

namespace gallery {

class Caption : public LumoUI::MControlFont {
public:
    Caption(LumoUI::MObject* parent, UINT id, CRect rect, const wchar_t* text, int size,
            LumoUI::Color color);

    void DrawControl(LumoUI::HDC& dc, CRect clip) override;
};

}  // namespace gallery
