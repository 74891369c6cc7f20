/*
 * Draws a menu row by rendering every look it can show side by side into one wide memory bitmap,
 * one slice per state, and copying out only the slice of the current state. The mouse handlers
 * move state_ through ShowState, which requests a repaint without clearing that bitmap. Setters
 * that change what the slices contain call UpdateControl(1, 0), so the strip is rebuilt. Finished
 * clicks and check toggles are sent up as MN_CLICKED or MN_CHECKCHANGED.
 */
#include "lumoui/controls/menu_item.h"

#include <algorithm>
#include <cmath>

#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

constexpr Color kTitleColor{0xFFFFFFFF};
constexpr Color kDisabledTitleColor{0xFE808080};
constexpr Color kSeparatorColor{0x40FFFFFF};
constexpr int kIconFrames = 4;

// The slices of a checkable row's cache, in order: the states they show.
constexpr int kCheckableStates[] = {MenuItem::kNormal,       MenuItem::kHover,
                                    MenuItem::kPressed,      MenuItem::kDisabled,
                                    MenuItem::kCheckedHover, MenuItem::kCheckedDisabled};

// A tick in the icon column, for checked rows without a check image.
void DrawTick(Graphics& graphics, CRect box, Color color) {
    // Two 2 px strokes around the box centre: down-right to the bottom point, then up-right.
    const float x = static_cast<float>(box.CenterPoint().x);
    const float y = static_cast<float>(box.CenterPoint().y);
    const Pen pen(color, 2.0f);
    graphics.DrawLine(pen, x - 5.0f, y, x - 1.5f, y + 4.0f);
    graphics.DrawLine(pen, x - 1.5f, y + 4.0f, x + 5.5f, y - 4.0f);
}

}  // namespace

MenuItem::MenuItem(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                   int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
    imageCount_ = 3;
    state_ = enabled ? kNormal : kDisabled;
}

MenuItem::~MenuItem() = default;

const wchar_t* MenuItem::GetClassNameW() const {
    return L"MenuItem";
}

int MenuItem::SliceCount() const {
    // Separators have one slice, checkable rows six (one per entry of their states table), plain
    // rows four.
    return separator_ ? 1 : checkable_ ? 6 : 4;
}

int MenuItem::SliceOf(int state) const {
    if (separator_) {
        return 0;
    }
    if (checkable_) {
        const int* end = std::end(kCheckableStates);
        // A checkable row maps its state to its position in the table, e.g. kCheckedHover (6) to
        // slice 4; a state not in the table falls back to slice 0.
        const int* at = std::find(std::begin(kCheckableStates), end, state);
        return at != end ? static_cast<int>(at - std::begin(kCheckableStates)) : 0;
    }
    // Plain rows use the state itself as the slice, and states above 3 are drawn from the disabled
    // slice.
    return std::clamp(state, 0, 3);
}

void MenuItem::DrawControl(HDC& dc, CRect) {
    const int width = rect_.Width();
    const int height = rect_.Height();
    // An empty row draws and copies nothing.
    if (width <= 0 || height <= 0) {
        return;
    }
    if (!GetUpdate()) {
        const int slices = SliceCount();
        // The bitmap is the slice count times the row's width, e.g. 1200 x height for a 200 px
        // checkable row.
        UpdateMemDC(dc, slices * width, height);
        Graphics graphics(MemDC());
        for (int slice = 0; slice < slices; ++slice) {
            // Each slice over its own copy of what lies beneath the row.
            MemDC().BitBlt(slice * width, 0, width, height, dc, rect_.left, rect_.top);
            const GraphicsState saved = graphics.Save();
            // Shifting the origin lets DrawSlice draw in 0..width, the clip stops it spilling into
            // the next slice, and Restore undoes both before the next one.
            graphics.TranslateTransform(static_cast<float>(slice * width), 0.0f);
            graphics.IntersectClip(CRect(0, 0, width, height));
            DrawSlice(graphics, slice, width, height);
            graphics.Restore(saved);
        }
    }
    // The copy starts at the slice's offset, e.g. x = 200 for the hover slice of a 200 px row.
    CopyMemDC(dc, SliceOf(state_) * width);
}

void MenuItem::DrawSlice(Graphics& graphics, int slice, int width, int height) {
    if (separator_) {
        graphics.FillRectangle(kSeparatorColor, CRect(0, 0, width, height));
        return;
    }
    const int state = checkable_ ? kCheckableStates[slice] : slice;
    // A pressed plain row looks hovered; for a checkable row kPressed is the resting checked look,
    // so it shows no band.
    const bool hovered =
        state == kHover || state == kCheckedHover || (!checkable_ && state == kPressed);
    const bool disabled = state == kDisabled || state == kCheckedDisabled;
    const bool checked =
        checkable_ && (state == kPressed || state == kCheckedHover || state == kCheckedDisabled);
    if (hovered) {
        // The band runs from the left margin to the same distance short of the right edge, e.g. x
        // 5 to 195 for margin 5 and width 200.
        const CRect band(leftMargin_, 0, width - leftMargin_, height);
        if (hoverImage_ != nullptr) {
            graphics.DrawImage(hoverImage_, band);
        } else {
            graphics.FillRectangle(hoverColor_, band);
        }
    }
    const CRect column(0, 0, kIconColumn, height);
    const Color titleColor = disabled ? kDisabledTitleColor : kTitleColor;
    // A checked row prefers the check image, then its icon's pressed frame, then a drawn tick.
    if (checked && checkImage_ != nullptr) {
        const CPoint at(column.CenterPoint().x - checkSize_.cx / 2,
                        column.CenterPoint().y - checkSize_.cy / 2);
        graphics.DrawImage(checkImage_, CRect(at, checkSize_));
    } else if (image_ != nullptr) {
        // The icon's frame follows the row's look: normal, hover, pressed (or checked),
        // disabled.
        const int frame =
            std::min(checked ? static_cast<int>(kPressed) : std::min(state, 3), imageCount_ - 1);
        const CPoint at(column.CenterPoint().x - imageWidth_ / 2,
                        column.CenterPoint().y - imageHeight_ / 2);
        graphics.DrawImage(image_, CRect(at, CSize(imageWidth_, imageHeight_)),
                           GetFrameRect(std::max(frame, 0)));
    } else if (checked) {
        DrawTick(graphics, column, titleColor);
    }
    const FontFamily* family = GetFontFamily(fontFace_.c_str());
    // Without a usable family or a title, the slice keeps only its band and icon.
    if (family == nullptr || title_.empty()) {
        return;
    }
    StringFormat format(StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces);
    // vAlign_ 0 means top, 8 means bottom, and anything else is centred.
    format.SetLineAlignment(vAlign_ == 0   ? StringAlignmentNear
                            : vAlign_ == 8 ? StringAlignmentFar
                                           : StringAlignmentCenter);
    graphics.SetTextRenderingHint(renderingHint_);
    graphics.DrawString(title_, Font(*family, static_cast<float>(fontSize_), fontStyle_),
                        RectF(CRect(kIconColumn, 0, width, height)), format, titleColor);
}

int MenuItem::TitleWidth(const FontFamily& family, int size, int style, const CString& title) {
    const Font font(family, static_cast<float>(size), style);
    const StringFormat format(StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces);
    Bitmap scratch(1, 1);
    Graphics graphics(scratch);
    graphics.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
    // Measured on a 1 x 1 scratch bitmap with the same flags and hint the rows draw with; taking
    // the ceiling of X plus Width also counts any offset the glyphs start at.
    const RectF drawn = graphics.MeasureString(title, font, RectF(), format);
    const int advance = static_cast<int>(std::ceil(drawn.X + drawn.Width));
    return std::max(advance, MRender::GetTextBounds(font, format, title).cx);
}

bool MenuItem::ShowState(int state) {
    // Returning false when the state is unchanged lets the mouse handlers report 0, with nothing
    // to repaint.
    if (state == state_) {
        return false;
    }
    state_ = state;
    UpdateControl(0, 0);
    return true;
}

void MenuItem::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    if (enabled) {
        state_ = check_ ? kPressed : kNormal;
    } else {
        state_ = Checked() ? kCheckedDisabled : kDisabled;
    }
    UpdateControl(1, 0);
}

int MenuItem::OnCheckMouseResponse(UINT flags, CPoint pt) {
    return separator_ ? 0 : MControlFont::OnCheckMouseResponse(flags, pt);
}

int MenuItem::OnControlMouseMove(UINT, CPoint pt) {
    // While a press is held, moves leave the look alone, so the pressed slice stays until release.
    if (!enabled_ || separator_ || pressed_) {
        return 0;
    }
    const bool inside = rect_.PtInRect(pt) != 0;
    if (inside) {
        ShowState(Checked() ? kCheckedHover : kHover);
    } else {
        ShowState(Checked() ? kPressed : kNormal);
    }
    return inside ? 1 : 0;
}

int MenuItem::OnControlLButtonDown(UINT, CPoint pt) {
    if (!enabled_ || separator_ || !rect_.PtInRect(pt)) {
        return 0;
    }
    // Records that the press began on this row, which the release checks. A checkable row shows
    // hover on press, since kPressed would read as checked.
    pressed_ = 1;
    if (checkable_) {
        return ShowState(check_ ? kCheckedHover : kHover) ? 1 : 0;
    }
    return ShowState(kPressed) ? 1 : 0;
}

int MenuItem::OnControlLButtonUp(UINT, CPoint pt) {
    if (!enabled_ || separator_) {
        pressed_ = 0;
        return 0;
    }
    const bool wasPressed = pressed_ != 0;
    pressed_ = 0;
    // Released outside: the press is dropped with no notification and the row returns to its
    // resting look.
    if (!rect_.PtInRect(pt)) {
        return ShowState(Checked() ? kPressed : kNormal) ? 1 : 0;
    }
    if (checkable_) {
        // A release with no press here only restores hover.
        if (!wasPressed) {
            return ShowState(check_ ? kCheckedHover : kHover) ? 1 : 0;
        }
        // The check changes only with a whole click, and the owner hears the new state.
        check_ = check_ ? 0 : 1;
        ShowState(check_ ? kCheckedHover : kHover);
        SendMessageW(MN_CHECKCHANGED, static_cast<UINT>(check_), 1);
        return 1;
    }
    // A press leaves the row in kPressed, so the switch to kHover succeeds only after one.
    if (!ShowState(kHover)) {
        return 0;  // no press began here: nothing was chosen
    }
    SendMessageW(MN_CLICKED, 0, 0);
    return 1;
}

int MenuItem::SetCheck(int check) {
    if (!checkable_) {
        return 0;
    }
    if (!enabled_) {
        // A disabled row refuses the change and reports its current check.
        return check_;
    }
    check_ = check ? 1 : 0;
    // kPressed is the checked resting look.
    ShowState(check_ ? kPressed : kNormal);
    return check_;
}

void MenuItem::SetControlCheck(int check) {
    // Stored even on a non-checkable row, though Checked() keeps its look unchecked there.
    check_ = check ? 1 : 0;
    if (enabled_) {
        ShowState(Checked() ? kPressed : kNormal);
    } else {
        ShowState(Checked() ? kCheckedDisabled : kDisabled);
    }
}

void MenuItem::SetCheckable(int on) {
    if ((on != 0) == (checkable_ != 0)) {
        return;
    }
    checkable_ = on ? 1 : 0;
    UpdateControl(1, 0);
}

void MenuItem::SetSeparator(int on) {
    if ((on != 0) == (separator_ != 0)) {
        return;
    }
    separator_ = on ? 1 : 0;
    response_ = separator_ ? 0 : 1;  // a line takes no mouse input
    UpdateControl(1, 0);
}

void MenuItem::SetLeftMargin(int margin) {
    if (margin != leftMargin_) {
        leftMargin_ = margin;
        UpdateControl(1, 0);
    }
}

void MenuItem::SetHoverColor(Color color) {
    if (color.GetValue() != hoverColor_.GetValue()) {
        hoverColor_ = color;
        UpdateControl(1, 0);
    }
}

void MenuItem::SetHoverImage(const CString& path) {
    // An empty path, or a row with no manager, clears the image.
    const ImgResInfo* info =
        path.empty() || manager_ == nullptr ? nullptr : manager_->AddImgResInfo(path.c_str(), 1);
    const Image* image = info != nullptr ? info->image.get() : nullptr;
    if (image != hoverImage_) {
        hoverImage_ = image;
        // The size kept is one frame's width by the image height.
        hoverSize_ = info != nullptr ? CSize(info->frameWidth, info->height) : CSize();
        UpdateControl(1, 0);
    }
}

void MenuItem::SetCheckImage(const CString& path) {
    const ImgResInfo* info =
        path.empty() || manager_ == nullptr ? nullptr : manager_->AddImgResInfo(path.c_str(), 1);
    const Image* image = info != nullptr ? info->image.get() : nullptr;
    if (image != checkImage_) {
        checkImage_ = image;
        checkSize_ = info != nullptr ? CSize(info->frameWidth, info->height) : CSize();
        UpdateControl(1, 0);
    }
}

LUMOUI_REGISTER_CONTROL(MenuItem)

}  // namespace LumoUI
