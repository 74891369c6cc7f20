/*
 * Shows a fixed keyboard layout as clickable buttons. InitItemInfo turns the static Buttons()
 * table into items, each with a code, a control-local rectangle, and either an icon from the skin
 * folder or a label. The indexes hover_, pressed_, marked_ and tooltipItem_ point into items_;
 * like the items, they are read and written under lock_, and each new item list resets them to -1.
 * The mouse handlers update the indexes under the lock, then set the cursor, tooltip, notification
 * and repaint after releasing it. DrawControl picks a skin frame for each item from these indexes
 * and draws its icon or a label shrunk to fit.
 */
#include "lumoui/controls/key_func_control.h"

#include "lumoui/controls/cached_text.h"
#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

// Skin frames.
constexpr int kNormalFrame = 0;
constexpr int kHoverFrame = 1;
constexpr int kPressedFrame = 2;

}  // namespace

// Built once, on the first call, and shared by every control. Each entry has exactly one of label
// and icon path, then the code and the rectangle in control pixels as left, right, top, bottom;
// InitItemInfo reorders these into CRect's left, top, right, bottom. Rows start at top 0, 38, 76,
// 109, 142, 175 and 208. The keypad "+" (109-170) and the second "Enter" (175-236) are two rows
// high.
const std::vector<KeyFuncButton>& KeyFuncControl::Buttons() {
    // Label or icon, code, left, right, top, bottom.
    static const std::vector<KeyFuncButton> buttons = {
        {nullptr, L"icon/icon_pc.png", 249, 0, 43, 0, 28},
        {nullptr, L"icon/icon_cal.png", 242, 50, 93, 0, 28},
        {nullptr, L"icon/icon_email.png", 240, 100, 143, 0, 28},
        {nullptr, L"icon/icon_multimedia.png", 232, 150, 193, 0, 28},
        {nullptr, L"icon/icon_playpause.png", 238, 200, 243, 0, 28},
        {nullptr, L"icon/icon_stop.png", 236, 250, 293, 0, 28},
        {nullptr, L"icon/icon_pre.png", 237, 300, 343, 0, 28},
        {nullptr, L"icon/icon_next.png", 239, 350, 393, 0, 28},
        {nullptr, L"icon/icon_vol_down.png", 233, 400, 443, 0, 28},
        {nullptr, L"icon/icon_vol_up.png", 234, 450, 493, 0, 28},
        {nullptr, L"icon/icon_vol_mute.png", 235, 500, 543, 0, 28},
        {nullptr, L"icon/icon_home.png", 241, 550, 593, 0, 28},
        {nullptr, L"icon/icon_web_refresh.png", 246, 600, 643, 0, 28},
        {nullptr, L"icon/icon_web_stop.png", 245, 650, 693, 0, 28},
        {nullptr, L"icon/icon_web_backward.png", 243, 700, 743, 0, 28},
        {nullptr, L"icon/icon_web_foreward.png", 244, 750, 793, 0, 28},
        {nullptr, L"icon/icon_favorites.png", 248, 800, 843, 0, 28},
        {nullptr, L"icon/icon_web_search.png", 247, 850, 893, 0, 28},
        {L"Esc", nullptr, 41, 0, 36, 38, 66},
        {L"F1", nullptr, 58, 78, 114, 38, 66},
        {L"F2", nullptr, 59, 117, 153, 38, 66},
        {L"F3", nullptr, 60, 156, 192, 38, 66},
        {L"F4", nullptr, 61, 195, 231, 38, 66},
        {L"F5", nullptr, 62, 260, 296, 38, 66},
        {L"F6", nullptr, 63, 299, 335, 38, 66},
        {L"F7", nullptr, 64, 338, 374, 38, 66},
        {L"F8", nullptr, 65, 377, 413, 38, 66},
        {L"F9", nullptr, 66, 442, 478, 38, 66},
        {L"F10", nullptr, 67, 481, 517, 38, 66},
        {L"F11", nullptr, 68, 520, 556, 38, 66},
        {L"F12", nullptr, 69, 559, 595, 38, 66},
        {L"Print", nullptr, 70, 616, 652, 38, 66},
        {L"Scroll Lock", nullptr, 71, 655, 691, 38, 66},
        {L"Pause", nullptr, 72, 694, 730, 38, 66},
        {L"~", nullptr, 53, 0, 36, 76, 104},
        {L"1", nullptr, 30, 39, 75, 76, 104},
        {L"2", nullptr, 31, 78, 114, 76, 104},
        {L"3", nullptr, 32, 117, 153, 76, 104},
        {L"4", nullptr, 33, 156, 192, 76, 104},
        {L"5", nullptr, 34, 195, 231, 76, 104},
        {L"6", nullptr, 35, 234, 270, 76, 104},
        {L"7", nullptr, 36, 273, 309, 76, 104},
        {L"8", nullptr, 37, 312, 348, 76, 104},
        {L"9", nullptr, 38, 351, 387, 76, 104},
        {L"0", nullptr, 39, 390, 426, 76, 104},
        {L"-", nullptr, 45, 429, 465, 76, 104},
        {L"=", nullptr, 46, 468, 504, 76, 104},
        {L"Back", nullptr, 42, 507, 595, 76, 104},
        {L"Ins", nullptr, 73, 616, 652, 76, 104},
        {L"Home", nullptr, 74, 655, 691, 76, 104},
        {L"PgUp", nullptr, 75, 694, 730, 76, 104},
        {L"NumLock", nullptr, 83, 750, 786, 76, 104},
        {L"/", nullptr, 84, 789, 825, 76, 104},
        {L"*", nullptr, 85, 828, 864, 76, 104},
        {L"-", nullptr, 86, 867, 903, 76, 104},
        {L"Tab", nullptr, 43, 0, 75, 109, 137},
        {L"Q", nullptr, 20, 78, 114, 109, 137},
        {L"W", nullptr, 26, 117, 153, 109, 137},
        {L"E", nullptr, 8, 156, 192, 109, 137},
        {L"R", nullptr, 21, 195, 231, 109, 137},
        {L"T", nullptr, 23, 234, 270, 109, 137},
        {L"Y", nullptr, 28, 273, 309, 109, 137},
        {L"U", nullptr, 24, 312, 348, 109, 137},
        {L"I", nullptr, 12, 351, 387, 109, 137},
        {L"O", nullptr, 18, 390, 426, 109, 137},
        {L"P", nullptr, 19, 429, 465, 109, 137},
        {L"[", nullptr, 47, 468, 503, 109, 137},
        {L"]", nullptr, 48, 507, 542, 109, 137},
        {L"\\", nullptr, 49, 546, 595, 109, 137},
        {L"Del", nullptr, 76, 616, 652, 109, 137},
        {L"End", nullptr, 77, 655, 691, 109, 137},
        {L"PgDn", nullptr, 78, 694, 730, 109, 137},
        {L"7", nullptr, 95, 750, 786, 109, 137},
        {L"8", nullptr, 96, 789, 825, 109, 137},
        {L"9", nullptr, 97, 828, 864, 109, 137},
        {L"+", nullptr, 87, 867, 903, 109, 170},
        {L"Caps", nullptr, 57, 0, 85, 142, 170},
        {L"A", nullptr, 4, 88, 124, 142, 170},
        {L"S", nullptr, 22, 127, 163, 142, 170},
        {L"D", nullptr, 7, 166, 202, 142, 170},
        {L"F", nullptr, 9, 205, 241, 142, 170},
        {L"G", nullptr, 10, 244, 280, 142, 170},
        {L"H", nullptr, 11, 283, 319, 142, 170},
        {L"J", nullptr, 13, 322, 358, 142, 170},
        {L"K", nullptr, 14, 361, 397, 142, 170},
        {L"L", nullptr, 15, 400, 436, 142, 170},
        {L";", nullptr, 51, 439, 475, 142, 170},
        {L"'", nullptr, 52, 478, 514, 142, 170},
        {L"Enter", nullptr, 40, 517, 595, 142, 170},
        {L"4", nullptr, 92, 750, 786, 142, 170},
        {L"5", nullptr, 93, 789, 825, 142, 170},
        {L"6", nullptr, 94, 828, 864, 142, 170},
        {L"Shift", nullptr, 225, 0, 101, 175, 203},
        {L"Z", nullptr, 29, 104, 140, 175, 203},
        {L"X", nullptr, 27, 143, 179, 175, 203},
        {L"C", nullptr, 6, 182, 218, 175, 203},
        {L"V", nullptr, 25, 221, 257, 175, 203},
        {L"B", nullptr, 5, 260, 296, 175, 203},
        {L"N", nullptr, 17, 299, 335, 175, 203},
        {L"M", nullptr, 16, 338, 374, 175, 203},
        {L",<", nullptr, 54, 377, 413, 175, 203},
        {L".>", nullptr, 55, 416, 452, 175, 203},
        {L"/?", nullptr, 56, 455, 491, 175, 203},
        {L"Shift", nullptr, 229, 494, 595, 175, 203},
        {L"Up", nullptr, 82, 655, 691, 175, 203},
        {L"1", nullptr, 89, 750, 786, 175, 203},
        {L"2", nullptr, 90, 789, 825, 175, 203},
        {L"3", nullptr, 91, 828, 864, 175, 203},
        {L"Enter", nullptr, 88, 867, 903, 175, 236},
        {L"Ctrl", nullptr, 224, 0, 50, 208, 236},
        {L"Win", nullptr, 227, 53, 103, 208, 236},
        {L"Alt", nullptr, 226, 106, 156, 208, 236},
        {L"Space", nullptr, 44, 159, 383, 208, 236},
        {L"Alt", nullptr, 230, 386, 436, 208, 236},
        {L"Win", nullptr, 231, 439, 489, 208, 236},
        {L"App", nullptr, 101, 492, 542, 208, 236},
        {L"Ctrl", nullptr, 228, 545, 595, 208, 236},
        {L"Left", nullptr, 80, 616, 652, 208, 236},
        {L"Down", nullptr, 81, 655, 691, 208, 236},
        {L"Right", nullptr, 79, 694, 730, 208, 236},
        {L"0", nullptr, 98, 750, 786, 208, 236},
        {L".", nullptr, 99, 789, 864, 208, 236},
    };
    return buttons;
}

KeyFuncControl::KeyFuncControl(MObject* parent, UINT id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible) {
    // imageCount_ is 3, the number of frame indexes DrawControl asks StripFrame for.
    enableScroll_ = 0;
    imageCount_ = 3;
}

KeyFuncControl::~KeyFuncControl() = default;

const wchar_t* KeyFuncControl::GetClassNameW() const {
    return L"KeyFuncControl";
}

// --- items ---

void KeyFuncControl::InitItemInfo() {
    // The new list is built without the lock, so loading icons does not hold up the other methods,
    // and it is swapped in whole afterwards. Icon buttons get no text, and any text set earlier by
    // SetItemDesc is lost on a rebuild.
    std::vector<std::unique_ptr<Item>> items;
    items.reserve(Buttons().size());
    for (const KeyFuncButton& button : Buttons()) {
        auto item = std::make_unique<Item>();
        item->data = button.code;
        item->rect = CRect(button.left, button.top, button.right, button.bottom);
        if (button.icon != nullptr) {
            item->icon = MRender::LoadImageFromFile(GetSkinFolder() + button.icon);
        } else {
            item->text = button.label;
        }
        items.push_back(std::move(item));
    }
    {
        std::lock_guard guard(lock_);
        items_ = std::move(items);
        // The old indexes named items of the replaced list, so all four start over at -1.
        tooltipItem_ = hover_ = pressed_ = marked_ = -1;
    }
    // Repaint runs after the lock is released; DrawControl takes lock_ itself.
    Repaint();
}

void KeyFuncControl::ClearItems() {
    {
        std::lock_guard guard(lock_);
        items_.clear();
        // The indexes named buttons that are gone.
        tooltipItem_ = hover_ = pressed_ = marked_ = -1;
    }
    Repaint();
}

// Only the first item with that code changes, and no repaint is asked for. The new text appears on
// the next draw, where FitLabel sees it differs from fittedText. An icon item's text is never
// drawn and can only serve as its tooltip.
void KeyFuncControl::SetItemDesc(int data, const CString& text) {
    std::lock_guard guard(lock_);
    for (auto& item : items_) {
        if (item->data == data) {
            item->text = text;
            return;
        }
    }
}

// Any held press is dropped, and the first item matching all three values is marked and drawn with
// the pressed frame. Data 0, or a call with no match, leaves nothing marked.
void KeyFuncControl::SetItemCheckByItemData(int data, int value2, int value3) {
    {
        std::lock_guard guard(lock_);
        pressed_ = -1;
        marked_ = -1;
        if (data != 0) {
            for (size_t i = 0; i < items_.size(); ++i) {
                const Item& item = *items_[i];
                if (item.data == data && item.value2 == value2 && item.value3 == value3) {
                    marked_ = static_cast<int>(i);
                    break;
                }
            }
        }
    }
    Repaint();
}

// Reports the pressed item, not the marked one; the first argument is unused. With no pressed item
// it returns false and leaves every output untouched.
bool KeyFuncControl::GetCurItemData(int&, int& data, int& value2, int& value3,
                                    CString& text) const {
    std::lock_guard guard(lock_);
    if (!Valid(pressed_)) {
        return false;
    }
    const Item& item = *items_[static_cast<size_t>(pressed_)];
    data = item.data;
    value2 = item.value2;
    value3 = item.value3;
    text = item.text;
    return true;
}

// --- reading the state ---

int KeyFuncControl::GetItemCount() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(items_.size());
}

CRect KeyFuncControl::GetItemRect(int index) const {
    std::lock_guard guard(lock_);
    if (!Valid(index)) {
        return {};
    }
    // Items keep control-local rectangles, and the result is moved into the parent coordinates the
    // mouse handlers receive. An invalid index gives an empty rectangle.
    CRect r = items_[static_cast<size_t>(index)]->rect;
    r.OffsetRect(rect_.left, rect_.top);
    return r;
}

CString KeyFuncControl::GetItemText(int index) const {
    std::lock_guard guard(lock_);
    return Valid(index) ? items_[static_cast<size_t>(index)]->text : CString();
}

int KeyFuncControl::GetItemData(int index) const {
    std::lock_guard guard(lock_);
    return Valid(index) ? items_[static_cast<size_t>(index)]->data : 0;
}

bool KeyFuncControl::HasIcon(int index) const {
    std::lock_guard guard(lock_);
    return Valid(index) && items_[static_cast<size_t>(index)]->icon != nullptr;
}

// The caller must hold lock_. The point, in parent coordinates, is made control-local first. The
// first item containing it wins, and -1 means a gap between buttons.
int KeyFuncControl::HitTestLocked(CPoint pt) const {
    const CPoint local(pt.x - rect_.left, pt.y - rect_.top);
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->rect.PtInRect(local)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int KeyFuncControl::HitTest(CPoint pt) const {
    std::lock_guard guard(lock_);
    // Points outside the control give -1 without scanning the items.
    return rect_.PtInRect(pt) ? HitTestLocked(pt) : -1;
}

int KeyFuncControl::GetHoverItem() const {
    std::lock_guard guard(lock_);
    return hover_;
}

int KeyFuncControl::GetPressedItem() const {
    std::lock_guard guard(lock_);
    return pressed_;
}

int KeyFuncControl::GetMarkedItem() const {
    std::lock_guard guard(lock_);
    return marked_;
}

int KeyFuncControl::GetTooltipItem() const {
    std::lock_guard guard(lock_);
    return tooltipItem_;
}

void KeyFuncControl::Repaint() {
    // A hidden control asks for no update.
    if (visible_) {
        UpdateControl(1, 0);
    }
}

// --- mouse ---

int KeyFuncControl::OnControlMouseMove(UINT, CPoint pt) {
    if (!enabled_) {
        return 0;
    }
    // Read before the lock is taken, so the tooltip is cleared only when this control owns it.
    const bool ownsTooltip = manager_ != nullptr && manager_->GetTooltipCtrlID() == GetControlID();
    if (!rect_.PtInRect(pt)) {
        bool left = false;
        {
            std::lock_guard guard(lock_);
            left = hover_ != -1;
            hover_ = -1;
            // Forgotten also when the window cleared the tooltip itself, so that coming back
            // to the same button shows it again.
            tooltipItem_ = -1;
        }
        if (ownsTooltip) {
            ClearTooltip();
        }
        if (left) {
            // Only when leaving: every control sees each move, and the others keep theirs.
            ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
            Repaint();
        }
        return 0;
    }
    CString tip;
    CRect tipRect;
    bool stay = false;
    bool changed = false;
    {
        std::lock_guard guard(lock_);
        const int before = hover_;
        // Still on the hovered button: only the tooltip may change, and the hit test is skipped.
        if (Valid(hover_) && items_[static_cast<size_t>(hover_)]->rect.PtInRect(
                                 CPoint(pt.x - rect_.left, pt.y - rect_.top))) {
            stay = true;
            const Item& item = *items_[static_cast<size_t>(hover_)];
            // A tooltip needs a code above kLastKeyCode and some text. It appears once per visit,
            // since tooltipItem_ == hover_ means it was already shown. Its rectangle is moved into
            // parent coordinates as in GetItemRect.
            if (item.data > kLastKeyCode && !item.text.empty() && tooltipItem_ != hover_) {
                tooltipItem_ = hover_;
                tip = item.text;
                tipRect = item.rect;
                tipRect.OffsetRect(rect_.left, rect_.top);
            }
        } else {
            // Leaving a button forgets its tooltip, so the next button, or this one on return, can
            // show one.
            if (hover_ != -1) {
                tooltipItem_ = -1;
            }
            // The new hover may be another button or a gap (-1). Moving from one gap to another
            // leaves changed false, so nothing is redrawn.
            hover_ = HitTestLocked(pt);
            changed = hover_ != before;
        }
    }
    // The hand cursor is set on every move over the same button, and the tooltip is set after the
    // lock is released.
    if (stay) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        if (!tip.empty()) {
            SetTooltip(tip, tipRect);
        }
        return 1;
    }
    if (changed) {
        // GetHoverItem takes the lock again because the earlier guard has ended; a gap gets the
        // arrow cursor.
        ClearTooltip();
        ::SetCursor(::LoadCursorW(nullptr, GetHoverItem() >= 0 ? IDC_HAND : IDC_ARROW));
        Repaint();
    }
    return 1;
}

int KeyFuncControl::OnControlLButtonDown(UINT, CPoint pt) {
    // Returns 1 even when disabled or outside the control.
    if (!enabled_ || !rect_.PtInRect(pt)) {
        return 1;
    }
    int pressed = -1;
    {
        std::lock_guard guard(lock_);
        // The button under the press counts, also when no move came before it.
        hover_ = HitTestLocked(pt);
        // A press on a gap sets pressed_ to -1 and sends MN_PRESSED with 0xFFFFFFFF, the UINT of
        // -1. pressed_ is not cleared on release, so the button keeps its pressed frame until
        // another press, SetItemCheckByItemData, or a new item list.
        pressed_ = hover_;
        pressed = pressed_;
    }
    // The index was copied under the lock so the notification can be sent after it is released.
    SendMessageW(MN_PRESSED, static_cast<UINT>(pressed), 0);
    Repaint();
    return 1;
}

int KeyFuncControl::OnControlLButtonUp(UINT, CPoint) {
    // The release does nothing; the press alone selects.
    return 1;
}

int KeyFuncControl::OnControlScroll(int, UINT, CPoint) {
    // Scroll input is swallowed.
    return 1;
}

// --- drawing ---

void KeyFuncControl::FitLabel(Graphics& graphics, const FontFamily& family, Item& item) const {
    // The fit is kept while the font size and text are unchanged. A fittedSize of 0 or less always
    // forces a new fit.
    if (item.fittedFor == fontSize_ && item.fittedText == item.text && item.fittedSize > 0) {
        return;
    }
    item.fittedText = item.text;
    item.fittedFor = fontSize_;
    // Labels get the rectangle minus 2 pixels, so a 36 by 28 key leaves 34 by 26.
    const float room = static_cast<float>(item.rect.Width() - 2);
    const float height = static_cast<float>(item.rect.Height() - 2);
    const auto fits = [&](float size, bool wrap) {
        const StringFormat format = MakeStringFormat(wrap ? 0 : StringFormatFlagsNoWrap,
                                                     StringAlignmentCenter, StringAlignmentCenter);
        // Without wrapping, the layout box is 10000 wide, so the string's natural width is what
        // gets compared with room.
        const RectF box = graphics.MeasureString(item.text, Font(family, size, FontStyleRegular),
                                                 RectF(0, 0, wrap ? room : 10000.0f, 1000), format);
        return box.Width <= room && box.Height <= height;
    };
    // Wrapping is tried only for text with a space, such as "Scroll Lock"; single words can only
    // shrink.
    const bool canWrap = item.text.find(L' ') != CString::npos;
    for (const bool wrap : {false, true}) {
        if (wrap && !canWrap) {
            break;
        }
        // Sizes fall from fontSize_ in steps of 0.5 down to kSmallestText. Every single-line size
        // is tried before any wrapped one, so a label shrinks rather than wraps when it can.
        for (float size = static_cast<float>(fontSize_); size >= kSmallestText; size -= 0.5f) {
            if (fits(size, wrap)) {
                item.fittedSize = size;
                item.fittedWrap = wrap;
                return;
            }
        }
    }
    // When nothing fits, the smallest size on one line is used even though it does not fit.
    item.fittedSize = kSmallestText;
    item.fittedWrap = false;
}

void KeyFuncControl::DrawControl(HDC& dc, CRect) {
    if (!GetUpdate() && BeginMemDC(dc)) {
        Graphics graphics(MemDC());
        graphics.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
        graphics.SetSmoothingMode(SmoothingModeHighQuality);
        // With no family for fontFace_, labels are skipped and only frames and icons are drawn.
        const FontFamily* family = GetFontFamily(fontFace_.c_str());
        const StringFormat line =
            MakeStringFormat(StringFormatFlagsNoWrap, StringAlignmentCenter, StringAlignmentCenter);
        const StringFormat lines =
            MakeStringFormat(0, StringAlignmentCenter, StringAlignmentCenter);
        // The lock covers the whole loop because FitLabel writes its result into each item and the
        // indexes must not move meanwhile.
        std::lock_guard guard(lock_);
        for (size_t i = 0; i < items_.size(); ++i) {
            Item& item = *items_[i];
            const int at = static_cast<int>(i);
            // A marked or pressed item shows the pressed frame, which takes priority over hover.
            const int state = at == marked_ || at == pressed_
                                  ? kPressedFrame
                                  : (at == hover_ ? kHoverFrame : kNormalFrame);
            const CRect frame = StripFrame(image_, GetImageSize(), state);
            if (!frame.IsRectEmpty()) {
                // Items up to kStretchWidth wide get the whole frame stretched. Wider keys such as
                // Space use a nine-grid with kFrameCorner corners so the edges keep their shape.
                if (item.rect.Width() <= kStretchWidth) {
                    graphics.DrawImage(image_, item.rect, frame);
                } else {
                    DrawFrameNineGrid(graphics, manager_, image_, frame, item.rect, kFrameCorner);
                }
            }
            if (item.icon != nullptr) {
                // The icon is drawn as a kIconSize square centred on the key, not scaled to the
                // key.
                const CRect icon(CPoint(item.rect.left + (item.rect.Width() - kIconSize) / 2,
                                        item.rect.top + (item.rect.Height() - kIconSize) / 2),
                                 CSize(kIconSize, kIconSize));
                graphics.DrawImage(item.icon.get(), icon);
            } else if (family != nullptr && !item.text.empty()) {
                FitLabel(graphics, *family, item);
                // item.label caches the layout for the fitted font and the chosen single-line or
                // wrapping format.
                graphics.DrawTextLayout(
                    item.label.Get(graphics, item.text,
                                   Font(*family, item.fittedSize, FontStyleRegular),
                                   RectF(item.rect), item.fittedWrap ? lines : line),
                    textColor_);
            }
        }
    }
    CopyMemDC(dc);
}

LUMOUI_REGISTER_CONTROL(KeyFuncControl)

}  // namespace LumoUI
