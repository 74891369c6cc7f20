/*
 * Shows a keyboard's keys in one of two ways: as flat named tiles in KBM_NONE, or as rounded
 * outlines over a keyboard picture in the modes from KBM_CUSTOM to KBM_MUSIC. Keys are Items kept
 * under lock_. CacheRect places a key in the cached image through offset_, and ParentRect then
 * adds rect_ for mouse coordinates. Drawing goes into a memory image that persists between
 * repaints. In the user-light and music modes, base_ keeps the picture as it was before any
 * outlines, so keys whose colour changed can be restored and blended again alone. Preview frames
 * hold one alpha byte per key per frame and are stepped by the window timer. Mouse handlers track
 * hover, selection, checks and a dotted band, and send MN_CLICKED, MN_RCLICK and MN_FRAMESELECTED.
 */
#include "lumoui/controls/keyboard_ctrl.h"

#include <algorithm>
#include <cstdlib>

#include "lumoui/controls/cached_text.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/gfx/pen.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

// Tile-mode fill, label and label shadow colours, then the red used for custom-mode marks and the
// green of the band.
constexpr ARGB kTileColor = 0xFF007ACC;
constexpr ARGB kTextColor = 0xFFFFFFFF;
constexpr ARGB kShadowColor = 0xFF505050;
constexpr ARGB kMarkColor = 0xFFFF0000;
constexpr ARGB kBandColor = 0xFF4CFF29;
// Used both for direct outline drawing and for building KeyOutline caches, so the two kinds of
// outline match pixel for pixel.
constexpr int kOutlineCorner = 12;
constexpr float kOutlineWidth = 2.0f;
constexpr float kBandWidth = 2.0f;
constexpr float kTileFontSize = 10.0f;
// Text above an icon leaves it the key's lowest pixels.
constexpr int kIconBand = 20;
// A band narrower or lower than this selects nothing.
constexpr int kMinBand = 6;
// Band moves shorter than these (from the last band end) are left out.
constexpr int kBandStepX = 20;
// DragBand compares x with <= and y with <, so a move passes once it goes more than 20 pixels
// across or at least 21 down.
constexpr int kBandStepY = 21;
// SetLightModeColor stores white in every key when its colourful flag is set; SetMusicBrightness
// resets every key to kMusicReset.
constexpr COLORREF kColourful = 0xFFFFFF;
constexpr COLORREF kMusicReset = 0xFFFF00;

// A path below the skin folder, or an absolute one.
CString SkinFile(const CString& path) {
    // A path starting with '/' is used as given; any other path, including an empty one, is
    // prefixed with the skin folder.
    return !path.empty() && path.front() == L'/' ? path : GetSkinFolder() + path;
}

// Orders the corners whatever direction the drag went: (50,40) and (10,80) give (10,40)-(50,80).
CRect NormalizedBand(CPoint a, CPoint b) {
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// Uses right - 1 and bottom - 1 because PtInRect excludes those edges; with rect 0..100, x = 130
// becomes 99.
CPoint ClampInto(CPoint pt, const CRect& rect) {
    return CPoint(std::clamp(pt.x, rect.left, rect.right - 1),
                  std::clamp(pt.y, rect.top, rect.bottom - 1));
}

}  // namespace

KeyboardCtrl::KeyboardCtrl(MObject* parent, UINT id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible) {}

KeyboardCtrl::~KeyboardCtrl() = default;

const wchar_t* KeyboardCtrl::GetClassNameW() const {
    return L"KeyboardCtrl";
}

// The timer is registered only when there is a manager. Placement is recomputed here in case the
// size was set before the rectangle, and FollowPlaying starts the timer if frames were loaded
// before the control was initialised.
void KeyboardCtrl::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    if (manager != nullptr) {
        AddMTimer();
    }
    {
        std::lock_guard guard(lock_);
        PlaceLocked();
    }
    FollowPlaying();
}

// --- items ---

int KeyboardCtrl::AddKeyItem(const CString& name, const CString& text, UINT keyCode,
                             const CRect& rect, const CString& iconPath) {
    // The icon is loaded before the lock is taken, so file reading never holds up other threads.
    // The returned index is the key's position in items_, which hit tests and messages use. Key
    // codes are not checked for duplicates; later lookups by code find the first match.
    std::shared_ptr<const Image> icon;
    if (!iconPath.empty()) {
        icon = MRender::LoadImageFromFile(SkinFile(iconPath));
    }
    auto item = std::make_unique<Item>();
    KEY_INFO& info = item->info;
    info.key_code = keyCode;
    info.name = name;
    info.text = text;
    info.rect = rect;
    info.color = kNewKeyColor;
    if (icon != nullptr) {
        info.icon_width = icon->GetWidth();
        info.icon_height = icon->GetHeight();
        info.icon = std::move(icon);
    }
    std::lock_guard guard(lock_);
    info.index = static_cast<int>(items_.size());
    items_.push_back(std::move(item));
    return info.index;
}

// The pointers refer to the Items the control owns, so they stay valid only until ClearItem
// empties the list, and reading through them takes no lock.
std::vector<KEY_INFO*> KeyboardCtrl::GetKeyItems() const {
    std::lock_guard guard(lock_);
    std::vector<KEY_INFO*> items;
    items.reserve(items_.size());
    for (const auto& item : items_) {
        items.push_back(&item->info);
    }
    return items;
}

// Copies the key's info under the lock. Returns false for a null output or an index out of range.
bool KeyboardCtrl::GetKeyItem(int index, KEY_INFO* item) const {
    std::lock_guard guard(lock_);
    if (index < 0 || index >= static_cast<int>(items_.size()) || item == nullptr) {
        return false;
    }
    *item = items_[static_cast<size_t>(index)]->info;
    return true;
}

int KeyboardCtrl::GetKeyItemCount() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(items_.size());
}

std::vector<KeyboardCtrl::KeyColor> KeyboardCtrl::GetKeyColors() const {
    std::lock_guard guard(lock_);
    std::vector<KeyColor> colours;
    colours.reserve(items_.size());
    for (const auto& item : items_) {
        colours.push_back({item->info.key_code, item->info.color});
    }
    return colours;
}

// The tip is hidden before the list empties. The frames go too, because their length per frame
// equals the old key count; FollowPlaying then stops the timer.
void KeyboardCtrl::ClearItem() {
    HideTip();
    {
        std::lock_guard guard(lock_);
        items_.clear();
        anyDirty_ = false;
        // Frames were made for the old keys.
        frames_.clear();
        frameLength_ = 0;
        frameCount_ = 0;
        frameIndex_ = 0;
    }
    FollowPlaying();
    UpdateControl(1, 0);
}

KeyboardCtrl::Item* KeyboardCtrl::FindLocked(UINT keyCode) {
    for (auto& item : items_) {
        if (item->info.key_code == keyCode) {
            return item.get();
        }
    }
    return nullptr;
}

const KeyboardCtrl::Item* KeyboardCtrl::FindLocked(UINT keyCode) const {
    // The const lookup reuses the non-const search; it returns the first key with that code.
    return const_cast<KeyboardCtrl*>(this)->FindLocked(keyCode);
}

// --- picture and placement ---

void KeyboardCtrl::SetKeyboardImage(const CString& path) {
    // An empty path clears the picture. The file is read outside the lock.
    std::unique_ptr<Image> picture =
        path.empty() ? nullptr : MRender::LoadImageFromFile(SkinFile(path));
    {
        std::lock_guard guard(lock_);
        picture_ = std::move(picture);
    }
    UpdateControl(1, 0);
}

void KeyboardCtrl::SetWidthAndHeight(int width, int height) {
    {
        std::lock_guard guard(lock_);
        pictureWidth_ = width;
        pictureHeight_ = height;
        PlaceLocked();
    }
    UpdateControl(1, 0);
}

// Fixes the scale at 1 and centres the picture horizontally at the top: an 800-wide control with a
// 700-wide picture gives an offset of (50,0). Until both a rectangle and a picture width exist,
// the previous offset stays.
void KeyboardCtrl::PlaceLocked() {
    if (!rect_.IsRectEmpty() && pictureWidth_ > 0) {
        scale_ = 1.0;
        offset_ = CPoint((rect_.Width() - pictureWidth_) / 2, 0);
    }
}

void KeyboardCtrl::SetControlRect(CRect rect) {
    {
        // Under the lock: hit tests on other threads read the rectangle.
        std::lock_guard guard(lock_);
        MPanel::SetControlRect(rect);
        PlaceLocked();
    }
    UpdateControl(1, 0);
}

void KeyboardCtrl::SetControlVisible(int visible) {
    MPanel::SetControlVisible(visible);
    if (!visible) {
        HideTip();
    }
}

CPoint KeyboardCtrl::GetImageOffset() const {
    std::lock_guard guard(lock_);
    return offset_;
}

void KeyboardCtrl::SetKeyboardCtrlMode(int mode) {
    {
        std::lock_guard guard(lock_);
        mode_ = mode;
    }
    FollowPlaying();
    UpdateControl(1, 0);
}

int KeyboardCtrl::GetKeyboardCtrlMode() const {
    std::lock_guard guard(lock_);
    return mode_;
}

// Gives the key's rectangle in the cached image. ParentRect adds rect_'s corner to it for mouse
// points and parent coordinates.
CRect KeyboardCtrl::CacheRect(const KEY_INFO& item) const {
    CRect r = item.rect;
    r.OffsetRect(offset_.x, offset_.y);
    return r;
}

CRect KeyboardCtrl::ParentRect(const KEY_INFO& item) const {
    CRect r = CacheRect(item);
    r.OffsetRect(rect_.left, rect_.top);
    return r;
}

// Keys are tried in the order they were added, so where rectangles overlap the earlier key wins.
int KeyboardCtrl::HitTestLocked(CPoint pt) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (ParentRect(items_[i]->info).PtInRect(pt)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int KeyboardCtrl::HitTest(CPoint pt) const {
    std::lock_guard guard(lock_);
    return rect_.PtInRect(pt) ? HitTestLocked(pt) : -1;
}

CRect KeyboardCtrl::GetKeyRect(int index) const {
    std::lock_guard guard(lock_);
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        return {};
    }
    return ParentRect(items_[static_cast<size_t>(index)]->info);
}

// --- preview frames ---

void KeyboardCtrl::SetLightModeData(const BYTE* data, int length) {
    {
        std::lock_guard guard(lock_);
        const int perFrame = static_cast<int>(items_.size());
        if (data == nullptr || length <= 0 || perFrame == 0) {
            frames_.clear();
            frameLength_ = 0;
            frameCount_ = 0;
        } else {
            frames_.assign(data, data + length);
            frameLength_ = perFrame;
            frameCount_ = length / perFrame;
        }
        frameIndex_ = 0;
        tickCounter_ = 0;
    }
    FollowPlaying();
    UpdateControl(1, 0);
}

void KeyboardCtrl::SetLightSpeed(int speed) {
    std::lock_guard guard(lock_);
    // Speeds 0 to 3 give 5 down to 2 timer ticks per frame; any other value gives 1 tick.
    ticksPerFrame_ = speed >= 0 && speed <= 3 ? 5 - speed : 1;
}

int KeyboardCtrl::GetTicksPerFrame() const {
    std::lock_guard guard(lock_);
    return ticksPerFrame_;
}

int KeyboardCtrl::GetFrameIndex() const {
    std::lock_guard guard(lock_);
    return frameIndex_;
}

int KeyboardCtrl::GetFrameCount() const {
    std::lock_guard guard(lock_);
    return frameCount_;
}

// Frames play only in KBM_LIGHT and only when at least one whole frame is loaded.
bool KeyboardCtrl::PlayingLocked() const {
    return mode_ == KBM_LIGHT && frameCount_ > 0;
}

bool KeyboardCtrl::IsPlaying() const {
    std::lock_guard guard(lock_);
    return PlayingLocked();
}

void KeyboardCtrl::FollowPlaying() {
    // Serialised, so that the window thread and the timer's thread leave the flags agreeing
    // with the last state; the window's work list is not touched under the item lock.
    std::lock_guard guard(playLock_);
    // IsPlaying takes lock_ while playLock_ is held, so the locks are always taken in that order.
    const int playing = IsPlaying() ? 1 : 0;
    SetRunTimer(playing);
    SetAnimationWork(playing);
}

// Counts timer ticks and advances the frame only when the count reaches ticksPerFrame_; with 3,
// every third tick moves on and wraps after the last frame. Returns 1 only on a tick that changed
// the frame.
int KeyboardCtrl::OnControlTimer() {
    bool playing = false;
    {
        std::lock_guard guard(lock_);
        playing = PlayingLocked();
        if (playing) {
            if (++tickCounter_ < ticksPerFrame_) {
                return 0;
            }
            tickCounter_ = 0;
            // The modulo cannot divide by zero, because PlayingLocked has already required
            // frameCount_ > 0.
            frameIndex_ = (frameIndex_ + 1) % frameCount_;
        }
    }
    if (!playing) {
        // Switched on from outside while there is nothing to play: this control gives the
        // window's timer no work.
        FollowPlaying();
        return 0;
    }
    UpdateControl(1, 0);
    return 1;
}

// --- colours ---

void KeyboardCtrl::MarkColourLocked(Item& item, COLORREF color) {
    // Setting the same colour marks nothing dirty, so it causes no redraw.
    if (item.info.color == color) {
        return;
    }
    item.info.color = color;
    item.colourDirty = true;
    anyDirty_ = true;
}

void KeyboardCtrl::SetLightModeColor(int colourful, COLORREF color) {
    // A non-zero colourful flag overrides the colour passed in.
    ResetAllItemsColor(colourful != 0 ? kColourful : color);
}

void KeyboardCtrl::SetCustomColor(COLORREF color) {
    std::lock_guard guard(lock_);
    customColor_ = color;
}

COLORREF KeyboardCtrl::GetCustomColor() const {
    std::lock_guard guard(lock_);
    return customColor_;
}

void KeyboardCtrl::SetKeyColor(UINT keyCode, COLORREF color) {
    std::lock_guard guard(lock_);
    if (Item* item = FindLocked(keyCode)) {
        MarkColourLocked(*item, color);
    }
}

// An unknown key code returns 0, the same value as a key coloured black.
COLORREF KeyboardCtrl::GetKeyColor(UINT keyCode) const {
    std::lock_guard guard(lock_);
    const Item* item = FindLocked(keyCode);
    return item != nullptr ? item->info.color : 0;
}

// Builds the union of the changed keys' rectangles, each widened by the outline margin and clipped
// to the control, and requests a repaint of only that area. Nothing is requested when no key is
// dirty.
void KeyboardCtrl::RepaintChangedKeys() {
    CRect changed;
    {
        std::lock_guard guard(lock_);
        if (!anyDirty_) {
            return;
        }
        for (const auto& item : items_) {
            if (item->colourDirty) {
                CRect r = ParentRect(item->info);
                r.InflateRect(kOutlineMargin, kOutlineMargin);
                changed.UnionRect(changed, r);
            }
        }
        changed.IntersectRect(changed, rect_);
    }
    // Code 0: the cache stays; drawing finds the changed keys and draws only them again.
    if (!changed.IsRectEmpty()) {
        UpdateControl(changed, 0, 0);
    }
}

// Sets no dirty flags, because it asks for a repaint of the whole control.
void KeyboardCtrl::ResetAllItemsColor(COLORREF color) {
    {
        std::lock_guard guard(lock_);
        for (auto& item : items_) {
            item->info.color = color;
        }
    }
    UpdateControl(1, 0);
}

// Recolours every checked key and the selected key.
void KeyboardCtrl::SetAllSelectColor(COLORREF color) {
    {
        std::lock_guard guard(lock_);
        for (size_t i = 0; i < items_.size(); ++i) {
            KEY_INFO& info = items_[i]->info;
            if (info.check != 0 || static_cast<int>(i) == selected_) {
                info.color = color;
            }
        }
    }
    UpdateControl(1, 0);
}

// An unchanged value returns without any work. A new value resets every key to kMusicReset and
// repaints.
void KeyboardCtrl::SetMusicBrightness(int value) {
    {
        std::lock_guard guard(lock_);
        if (value == musicBrightness_) {
            return;
        }
        musicBrightness_ = value;
        for (auto& item : items_) {
            item->info.color = kMusicReset;
        }
    }
    UpdateControl(1, 0);
}

// --- checks and selection ---

void KeyboardCtrl::SetKeyCheck(UINT keyCode, int check) {
    // Repaints only when the check state actually changed.
    bool changed = false;
    {
        std::lock_guard guard(lock_);
        if (Item* item = FindLocked(keyCode); item != nullptr && item->info.check != check) {
            item->info.check = check;
            changed = true;
        }
    }
    if (changed) {
        UpdateControl(1, 0);
    }
}

int KeyboardCtrl::GetCheckItemCount() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(std::count_if(items_.begin(), items_.end(),
                                          [](const auto& item) { return item->info.check != 0; }));
}

void KeyboardCtrl::ResetAllItemCheck() {
    ResetAllItemCheck(0);
}

// Also clears the selection.
void KeyboardCtrl::ResetAllItemCheck(int check) {
    {
        std::lock_guard guard(lock_);
        for (auto& item : items_) {
            item->info.check = check;
        }
        selected_ = -1;
    }
    UpdateControl(1, 0);
}

void KeyboardCtrl::SetSelectItem(int index) {
    {
        std::lock_guard guard(lock_);
        if (index == selected_) {
            return;
        }
        selected_ = index;
    }
    UpdateControl(1, 0);
}

int KeyboardCtrl::GetSelectItem() const {
    std::lock_guard guard(lock_);
    return selected_;
}

int KeyboardCtrl::GetHoverItem() const {
    std::lock_guard guard(lock_);
    return hover_;
}

UINT KeyboardCtrl::GetCurrentKeyValue() const {
    std::lock_guard guard(lock_);
    return currentKey_;
}

// --- texts and tips ---

void KeyboardCtrl::SetKeyDesc(UINT keyCode, const CString& desc) {
    // Name and text both take the description. Tiles show the name and tips show the text.
    bool changed = false;
    {
        std::lock_guard guard(lock_);
        if (Item* item = FindLocked(keyCode)) {
            item->info.name = desc;
            item->info.text = desc;
            changed = true;
        }
    }
    // Only the tile mode shows names.
    if (changed && GetKeyboardCtrlMode() == KBM_NONE) {
        UpdateControl(1, 0);
    }
}

void KeyboardCtrl::SetTipKey(UINT keyCode, const CString& tip1, const CString& tip2) {
    std::lock_guard guard(lock_);
    if (Item* item = FindLocked(keyCode)) {
        item->info.tip1 = tip1;
        item->info.tip2 = tip2;
    }
}

void KeyboardCtrl::ResetTipKey() {
    std::lock_guard guard(lock_);
    for (auto& item : items_) {
        item->info.tip1.clear();
        item->info.tip2.clear();
    }
}

void KeyboardCtrl::EnableFrameSelect(int on) {
    std::lock_guard guard(lock_);
    frameSelect_ = on != 0 ? 1 : 0;
}

void KeyboardCtrl::EnableKBTips(int on) {
    {
        std::lock_guard guard(lock_);
        tipsEnabled_ = on != 0 ? 1 : 0;
    }
    if (on == 0) {
        HideTip();
    }
}

// With a tip set, the three lines are the key text, tip1 and tip2; without one, they are the key
// text, the control title and the key text again. The tip is anchored at the top centre of rect in
// screen coordinates. The tip window is created on first use; if creation fails, none is kept and
// the next call tries again.
void KeyboardCtrl::SetTips(int item, CRect rect, int show) {
    if (show == 0) {
        HideTip();
        return;
    }
    CString lines[3];
    {
        std::lock_guard guard(lock_);
        if (!tipsEnabled_ || item < 0 || item >= static_cast<int>(items_.size())) {
            return;
        }
        const KEY_INFO& info = items_[static_cast<size_t>(item)]->info;
        if (!info.tip1.empty() || !info.tip2.empty()) {
            lines[0] = info.text;
            lines[1] = info.tip1;
            lines[2] = info.tip2;
        } else {
            lines[0] = info.text;
            lines[1] = GetControlTitle();
            lines[2] = info.text;
        }
    }
    if (manager_ == nullptr || manager_->GetPaintWnd() == nullptr) {
        return;
    }
    if (tips_ == nullptr) {
        auto tips = std::make_unique<CKeyboardTips>();
        if (!tips->CreateTip(manager_->GetPaintWnd())) {
            return;
        }
        tips_ = std::move(tips);
    }
    POINT anchor{rect.left + rect.Width() / 2, rect.top};
    ::ClientToScreen(manager_->GetPaintWnd(), &anchor);
    tips_->SetAirBladderMsg(lines[0].c_str(), lines[1].c_str(), lines[2].c_str(), anchor);
    if (tips_->GetShowState() != SW_SHOW) {
        tips_->ShowWindow(SW_SHOW);
    }
}

// An invalid index yields an empty rectangle, so no tip is shown.
void KeyboardCtrl::ShowTipFor(int item) {
    const CRect key = GetKeyRect(item);
    if (!key.IsRectEmpty()) {
        SetTips(item, key, 1);
    }
}

void KeyboardCtrl::HideTip() {
    // The tip window belongs to the window's thread; a worker refilling the keys leaves it to
    // the next mouse move.
    if (manager_ != nullptr && !manager_->IsWindowThread()) {
        return;
    }
    if (tips_ != nullptr && tips_->GetShowState() != SW_HIDE) {
        tips_->ShowWindow(SW_HIDE);
    }
}

// --- mouse ---

void KeyboardCtrl::RepaintMarks() {
    if (GetKeyboardCtrlMode() == KBM_CUSTOM) {
        UpdateControl(1, 0);
    }
}

void KeyboardCtrl::RepaintBand() {
    // The band is drawn over the cached image; only the custom mode's checks are in it.
    UpdateControl(GetKeyboardCtrlMode() == KBM_CUSTOM ? 1 : 0, 0);
}

// Returns whether the hovered key changed, -1 included, so callers repaint only on a change.
bool KeyboardCtrl::TrackHover(CPoint pt) {
    std::lock_guard guard(lock_);
    const int before = hover_;
    hover_ = rect_.PtInRect(pt) ? HitTestLocked(pt) : -1;
    return hover_ != before;
}

// With frame selection on and a mouse button held, the move extends the band. Leaving the control
// clears the hover. Staying on the hovered key shows its tip. Moving onto another key hides the
// tip and updates the hover; the new key's tip appears on the next move within it.
int KeyboardCtrl::OnControlMouseMove(UINT flags, CPoint pt) {
    bool band = false;
    {
        std::lock_guard guard(lock_);
        band = frameSelect_ && (flags & (MK_LBUTTON | MK_RBUTTON)) != 0;
    }
    if (band) {
        DragBand(pt);
        return rect_.PtInRect(pt) ? 1 : 0;
    }
    if (!rect_.PtInRect(pt)) {
        bool changed = false;
        {
            std::lock_guard guard(lock_);
            changed = hover_ != -1;
            hover_ = -1;
        }
        HideTip();
        if (changed) {
            RepaintMarks();
        }
        return 0;
    }
    int stay = -1;
    {
        std::lock_guard guard(lock_);
        if (hover_ >= 0 && hover_ < static_cast<int>(items_.size()) &&
            ParentRect(items_[static_cast<size_t>(hover_)]->info).PtInRect(pt)) {
            stay = hover_;
        }
    }
    if (stay >= 0) {
        // Still on the same key: its tip shows.
        ShowTipFor(stay);
        return 1;
    }
    HideTip();
    if (TrackHover(pt)) {
        RepaintMarks();
    }
    return 1;
}

// Moves that are short on both axes from the last band end are ignored: from (100,100), a move to
// (115,120) is dropped, while (100,121) is taken.
void KeyboardCtrl::DragBand(CPoint pt) {
    {
        std::lock_guard guard(lock_);
        // A band dragged past the picture's edge stops at the edge.
        pt = ClampInto(pt, rect_);
        if (std::abs(pt.x - bandEnd_.x) <= kBandStepX && std::abs(pt.y - bandEnd_.y) < kBandStepY) {
            return;
        }
        bandEnd_ = pt;
        bandActive_ = true;
        SelectInBandLocked();
    }
    HideTip();
    RepaintBand();
}

// Rewrites every key's check: 1 if its rectangle meets the band, 0 otherwise, so each band
// replaces earlier checks. A band under 6 pixels wide or high clears them all.
void KeyboardCtrl::SelectInBandLocked() {
    const CRect band = NormalizedBand(bandStart_, bandEnd_);
    const bool empty = band.Width() < kMinBand || band.Height() < kMinBand;
    for (auto& item : items_) {
        CRect meet;
        item->info.check = !empty && meet.IntersectRect(ParentRect(item->info), band) ? 1 : 0;
    }
}

// Repaints only if a band was active; the start and end points always return to the origin.
void KeyboardCtrl::ClearBand() {
    bool was = false;
    {
        std::lock_guard guard(lock_);
        was = bandActive_;
        bandActive_ = false;
        bandStart_ = bandEnd_ = CPoint();
    }
    if (was) {
        RepaintBand();
    }
}

CRect KeyboardCtrl::GetFrameRect() const {
    std::lock_guard guard(lock_);
    return bandActive_ ? NormalizedBand(bandStart_, bandEnd_) : CRect();
}

// A press inside the control starts a possible band at the press point and selects the key under
// it, or -1 when the press misses every key.
int KeyboardCtrl::OnControlLButtonDown(UINT, CPoint pt) {
    ClearBand();
    const bool inside = rect_.PtInRect(pt);
    // The key under the press counts, also when no move came before it.
    TrackHover(pt);
    bool changed = false;
    {
        std::lock_guard guard(lock_);
        if (inside) {
            bandStart_ = bandEnd_ = pt;
            changed = selected_ != hover_;
            selected_ = hover_;
        }
    }
    if (changed) {
        RepaintMarks();
    }
    return inside ? 1 : 0;
}

// In user-light mode a release toggles the selected key's colour: a key at 0 takes the custom
// colour, and any other colour goes back to 0. Only that key's area is repainted. MN_CLICKED
// carries the index and key code, and is sent even with no key selected, as -1 and 0.
int KeyboardCtrl::OnControlLButtonUp(UINT, CPoint pt) {
    ClearBand();
    if (!rect_.PtInRect(pt)) {
        return 0;
    }
    int selected = -1;
    UINT code = 0;
    CRect painted;
    {
        std::lock_guard guard(lock_);
        currentKey_ = 0;
        if (selected_ >= 0 && selected_ < static_cast<int>(items_.size())) {
            Item& item = *items_[static_cast<size_t>(selected_)];
            if (mode_ == KBM_USERLIGHT) {
                MarkColourLocked(item, item.info.color == 0 ? customColor_ : 0);
                painted = ParentRect(item.info);
                painted.InflateRect(kOutlineMargin, kOutlineMargin);
            }
            currentKey_ = item.info.key_code;
            selected = selected_;
            code = currentKey_;
        }
    }
    if (!painted.IsRectEmpty()) {
        UpdateControl(painted, 0, 0);
    }
    SendMessageW(MN_CLICKED, static_cast<UINT>(selected), static_cast<LPARAM>(code));
    return 1;
}

// Without frame selection, this only reports whether the press hit the control. With it, a press
// inside starts a band, and a press outside drops any band.
int KeyboardCtrl::OnControlRButtonDown(UINT, CPoint pt) {
    std::lock_guard guard(lock_);
    if (!frameSelect_) {
        return rect_.PtInRect(pt) ? 1 : 0;
    }
    if (rect_.PtInRect(pt)) {
        bandStart_ = bandEnd_ = pt;
        return 1;
    }
    bandActive_ = false;
    bandStart_ = bandEnd_ = CPoint();
    return 0;
}

// A right release that ends a band sends MN_FRAMESELECTED in place of a click. Otherwise the key
// under the point becomes the selection and MN_RCLICK is sent with its index and code.
int KeyboardCtrl::OnControlRButtonUp(UINT, CPoint pt) {
    bool band = false;
    {
        std::lock_guard guard(lock_);
        band = bandActive_;
    }
    if (band) {
        ClearBand();
        SendMessageW(MN_FRAMESELECTED, 0, 0);
        return 1;
    }
    if (!rect_.PtInRect(pt)) {
        return 0;
    }
    TrackHover(pt);
    int selected = -1;
    UINT code = 0;
    bool changed = false;
    {
        std::lock_guard guard(lock_);
        changed = selected_ != hover_;
        selected_ = hover_;
        if (selected_ >= 0 && selected_ < static_cast<int>(items_.size())) {
            code = items_[static_cast<size_t>(selected_)]->info.key_code;
        }
        currentKey_ = code;
        selected = selected_;
    }
    SendMessageW(MN_RCLICK, static_cast<UINT>(selected), static_cast<LPARAM>(code));
    if (changed) {
        RepaintMarks();
    }
    return 1;
}

int KeyboardCtrl::OnControlKeyDown(UINT vk, UINT, UINT modifier) {
    // Claims the key only when an accelerator is set and both the virtual key and the modifiers
    // match it.
    return accelVk_ != 0 && vk == accelVk_ && modifier == accelModifier_ ? 1 : 0;
}

// --- drawing ---

void KeyboardCtrl::DrawPicture(Graphics& graphics) const {
    // Drawn at offset_, at the size given to SetWidthAndHeight, or at the image's own size where
    // that size is not positive.
    if (picture_ != nullptr) {
        graphics.DrawImage(
            picture_.get(),
            CRect(offset_, CSize(pictureWidth_ > 0 ? pictureWidth_ : picture_->GetWidth(),
                                 pictureHeight_ > 0 ? pictureHeight_ : picture_->GetHeight())));
    }
}

void KeyboardCtrl::DrawOutline(Graphics& graphics, const KEY_INFO& item, ARGB color) const {
    const CRect key = CacheRect(item);
    MRender::DrawRoundRectange(graphics, key.left, key.top, key.Width(), key.Height(),
                               kOutlineCorner, Color(color), kOutlineWidth, false, Color());
}

// Gives cyan with the current frame's byte for the key as alpha. Without frames, or for a key past
// the frame length, the outline is opaque.
ARGB KeyboardCtrl::PreviewColor(size_t position) const {
    int alpha = 255;
    if (frameCount_ > 0 && static_cast<int>(position) < frameLength_) {
        // With 104 keys per frame, key 5 of frame 2 reads byte 2 × 104 + 5 = 213.
        alpha = frames_[static_cast<size_t>(frameIndex_ * frameLength_) + position];
    }
    return MakeARGB(alpha, 0x00, 0xFF, 0xFF);
}

// In custom mode, only checked, hovered or selected keys get an outline, in red. Every other
// picture mode that reaches here outlines all keys in their preview colour.
void KeyboardCtrl::DrawKeyOutlines(Graphics& graphics) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        const KEY_INFO& item = items_[i]->info;
        if (mode_ == KBM_CUSTOM) {
            const int at = static_cast<int>(i);
            if (item.check != 0 || at == hover_ || at == selected_) {
                DrawOutline(graphics, item, kMarkColor);
            }
        } else {
            DrawOutline(graphics, item, PreviewColor(i));
        }
    }
}

// The font is scaled by scale_; a missing font family draws tiles without text. An icon with no
// name is centred on its key. With a name, the icon sits in the bottom band and the text is
// centred above it.
void KeyboardCtrl::DrawNoneMode(Graphics& graphics) {
    const FontFamily* family = GetFontFamily(fontFace_.c_str());
    const Font font = family != nullptr
                          ? Font(*family, static_cast<float>(kTileFontSize * scale_), fontStyle_)
                          : Font();
    const StringFormat format =
        MakeStringFormat(kSingleLineFormat, StringAlignmentCenter, StringAlignmentCenter);
    for (const auto& entry : items_) {
        const KEY_INFO& item = entry->info;
        const CRect key = CacheRect(item);
        CRect tile = key;
        tile.DeflateRect(1, 1);
        graphics.FillRectangle(Color(kTileColor), tile);
        CRect textRect = key;
        if (item.icon != nullptr) {
            if (item.name.empty()) {
                graphics.DrawImage(item.icon.get(),
                                   CRect(CPoint(key.left + (key.Width() - item.icon_width) / 2,
                                                key.top + (key.Height() - item.icon_height) / 2),
                                         CSize(item.icon_width, item.icon_height)));
                continue;
            }
            textRect.bottom -= kIconBand;
            graphics.DrawImage(item.icon.get(),
                               CRect(CPoint(key.left + (key.Width() - item.icon_width) / 2,
                                            key.bottom - kIconBand),
                                     CSize(item.icon_width, item.icon_height)));
        }
        if (font.IsValid()) {
            RectF shadow(textRect);
            shadow.X += 1;
            shadow.Y += 1;
            graphics.DrawString(item.name, font, shadow, format, Color(kShadowColor));
            graphics.DrawString(item.name, font, RectF(textRect), format, Color(kTextColor));
        }
    }
}

// Rebuilds the outline cache when the key has moved or the image's scale has changed. The method
// is const, yet it updates the Item passed in.
const KeyOutline& KeyboardCtrl::OutlineOf(Item& item) const {
    const CRect key = CacheRect(item.info);
    const Bitmap* image = MemDC().GetBitmap();
    const double scale = image != nullptr && !image->IsEmpty() ? image->Scale() : 1.0;
    if (!item.outline.IsBuiltFor(key, scale)) {
        item.outline.Build(key, kOutlineCorner, kOutlineWidth, scale);
    }
    return item.outline;
}

// Blends every key's outline in its own colour straight into the image's pixels, then calls
// MarkDirty because those writes bypass Graphics.
void KeyboardCtrl::BlendColourOutlines() {
    Bitmap* image = MemDC().GetBitmap();
    const PixelView view = image->View();
    for (auto& item : items_) {
        OutlineOf(*item).Blend(view, ArgbFromColorref(item->info.color));
    }
    image->MarkDirty();
}

// Returns false when base_ is missing or no longer matches the image size; the caller then forces
// a full redraw. In modes without key colours, the dirty flags are simply dropped.
bool KeyboardCtrl::RedrawChangedKeysLocked() {
    if (!anyDirty_) {
        return true;
    }
    if (mode_ != KBM_USERLIGHT && mode_ != KBM_MUSIC) {
        // The other modes do not show key colours.
        for (auto& item : items_) {
            item->colourDirty = false;
        }
        anyDirty_ = false;
        return true;
    }
    if (!baseValid_ || base_.Size() != MemSize()) {
        return false;
    }
    const CSize size = MemSize();
    const CRect bounds(CPoint(), size);
    Bitmap* image = MemDC().GetBitmap();
    // The marks are kept per device pixel of the picture.
    const int pixelWidth = image->PixelWidth();
    const size_t pixels =
        static_cast<size_t>(pixelWidth) * static_cast<size_t>(image->PixelHeight());
    // The mask is reallocated only when the device size changes. Between calls it stays all zero,
    // because the marks are cleared at the end.
    if (redrawn_.size() != pixels) {
        redrawn_.assign(pixels, 0);
    }
    const CRect pixelBounds(0, 0, pixelWidth, image->PixelHeight());
    // Converts a logical rectangle to device pixels, clips it to the image, and fills those mask
    // bytes with value.
    const auto mark = [&](const CRect& r, uint8_t value) {
        CRect device = image->ToPixels(r);
        device.IntersectRect(device, pixelBounds);
        for (int y = device.top; y < device.bottom; ++y) {
            std::fill_n(redrawn_.begin() + y * pixelWidth + device.left, device.Width(), value);
        }
    };
    // The changed keys' places go back to the picture beneath the outlines...
    HDC base(base_);
    std::vector<CRect> regions;
    for (auto& item : items_) {
        if (!item->colourDirty) {
            continue;
        }
        item->colourDirty = false;
        CRect r = OutlineOf(*item).Bounds();
        if (!r.IntersectRect(r, bounds)) {
            continue;
        }
        // Restores the picture as it was before any outlines, over the whole area this key's
        // outline can reach.
        MemDC().BitBlt(r.left, r.top, r.Width(), r.Height(), base, r.left, r.top);
        mark(r, 1);
        regions.push_back(r);
    }
    anyDirty_ = false;
    // ... and every outline that reaches into them is blended there again, in key order, so
    // that the pixels come out as a whole drawing makes them.
    const PixelView view = image->View();
    // Every outline reaching a restored area, changed or not, is blended again in key order, but
    // only on masked pixels. Overlapping neighbours are rebuilt there, and the pixels outside are
    // left as they were.
    for (auto& item : items_) {
        const CRect reach = OutlineOf(*item).Bounds();
        const bool touched = std::any_of(regions.begin(), regions.end(), [&](const CRect& r) {
            CRect meet;
            return meet.IntersectRect(reach, r);
        });
        if (touched) {
            item->outline.Blend(view, ArgbFromColorref(item->info.color), redrawn_.data());
        }
    }
    image->MarkDirty();
    // Clears the marks so the mask starts all zero next time.
    for (const CRect& r : regions) {
        mark(r, 0);
    }
    return true;
}

// A pending update first tries redrawing only the changed keys; if that fails, SetUpdate(0, 0)
// forces the full redraw below. A full redraw clears every dirty flag, because it draws every key.
// base_ is captured after the picture and before any outline.
void KeyboardCtrl::DrawControl(HDC& dc, CRect) {
    {
        std::lock_guard guard(lock_);
        if (GetUpdate() && !RedrawChangedKeysLocked()) {
            SetUpdate(0, 0);
        }
        if (!GetUpdate() && BeginMemDC(dc)) {
            baseValid_ = false;
            for (auto& item : items_) {
                item->colourDirty = false;
            }
            anyDirty_ = false;
            Graphics graphics(MemDC());
            graphics.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
            graphics.SetSmoothingMode(SmoothingModeHighQuality);
            if (mode_ == KBM_NONE) {
                DrawNoneMode(graphics);
            } else if (mode_ >= KBM_CUSTOM && mode_ <= KBM_MUSIC && picture_ != nullptr) {
                DrawPicture(graphics);
                if (mode_ == KBM_USERLIGHT || mode_ == KBM_MUSIC) {
                    // What lies beneath the outlines, for drawing changed keys again.
                    base_.Create(MemSize().cx, MemSize().cy);
                    HDC base(base_);
                    base.BitBlt(0, 0, MemSize().cx, MemSize().cy, MemDC(), 0, 0);
                    baseValid_ = true;
                    BlendColourOutlines();
                } else {
                    DrawKeyOutlines(graphics);
                }
            }
        }
    }
    CopyMemDC(dc);
    // The band is drawn on the target after the copy, so it never enters the cached image.
    DrawBand(dc);
}

void KeyboardCtrl::DrawBand(HDC& dc) const {
    CRect band;
    {
        std::lock_guard guard(lock_);
        // The band shows only in the picture modes.
        if (!bandActive_ || mode_ < KBM_CUSTOM || mode_ > KBM_MUSIC) {
            return;
        }
        band = NormalizedBand(bandStart_, bandEnd_);
    }
    Graphics graphics(dc);
    graphics.SetSmoothingMode(SmoothingModeHighQuality);
    graphics.IntersectClip(rect_);
    Pen pen(Color(kBandColor), kBandWidth);
    pen.SetDashStyle(DashStyleDot);
    graphics.DrawRectangle(pen, RectF(band));
}

LUMOUI_REGISTER_CONTROL(KeyboardCtrl)

}  // namespace LumoUI
