// The label: its title in the text colour, single-line or wrapping, aligned by the control's
// alignments, optionally over a filled background, with a shadow, after an icon (the first
// frame of its skin image), and with one substring (the mark) drawn in another colour. A label
// takes no input; it is made disabled and reports the wheel as handled.
//
//     auto* label = static_cast<MText*>(dlg.CreateControl(L"MText", 30, rect, L"Speed", 1, 0));
//     label->SetTextColor(0xFFC8C8C8);
//     label->SetAlignment(2);
#pragma once

#include "lumoui/controls/cached_text.h"
#include "lumoui/core/m_control_font.h"

namespace LumoUI {

class LUMOUI_API MText : public MControlFont {
public:
    MText(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible);

    LRESULT OnBaseMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    void DrawControl(HDC& dc, CRect clip) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    void SetControlRect(CRect rect) override;
    int OnControlScroll(int kind, UINT direction, CPoint pt) override;  // 1

    // Fills the label with `color` behind its text. The colour is taken only when the flag
    // changes (0xFF008000 until then), with a repaint.
    void EnableTextBack(int on, Color color);
    // These three only store their flag (no repaint request); they take effect the next time
    // the label is drawn.
    void EnableShadow(int on);     // the text also one pixel right and down in 0xFF505050
    void EnableMultiLine(int on);  // lines wrap at the label's width
    void EnableVCenter(int on);    // wrapped lines centred vertically
    // The mark: its first occurrence in the title at or after `start` (case-sensitive) is
    // drawn in the mark colour (0xFFED801B by default). Each form does nothing when nothing
    // it sets changes, else repaints. A null string counts as empty.
    void SetMarkText(const wchar_t* mark);
    void SetMarkText(const wchar_t* mark, Color color, int start);
    void SetMarkText(const wchar_t* title, const wchar_t* mark, Color color, int start);
    void SetTitleMarkText(const wchar_t* title, const wchar_t* mark, int start);
    // Always 0: a label has no scrolled content.
    int GetVirtualHeight() const { return 0; }

    const CString& GetMarkText() const { return mark_; }
    int IsMultiLine() const { return multiLine_; }

private:
    // Stores what differs; true when something did.
    bool ChangeMark(const wchar_t* title, const wchar_t* mark, const Color* color, int start);
    CString VisiblePart(int width, int height) const;
    void DrawMarked(Graphics& g, const Font& font, float start, size_t at);
    void MarkStale() { update_ = 0; }

    int back_ = 0;
    Color backColor_{0xFF008000};
    int shadow_ = 0;
    Color shadowColor_{0xFF505050};
    CString mark_;
    Color markColor_{0xFFED801B};
    int markStart_ = 0;
    int multiLine_ = 0;
    int vCenter_ = 0;
    CachedText whole_;
    CachedText pieces_[3];
};

}  // namespace LumoUI
