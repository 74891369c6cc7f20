// The picture: the first frame of an image of its own (loaded from the skin folder or the
// program's resources, not shared through the window's image cache), drawn by a show mode:
// natural size placed by the alignments, tiled, stretched, as a nine-grid, or a part of it
// stretched.
//
//     auto* logo = static_cast<MPicture*>(dlg.CreateControl(L"MPicture", 40, rect, L"", 1, 1));
//     logo->SetImage(L"main_logo.png", 1);
#pragma once

#include <memory>

#include "lumoui/controls/picture_modes.h"
#include "lumoui/core/m_control_font.h"

namespace LumoUI {

class LUMOUI_API MPicture : public MControlFont {
public:
    MPicture(MObject* parent, UINT id, CRect rect, int visible, int enabled);
    ~MPicture() override;

    void DrawControl(HDC& dc, CRect clip) override;
    // Replaces the image with the file at `path` below the skin folder, split into `count`
    // frames, and repaints; 0 when it cannot be loaded, and the picture is empty then.
    int SetImage(const wchar_t* path, int count) override;
    // The same for an image resource of the program (Manager::GetInstance()).
    int SetImage(UINT resourceId, const CString& resourceType, int count) override;

    // 0 (nothing changed) when the mode is already shown (with mode 3, with that corner), or
    // is not a show mode; else stores both and repaints, 1.
    int SetShowMode(enumShowMode mode, int corner);
    // Mode 4 with these margins, repainted; 1.
    int SetShowModeMID(int left, int top, int right, int bottom);
    // The part of the image mode 5 shows (stored; it shows at the next repaint).
    void SetCustomRect(CRect rect);
    enumShowMode GetShowMode() const { return layout_.mode; }

private:
    int TakeImage(std::unique_ptr<Image> image, int count);

    std::unique_ptr<Image> own_;
    PictureLayout layout_;
};

}  // namespace LumoUI
