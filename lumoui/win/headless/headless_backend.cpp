/*
 * Keeps an in-memory model of native windows in place of a display: a map from HWND to a record
 * with rect, styles, show state, a pixel surface and an optional history of presented frames, plus
 * a top-first stacking list of top-level windows and a top-first child list in each record.
 * Presents copy pixels into the surfaces, and CaptureScreen composites them bottom-up over the
 * desktop colour. Injected mouse input is hit-tested against the same model before it is handed to
 * the Input* functions, and keys are turned into characters from the modifier state. Time moves
 * either in real time or on a VirtualClock that AdvanceTime steps from deadline to deadline while
 * pumping the thread's messages. lock_ guards all state; the *Locked methods expect it to be held
 * already.
 */
#include "lumoui/win/headless/headless_backend.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "lumoui/base/pixel_format.h"
#include "lumoui/win/input_hooks.h"
#include "lumoui/win/window_system.h"

namespace LumoUI {

namespace {

// Only these two states count as visible for hit testing and compositing; every other state is
// skipped.
bool IsShown(NativeShowState state) {
    return state == NativeShowState::kNormal || state == NativeShowState::kMaximized;
}

// Source-over of premultiplied pixels.
uint32_t Over(uint32_t source, uint32_t dest) {
    // Per channel, s + d * (255 - source alpha) / 255, rounded and clamped. Source 0x80800000 over
    // 0xFF0000FF gives alpha 128 + 127 = 255, red 128, blue 0 + 127, i.e. 0xFF80007F.
    const uint32_t inverse = 255 - (source >> 24);
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = (source >> shift) & 0xFF;
        const uint32_t d = (dest >> shift) & 0xFF;
        result |= std::min<uint32_t>(255, s + (d * inverse + 127) / 255) << shift;
    }
    return result;
}

// Scales all four channels, alpha included, so the pixel stays premultiplied; 0xFFFFFFFF at alpha
// 128 becomes 0x80808080.
uint32_t ScaleAlpha(uint32_t pixel, uint32_t alpha) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c = (pixel >> shift) & 0xFF;
        result |= ((c * alpha + 127) / 255) << shift;
    }
    return result;
}

}  // namespace

// A null clock_ means real time; the methods that deal with time check it to choose.
HeadlessBackend::HeadlessBackend(const HeadlessOptions& options)
    : options_(options), clock_(options.virtualTime ? std::make_unique<VirtualClock>() : nullptr) {}

HeadlessBackend::~HeadlessBackend() = default;

CRect HeadlessBackend::ScreenRect() const {
    return CRect(0, 0, options_.screenWidth, options_.screenHeight);
}

CRect HeadlessBackend::WorkArea() const {
    if (!options_.workArea.IsRectEmpty()) {
        return options_.workArea;
    }
    // Without a configured work area, the bottom 40 pixels of the screen are left out, clamped so
    // the height never goes below 0.
    return CRect(0, 0, options_.screenWidth, std::max(0, options_.screenHeight - 40));
}

// Records kept after destruction are treated as absent here; the frame and image getters use
// windows_ directly, so they still see them.
const HeadlessBackend::NativeWindow* HeadlessBackend::FindLocked(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() || it->second.destroyed ? nullptr : &it->second;
}

void HeadlessBackend::CreateNativeWindow(const NativeWindowInfo& info) {
    std::lock_guard guard(lock_);
    // An HWND seen before gets its record reset, which also drops its old frames and children.
    NativeWindow& w = windows_[info.hwnd];
    w = NativeWindow{};
    w.parent = info.parent;
    w.style = info.style;
    w.exStyle = info.exStyle;
    w.rect = info.rect;
    w.title = info.title;
    if (info.parent != nullptr) {
        auto parent = windows_.find(info.parent);
        if (parent != windows_.end()) {
            // New windows go in front, i.e. on top of their siblings. A parent that is not in the
            // map leaves the window in no list, so it is never hit or composed.
            parent->second.children.insert(parent->second.children.begin(), info.hwnd);
        }
    } else {
        stack_.insert(stack_.begin(), info.hwnd);
    }
}

void HeadlessBackend::DestroyNativeWindow(HWND hwnd) {
    std::lock_guard guard(lock_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) {
        return;
    }
    NativeWindow& w = it->second;
    auto parent = windows_.find(w.parent);
    // When the parent is not found (including a null parent), the window is looked for among the
    // top-level windows.
    std::vector<HWND>& level = parent != windows_.end() ? parent->second.children : stack_;
    level.erase(std::remove(level.begin(), level.end(), hwnd), level.end());
    for (HWND* h : {&active_, &capture_}) {
        if (*h == hwnd) {
            *h = nullptr;
        }
    }
    // With frames kept, the record stays, marked destroyed and hidden, so its frames and last
    // image can still be read.
    if (options_.framesKept == 0) {
        windows_.erase(it);  // nobody looks at past frames: free the pixels
        return;
    }
    w.destroyed = true;
    w.state = NativeShowState::kHidden;
}

void HeadlessBackend::ShowNativeWindow(HWND hwnd, NativeShowState state, bool activate) {
    std::lock_guard guard(lock_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end() || it->second.destroyed) {
        return;
    }
    it->second.state = state;
    // Activation does not depend on the state being a visible one.
    if (activate) {
        active_ = hwnd;
    }
}

void HeadlessBackend::MoveNativeWindow(HWND hwnd, const CRect& rect) {
    std::lock_guard guard(lock_);
    auto it = windows_.find(hwnd);
    if (it != windows_.end() && !it->second.destroyed) {
        it->second.rect = rect;
    }
}

void HeadlessBackend::RestackNativeWindows(HWND parent, const std::vector<HWND>& topFirst) {
    std::lock_guard guard(lock_);
    if (parent == nullptr) {
        // The order is replaced as a whole; topFirst[0] is hit first and composed last.
        stack_ = topFirst;
        return;
    }
    auto it = windows_.find(parent);
    if (it != windows_.end()) {
        it->second.children = topFirst;
    }
}

void HeadlessBackend::SetNativeTitle(HWND hwnd, const CString& title) {
    std::lock_guard guard(lock_);
    auto it = windows_.find(hwnd);
    if (it != windows_.end()) {
        it->second.title = title;
    }
}

void HeadlessBackend::SetNativeStyle(HWND hwnd, DWORD style, DWORD exStyle) {
    std::lock_guard guard(lock_);
    auto it = windows_.find(hwnd);
    if (it != windows_.end()) {
        it->second.style = style;
        it->second.exStyle = exStyle;
    }
}

void HeadlessBackend::SetNativeLayeredAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
    std::lock_guard guard(lock_);
    auto it = windows_.find(hwnd);
    if (it != windows_.end()) {
        it->second.key = key;
        it->second.alpha = alpha;
        it->second.layerFlags = flags;
    }
}

void HeadlessBackend::ActivateNativeWindow(HWND hwnd) {
    std::lock_guard guard(lock_);
    active_ = hwnd;
}

void HeadlessBackend::Present(HWND hwnd, const PixelView& pixels, const CRect& update,
                              bool perPixelAlpha) {
    std::lock_guard guard(lock_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end() || it->second.destroyed || !IsPresentable(pixels)) {
        return;
    }
    NativeWindow& w = it->second;
    const CSize size = w.rect.Size();
    // A per-pixel alpha buffer gets a fresh transparent surface each time, so each of its frames
    // covers the whole window. An opaque surface persists across presents and is reset to opaque
    // black only on a size change or when switching from per-pixel alpha.
    if (perPixelAlpha) {
        // The buffer replaces everything; what it does not cover is transparent.
        w.surface = HeadlessImage(size.cx, size.cy, 0);
    } else if (w.surface.Size() != size || w.perPixelAlpha) {
        w.surface = HeadlessImage(size.cx, size.cy, 0xFF000000);
    }
    w.perPixelAlpha = perPixelAlpha;
    CRect area;
    // Only the part of update that lies within both the window and the buffer is copied: a 100x50
    // window, an 80x60 buffer and update (0,0,200,200) give (0,0,80,50).
    area.IntersectRect(
        update, CRect(0, 0, std::min(size.cx, pixels.width), std::min(size.cy, pixels.height)));
    // An opaque window shows the colour bits; its alpha channel means nothing. (Two loops, so
    // that each is a plain pass over the row.)
    const uint32_t opaque = perPixelAlpha ? 0 : 0xFF000000;
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* source = pixels.Row(y);
        uint32_t* dest = w.surface.Row(y);
        for (int x = area.left; x < area.right; ++x) {
            dest[x] = source[x] | opaque;
        }
    }
    // Counts every present, whether or not frames are kept.
    ++w.presents;
    if (options_.framesKept > 0) {
        w.frames.push_back(HeadlessFrame{perPixelAlpha ? CRect(0, 0, size.cx, size.cy) : area,
                                         perPixelAlpha, w.surface, clock_ ? clock_->NowMs() : 0});
        // The history keeps the newest framesKept frames; timestamps are virtual milliseconds, or
        // 0 in real time.
        while (w.frames.size() > options_.framesKept) {
            w.frames.pop_front();
        }
    }
}

void HeadlessBackend::SetPointerCapture(HWND hwnd) {
    std::lock_guard guard(lock_);
    capture_ = hwnd;
}

void HeadlessBackend::SetCursorShape(HCURSOR cursor) {
    std::lock_guard guard(lock_);
    cursor_ = cursor;
}

void HeadlessBackend::WarpPointer(CPoint screen) {
    // Goes through MoveMouse, so a warp is delivered as a mouse move.
    MoveMouse(screen);
}

// --- hit testing ---

CPoint HeadlessBackend::OriginLocked(const NativeWindow& w) const {
    // Child rects are relative to their parent, so the parents' offsets are summed: a child at
    // (5,5) in a parent at (10,20) is at (15,25) on screen.
    CPoint origin = w.rect.TopLeft();
    for (const NativeWindow* p = FindLocked(w.parent); p != nullptr; p = FindLocked(p->parent)) {
        origin.Offset(p->rect.left, p->rect.top);
    }
    return origin;
}

HWND HeadlessBackend::ChildAtLocked(const NativeWindow& w, HWND self, CPoint local) const {
    // Children are top-first, so the first shown child containing the point wins and is searched
    // in its own coordinates; if none contains it, the window itself is the target.
    for (HWND child : w.children) {
        const NativeWindow* c = FindLocked(child);
        if (c != nullptr && IsShown(c->state) && c->rect.PtInRect(local)) {
            return ChildAtLocked(*c, child, CPoint(local.x - c->rect.left, local.y - c->rect.top));
        }
    }
    return self;
}

HWND HeadlessBackend::WindowAtLocked(CPoint screen) const {
    for (HWND top : stack_) {
        const NativeWindow* w = FindLocked(top);
        if (w == nullptr || !IsShown(w->state) || !w->rect.PtInRect(screen)) {
            continue;
        }
        // A window with both layered and transparent set lets clicks fall through to the windows
        // below it.
        const DWORD clickThrough = WS_EX_LAYERED | WS_EX_TRANSPARENT;
        if ((w->exStyle & clickThrough) == clickThrough) {
            continue;
        }
        const CPoint local(screen.x - w->rect.left, screen.y - w->rect.top);
        // Fully transparent pixels of a per-pixel alpha window are also passed through.
        if (w->perPixelAlpha && (w->surface.Pixel(local.x, local.y) >> 24) == 0) {
            continue;
        }
        return ChildAtLocked(*w, top, local);
    }
    return nullptr;
}

HWND HeadlessBackend::WindowAt(CPoint screen) const {
    std::lock_guard guard(lock_);
    return WindowAtLocked(screen);
}

CPoint HeadlessBackend::Pointer() const {
    std::lock_guard guard(lock_);
    return pointer_;
}

// --- injected input ---

void HeadlessBackend::MoveMouse(CPoint screen) {
    // The target is found under the lock, but InputMouseMove is called after the lock is released,
    // so no lock is held while input is delivered.
    HWND target = nullptr;
    {
        std::lock_guard guard(lock_);
        pointer_ = screen;
        target = WindowAtLocked(screen);
    }
    InputMouseMove(target, screen);
}

void HeadlessBackend::PressButton(CPoint screen, MouseButton button) {
    if (Pointer() != screen) {
        MoveMouse(screen);  // a display reports the motion before the press
    }
    // The target is looked up after any move, so it reflects the window under the new position.
    InputMouseButton(WindowAt(screen), button, true, screen);
}

void HeadlessBackend::ReleaseButton(CPoint screen, MouseButton button) {
    if (Pointer() != screen) {
        MoveMouse(screen);
    }
    InputMouseButton(WindowAt(screen), button, false, screen);
}

void HeadlessBackend::Click(CPoint screen, MouseButton button) {
    PressButton(screen, button);
    ReleaseButton(screen, button);
}

void HeadlessBackend::DoubleClick(CPoint screen, MouseButton button) {
    // Two clicks at once, with no time passing between them unless the callees advance it.
    Click(screen, button);
    Click(screen, button);
}

void HeadlessBackend::Wheel(CPoint screen, int delta) {
    if (Pointer() != screen) {
        MoveMouse(screen);
    }
    InputMouseWheel(WindowAt(screen), delta, screen);
}

wchar_t HeadlessBackend::CharacterFor(UINT vk) const {
    // A negative result means the key is reported down.
    const bool shift = GetAsyncKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetAsyncKeyState(VK_CONTROL) < 0;
    const bool alt = GetAsyncKeyState(VK_MENU) < 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl && !alt) {
            // Ctrl without Alt turns letters into control codes 1 to 26: Ctrl+C gives 3.
            return static_cast<wchar_t>(vk - 'A' + 1);
        }
        // Upper case when exactly one of Shift and Caps Lock is on.
        return static_cast<wchar_t>(shift != capsLock_ ? vk : vk - 'A' + 'a');
    }
    // Ctrl without Alt yields no character for any key other than a letter.
    if (ctrl && !alt) {
        return 0;
    }
    if (vk >= '0' && vk <= '9') {
        // Shifted digits are indexed into the row of symbols: '2' gives '@', '0' gives ')'.
        return shift ? L")!@#$%^&*("[vk - '0'] : static_cast<wchar_t>(vk);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        // Numpad digits ignore Shift.
        return static_cast<wchar_t>('0' + (vk - VK_NUMPAD0));
    }
    struct Pair {
        UINT vk;
        wchar_t plain;
        wchar_t shifted;
    };
    static constexpr Pair kKeys[] = {
        {VK_SPACE, L' ', L' '},     {VK_RETURN, L'\r', L'\r'},  {VK_BACK, L'\b', L'\b'},
        {VK_TAB, L'\t', L'\t'},     {VK_ESCAPE, 0x1B, 0x1B},    {VK_MULTIPLY, L'*', L'*'},
        {VK_ADD, L'+', L'+'},       {VK_SUBTRACT, L'-', L'-'},  {VK_DECIMAL, L'.', L'.'},
        {VK_DIVIDE, L'/', L'/'},    {VK_OEM_1, L';', L':'},     {VK_OEM_PLUS, L'=', L'+'},
        {VK_OEM_COMMA, L',', L'<'}, {VK_OEM_MINUS, L'-', L'_'}, {VK_OEM_PERIOD, L'.', L'>'},
        {VK_OEM_2, L'/', L'?'},     {VK_OEM_3, L'`', L'~'},     {VK_OEM_4, L'[', L'{'},
        {VK_OEM_5, L'\\', L'|'},    {VK_OEM_6, L']', L'}'},     {VK_OEM_7, L'\'', L'"'},
    };
    for (const Pair& p : kKeys) {
        if (p.vk == vk) {
            return shift ? p.shifted : p.plain;
        }
    }
    return 0;
}

void HeadlessBackend::KeyDown(UINT vk, UINT scanCode, bool extended) {
    // Toggles only when GetAsyncKeyState does not report VK_CAPITAL as down; the check runs before
    // InputRawKey is told of this press.
    if (vk == VK_CAPITAL && GetAsyncKeyState(VK_CAPITAL) >= 0) {
        capsLock_ = !capsLock_;
    }
    InputRawKey(vk, true, scanCode, extended);
    // The character is worked out from the modifiers as they stand when the key goes down; key ups
    // carry none.
    InputKey(vk, true, scanCode, CharacterFor(vk), extended);
}

void HeadlessBackend::KeyUp(UINT vk, UINT scanCode, bool extended) {
    InputRawKey(vk, false, scanCode, extended);
    InputKey(vk, false, scanCode, 0, extended);
}

void HeadlessBackend::PressKey(UINT vk) {
    KeyDown(vk);
    KeyUp(vk);
}

void HeadlessBackend::TypeText(const CString& text) {
    for (wchar_t c : text) {
        // Each character is sent as a VK_PACKET pair with the character itself, bypassing
        // CharacterFor, the modifiers and InputRawKey.
        InputKey(VK_PACKET, true, 0, c);
        InputKey(VK_PACKET, false);
    }
}

void HeadlessBackend::LoseKeyboardGrab() {
    KeyboardHookGrabLost();
}

// --- time ---

int HeadlessBackend::Pump() {
    int dispatched = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit is posted again, so the caller's own message loop still sees it; it does
            // not count as dispatched.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ++dispatched;
    }
    return dispatched;
}

uint64_t HeadlessBackend::NextWakeUp() const {
    if (!clock_) {
        // In real time there is no deadline the backend can report.
        return VirtualClock::kNever;
    }
    return std::min(detail::NextDeadlineOfCurrentThread(), clock_->NextSleeperDue());
}

void HeadlessBackend::AdvanceTime(UINT ms) {
    if (!clock_) {
        // Real time: pending messages are handled before and after a plain sleep.
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        Pump();
        return;
    }
    const uint64_t target = clock_->NowMs() + ms;
    Pump();
    for (;;) {
        const uint64_t now = clock_->NowMs();
        // Each step goes to the earliest of the target, this thread's next deadline and the
        // clock's next sleeper.
        uint64_t next =
            std::min({target, detail::NextDeadlineOfCurrentThread(), clock_->NextSleeperDue()});
        if (next <= now) {
            // Something due now that is still reported would stop the clock from moving, so it
            // steps 1 ms instead. At now 100 with target 150 and a timer due at 100, next becomes
            // 101. With ms 0, next stays at now, nothing advances and one Pump runs before the
            // loop ends.
            next = std::min(target, now + 1);  // what was due has been taken: move on
        }
        if (next > now) {
            detail::ThreadQueue* self = detail::ThreadQueue::CurrentIfAny();
            // While the clock advances, calls sent to this thread are served, if it has a queue.
            clock_->AdvanceTo(next, [self] {
                if (self != nullptr) {
                    self->ServeSentCalls();
                }
            });
            detail::WakeAllQueues();
        }
        Pump();
        if (clock_->NowMs() >= target) {
            break;
        }
    }
}

// --- what the display shows ---

int HeadlessBackend::FrameCount(HWND hwnd) const {
    std::lock_guard guard(lock_);
    auto it = windows_.find(hwnd);
    // Counts presents, including those whose frames were not kept and those of destroyed windows
    // still recorded.
    return it == windows_.end() ? 0 : it->second.presents;
}

bool HeadlessBackend::GetFrame(HWND hwnd, int back, HeadlessFrame* frame) const {
    std::lock_guard guard(lock_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end() || frame == nullptr || back < 0 ||
        static_cast<size_t>(back) >= it->second.frames.size()) {
        return false;
    }
    *frame = it->second.frames[it->second.frames.size() - 1 - back];
    return true;
}

HeadlessImage HeadlessBackend::WindowImage(HWND hwnd) const {
    std::lock_guard guard(lock_);
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? HeadlessImage() : it->second.surface;
}

bool HeadlessBackend::SaveWindowPng(HWND hwnd, const CString& path) const {
    return WindowImage(hwnd).SavePng(path);
}

void HeadlessBackend::ComposeLocked(HeadlessImage* screen, const NativeWindow& w, CPoint origin,
                                    const CRect& clip) const {
    CRect area(origin, w.rect.Size());
    // area is the window's part of clip in screen coordinates; nothing of a window (or its
    // children) outside its parent's visible area is drawn.
    if (!area.IntersectRect(area, clip)) {
        return;
    }
    // The colour key applies only to layered windows with LWA_COLORKEY and only to opaque
    // surfaces, comparing the RGB bits alone.
    const bool keyed = (w.exStyle & WS_EX_LAYERED) && (w.layerFlags & LWA_COLORKEY);
    const uint32_t key = ArgbFromColorref(w.key) & 0xFFFFFF;
    // A layered window with LWA_ALPHA is faded as a whole by its alpha.
    const uint32_t alpha =
        (w.exStyle & WS_EX_LAYERED) && (w.layerFlags & LWA_ALPHA) ? w.alpha : 255;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            // A window that never presented shows black.
            uint32_t pixel =
                w.surface.IsEmpty() ? 0xFF000000 : w.surface.Pixel(x - origin.x, y - origin.y);
            if (!w.perPixelAlpha) {
                pixel |= 0xFF000000;
                if (keyed && (pixel & 0xFFFFFF) == key) {
                    continue;
                }
            }
            if (alpha != 255) {
                pixel = ScaleAlpha(pixel, alpha);
            }
            screen->Row(y)[x] = Over(pixel, screen->Row(y)[x]);
        }
    }
    // Children are walked in reverse, bottom-first, so the top child is drawn last and ends up
    // over its siblings; each is clipped to this window's clipped area.
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        const NativeWindow* c = FindLocked(*it);
        if (c != nullptr && IsShown(c->state)) {
            ComposeLocked(screen, *c, CPoint(origin.x + c->rect.left, origin.y + c->rect.top),
                          area);
        }
    }
}

HeadlessImage HeadlessBackend::CaptureScreen() const {
    std::lock_guard guard(lock_);
    HeadlessImage screen(options_.screenWidth, options_.screenHeight,
                         Premultiply(options_.desktopColor));
    const CRect all = ScreenRect();
    // Top-level windows are also drawn bottom-first over the premultiplied desktop colour.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        const NativeWindow* w = FindLocked(*it);
        if (w != nullptr && IsShown(w->state)) {
            ComposeLocked(&screen, *w, w->rect.TopLeft(), all);
        }
    }
    return screen;
}

bool HeadlessBackend::SaveScreenPng(const CString& path) const {
    return CaptureScreen().SavePng(path);
}

NativeShowState HeadlessBackend::ShowState(HWND hwnd) const {
    std::lock_guard guard(lock_);
    const NativeWindow* w = FindLocked(hwnd);
    return w == nullptr ? NativeShowState::kHidden : w->state;
}

CRect HeadlessBackend::NativeRect(HWND hwnd) const {
    std::lock_guard guard(lock_);
    const NativeWindow* w = FindLocked(hwnd);
    // The rect is in screen coordinates, unlike the parent-relative rect kept in the record.
    return w == nullptr ? CRect() : CRect(OriginLocked(*w), w->rect.Size());
}

CString HeadlessBackend::NativeTitle(HWND hwnd) const {
    std::lock_guard guard(lock_);
    const NativeWindow* w = FindLocked(hwnd);
    return w == nullptr ? CString() : w->title;
}

DWORD HeadlessBackend::NativeExStyle(HWND hwnd) const {
    std::lock_guard guard(lock_);
    const NativeWindow* w = FindLocked(hwnd);
    return w == nullptr ? 0 : w->exStyle;
}

std::vector<HWND> HeadlessBackend::Stacking() const {
    std::lock_guard guard(lock_);
    return stack_;
}

HWND HeadlessBackend::NativeActiveWindow() const {
    std::lock_guard guard(lock_);
    return active_;
}

HWND HeadlessBackend::PointerCapture() const {
    std::lock_guard guard(lock_);
    return capture_;
}

HCURSOR HeadlessBackend::Cursor() const {
    std::lock_guard guard(lock_);
    return cursor_;
}

HeadlessBackend* GetHeadlessBackend() {
    // Null when the installed backend is not a HeadlessBackend.
    return dynamic_cast<HeadlessBackend*>(&GetWindowBackend());
}

HeadlessBackend* UseHeadlessBackend(const HeadlessOptions& options) {
    auto backend = std::make_unique<HeadlessBackend>(options);
    HeadlessBackend* made = backend.get();
    // Null when SetWindowBackend reports failure; otherwise the pointer is to the backend now
    // installed.
    return SetWindowBackend(std::move(backend)) ? made : nullptr;
}

}  // namespace LumoUI
