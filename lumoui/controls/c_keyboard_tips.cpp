/*
 * Positions and paints the key tip. SetAirBladderMsg stores three lines and an anchor. AutoFit
 * picks a spot above or below the anchor within the work area at the anchor. Paint renders the
 * background and text into a bitmap handed to Present. CreateTip loads the background image and
 * sets its frame mode before creating the window.
 */
#include "lumoui/controls/c_keyboard_tips.h"

#include "lumoui/controls/popup_placement.h"

namespace LumoUI {

namespace {

constexpr Color kNameColor{0xFFC8C8C8};
constexpr Color kLineColor{0xFFFFFFFF};
constexpr int kBackgroundCorner = 6;

// The three lines: top of their 20-pixel band, and text size.
struct Line {
    int top;
    float size;
    Color color;
};
// Indexed in step with lines_, so the first entry styles the key name and the third is drawn at
// the larger size.
constexpr Line kLines[] = {{8, 14, kNameColor}, {35, 14, kLineColor}, {63, 18, kLineColor}};

}  // namespace

CKeyboardTips::CKeyboardTips() {
    corner_ = kBackgroundCorner;
}

bool CKeyboardTips::CreateTip(HWND owner) {
    LoadBKImage(L"img_tip_bk.png");
    SetBackMode(BackModeFrame, kBackgroundCorner);
    return LayeredTipWindow::CreateTip(owner, L"KeyboardTip Window");
}

int CKeyboardTips::SetAirBladderMsg(const wchar_t* line1, const wchar_t* line2,
                                    const wchar_t* line3, POINT anchor) {
    // Null pointers become empty lines, so the comparison and storage below need no null checks.
    const CString lines[3] = {line1 != nullptr ? line1 : L"", line2 != nullptr ? line2 : L"",
                              line3 != nullptr ? line3 : L""};
    const CPoint at(anchor.x, anchor.y);
    // The change check keeps repeated calls for the same key from moving and repainting the
    // window.
    if (lines[0] == lines_[0] && lines[1] == lines_[1] && lines[2] == lines_[2] && at == anchor_) {
        return 0;
    }
    for (int i = 0; i < 3; ++i) {
        lines_[i] = lines[i];
    }
    anchor_ = at;
    AutoFit();
    return 1;
}

void CKeyboardTips::AutoFit() {
    // Without a first line the window is neither moved nor repainted, though the lines stay
    // stored.
    if (lines_[0].empty()) {
        return;
    }
    const CSize size(kWidth, kHeight);
    // Both candidates are centred on anchor_.x; above ends at the anchor and below starts at it.
    // For an anchor of (500, 300), above is (405, 200)-(595, 300) and below is (405, 300)-(595,
    // 400).
    const CRect above(CPoint(anchor_.x - kWidth / 2, anchor_.y - kHeight), size);
    const CRect below(CPoint(anchor_.x - kWidth / 2, anchor_.y), size);
    Place(FitPopup(above, below, WorkAreaAt(anchor_)));
    Paint();
}

void CKeyboardTips::Paint() {
    Bitmap picture(kWidth, kHeight);
    Graphics graphics(picture);
    DrawBackground(graphics, CRect(0, 0, kWidth - 1, kHeight - 1));
    // Without a font face no text is drawn, but the background is still presented.
    if (const std::optional<FontFamily> face = Face()) {
        StringFormat format(StringFormatFlagsNoWrap);
        format.SetAlignment(StringAlignmentCenter);
        format.SetLineAlignment(StringAlignmentCenter);
        // A line longer than the tip ends with an ellipsis rather than losing both ends.
        format.SetTrimming(StringTrimmingEllipsisCharacter);
        graphics.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
        for (int i = 0; i < 3; ++i) {
            const Line& line = kLines[i];
            // Each line gets a band inset 10 pixels from each side, 20 pixels high, starting at
            // its top from kLines.
            graphics.DrawString(lines_[i], Font(*face, line.size),
                                RectF(10.0f, static_cast<float>(line.top), kWidth - 20.0f, 20.0f),
                                format, line.color);
        }
    }
    Present(std::move(picture));
}

}  // namespace LumoUI
