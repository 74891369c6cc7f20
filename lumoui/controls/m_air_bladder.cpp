/*
 * Builds and shows the speech bubble. CreateBubble loads the background and the three arrow
 * images, and it must run before anything else. SetAirBladderMsg measures the text, sizes the box,
 * lets FitPopup pick a side, records that side in placed_ and paints a bitmap that it hands to
 * Present. Paint therefore depends on text_ and placed_ as SetAirBladderMsg left them.
 * ShowAirBladder only shows or hides the window already painted, and it remembers which control
 * showed it.
 */
#include "lumoui/controls/m_air_bladder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "lumoui/controls/popup_placement.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/toolkit_folders.h"

namespace LumoUI {

namespace {

constexpr int kArrowDepth = 8;  // how far the arrow reaches out of the box
constexpr int kArrowBreadth = 16;
constexpr int kPadX = 12;
constexpr int kPadY = 8;
constexpr Color kTextColor{0xFFFFFFFF};
// Paint picks from this array by placed_: index 0 when the bubble sits right of its anchor (arrow
// on its left edge), 1 when it sits left, 2 when it sits below.
const wchar_t* const kArrowFiles[] = {L"img_tip_arrow_left.png", L"img_tip_arrow_right.png",
                                      L"img_tip_arrow_top.png"};

// Always returns at least one line. Carriage returns are dropped and each line feed starts a new
// line, so "a\r\nb" gives {"a","b"} and "a\n" gives {"a",""}.
std::vector<CString> SplitLines(const CString& text) {
    std::vector<CString> lines(1);
    for (wchar_t c : text) {
        if (c == L'\n') {
            lines.emplace_back();
        } else if (c != L'\r') {
            lines.back().push_back(c);
        }
    }
    return lines;
}

}  // namespace

MAirBladder::MAirBladder() = default;

bool MAirBladder::CreateBubble(HWND owner) {
    LoadBKImage(L"img_tip_bk.png");
    SetBackMode(BackModeFrame, corner_);
    for (int i = 0; i < 3; ++i) {
        arrows_[i] = MRender::LoadImageFromFile(GetSkinFolder() + kArrowFiles[i]);
    }
    return CreateTip(owner, L"AirBladder Window");
}

int MAirBladder::SetAirBladderMsg(const CString& text, CPoint anchor, AIRBLADDER_TYPE type,
                                  AIRBLADDER_MODE mode) {
    text_ = text;
    anchor_ = anchor;
    type_ = type;
    mode_ = mode == AIRBLADDER_RIGHT || mode == AIRBLADDER_LEFT ? mode : AIRBLADDER_BELOW;

    const std::vector<CString> lines = SplitLines(text_);
    int textWidth = 0;
    // Fallback height when no font face is available; then textWidth stays 0 and the box is only
    // its padding.
    int lineHeight = kTextSize + 4;
    if (const std::optional<FontFamily> face = Face()) {
        const Font font(*face, kTextSize);
        lineHeight = static_cast<int>(std::ceil(font.GetHeight()));
        const StringFormat format(StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces);
        for (const CString& line : lines) {
            textWidth = std::max(textWidth, MRender::GetTextBounds(font, format, line).cx);
        }
    }
    // Two lines of height 17 with a widest line of 100 give a 124 by 50 body. The height never
    // drops below 24, which leaves room for the 16-pixel arrow along a side.
    const CSize body(
        textWidth + 2 * kPadX,
        std::max(static_cast<int>(lines.size()) * lineHeight + 2 * kPadY, kArrowBreadth + 8));

    CRect preferred;
    CRect alternative;
    // In below mode the arrow depth is added to the height and the box is centred on anchor.x,
    // with its top (the arrow tip) on anchor.y. The alternative is the same rectangle, so no other
    // side is tried.
    if (mode_ == AIRBLADDER_BELOW) {
        const CSize size(body.cx, body.cy + kArrowDepth);
        preferred = CRect(CPoint(anchor.x - size.cx / 2, anchor.y), size);
        alternative = preferred;
    } else {
        const CSize size(body.cx + kArrowDepth, body.cy);
        const CRect right(CPoint(anchor.x, anchor.y - size.cy / 2), size);
        const CRect left(CPoint(anchor.x - size.cx, anchor.y - size.cy / 2), size);
        preferred = mode_ == AIRBLADDER_RIGHT ? right : left;
        alternative = mode_ == AIRBLADDER_RIGHT ? left : right;
    }
    const CRect place = FitPopup(preferred, alternative, WorkAreaAt(anchor));
    placed_ = mode_;
    // placed_ flips to the opposite side only when the fitted rectangle left the preferred x and
    // took the alternative's. Paint then draws the arrow on the side facing the anchor.
    if (mode_ != AIRBLADDER_BELOW && place.left != preferred.left &&
        place.left == alternative.left) {
        placed_ = mode_ == AIRBLADDER_RIGHT ? AIRBLADDER_LEFT : AIRBLADDER_RIGHT;
    }
    Place(place);
    Paint(place.Size(), lineHeight, static_cast<int>(lines.size()));
    // A sticky bubble cancels any hide timer left running by an earlier non-sticky message.
    if (type_ == AIRBLADDER_STAY) {
        KillTimer(kHideTimer);
    } else {
        SetTimer(kHideTimer, kHideAfterMs);
    }
    return 1;
}

void MAirBladder::Paint(const CSize& size, int lineHeight, int lineCount) {
    Bitmap picture(size.cx, size.cy);
    Graphics graphics(picture);
    CRect box(0, 0, size.cx, size.cy);
    const Image* arrow = nullptr;
    CPoint arrowAt;
    // The box gives up kArrowDepth on the side facing the anchor, and the arrow fills that strip,
    // centred along the edge. For example, placed right with size.cy 50, the box starts at x 8 and
    // the arrow is drawn at (0, 17).
    switch (placed_) {
        case AIRBLADDER_RIGHT:
            box.left = kArrowDepth;
            arrow = arrows_[0].get();
            arrowAt = CPoint(0, size.cy / 2 - kArrowBreadth / 2);
            break;
        case AIRBLADDER_LEFT:
            box.right -= kArrowDepth;
            arrow = arrows_[1].get();
            arrowAt = CPoint(box.right, size.cy / 2 - kArrowBreadth / 2);
            break;
        default:
            box.top = kArrowDepth;
            arrow = arrows_[2].get();
            arrowAt = CPoint(size.cx / 2 - kArrowBreadth / 2, 0);
            break;
    }
    DrawBackground(graphics, box);
    graphics.DrawImage(arrow, arrowAt.x, arrowAt.y);
    const std::optional<FontFamily> face = Face();
    // Without a font face, only the background and the arrow are presented.
    if (!face) {
        Present(std::move(picture));
        return;
    }
    // One line centred in the box; several from its top-left.
    StringFormat format(StringFormatFlagsNoWrap);
    graphics.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
    const Font font(*face, kTextSize);
    if (lineCount == 1) {
        format.SetAlignment(StringAlignmentCenter);
        format.SetLineAlignment(StringAlignmentCenter);
        graphics.DrawString(text_, font, RectF(box), format, kTextColor);
    } else {
        const std::vector<CString> lines = SplitLines(text_);
        for (size_t i = 0; i < lines.size(); ++i) {
            const int top = box.top + kPadY + static_cast<int>(i) * lineHeight;
            graphics.DrawString(
                lines[i], font,
                RectF(CRect(box.left + kPadX, top, box.right - kPadX / 2, top + lineHeight)),
                format, kTextColor);
        }
    }
    Present(std::move(picture));
}

int MAirBladder::ShowAirBladder(int show, UINT ownerId) {
    if (GetSafeHwnd() == nullptr) {
        return 0;
    }
    if (show) {
        ownerId_ = ownerId;
        // SW_SHOWNOACTIVATE shows the bubble without taking activation from the owner's window.
        ShowWindow(SW_SHOWNOACTIVATE);
    } else if (ownerId == 0 || ownerId == ownerId_) {
        ShowWindow(SW_HIDE);
    }
    return 1;
}

}  // namespace LumoUI
