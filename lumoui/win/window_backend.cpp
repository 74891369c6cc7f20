/*
 * Holds the named backend factories and installs the chosen backend in the window system, swapping
 * it only while no window and no periodic timer exists. A name leads to a factory and then to
 * SetWindowBackend; when nothing was chosen, WindowSystem::Backend makes a headless backend on
 * first use. Each installation and each scale override goes through UpdateScaleLocked, which sets
 * the display scale and the bitmap default scale. The conversions between logical and device
 * pixels at the end of the file use that scale.
 */
#include "lumoui/win/window_backend.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "lumoui/gfx/bitmap.h"
#include "lumoui/win/headless/headless_backend.h"
#include "lumoui/win/window_system.h"
#include "lumoui/win/x11/x11_backend_factory.h"

namespace LumoUI {

namespace {

// Built once on first call; a later RegisterWindowBackend with one of these names replaces its
// entry.
std::map<std::string, WindowBackendFactory>& Factories() {
    static std::map<std::string, WindowBackendFactory> factories{
        // The program's headless runs: real time, only the latest frame of each window.
        {"headless",
         [] {
             HeadlessOptions options;
             options.virtualTime = false;
             options.framesKept = 0;
             return std::unique_ptr<WindowBackend>(std::make_unique<HeadlessBackend>(options));
         }},
        {"x11", OpenX11Backend}};
    return factories;
}

std::mutex& FactoriesLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

// A null name or factory is ignored without any report; a name already present gets the new
// factory.
void RegisterWindowBackend(const char* name, WindowBackendFactory factory) {
    if (name == nullptr || factory == nullptr) {
        return;
    }
    std::lock_guard guard(FactoriesLock());
    Factories()[name] = factory;
}

bool SetWindowBackend(std::unique_ptr<WindowBackend> backend) {
    if (!backend) {
        return false;
    }
    detail::WindowSystem& ws = detail::WindowSystem::Get();
    // Declared outside the locked block so the replaced backend is destroyed at return, after both
    // locks are released.
    std::unique_ptr<WindowBackend> previous;
    {
        // backendLock is taken before ws.lock, the same order SetDisplayScale uses.
        std::lock_guard backendGuard(ws.backendLock);
        std::lock_guard guard(ws.lock);
        if (!ws.windows.empty() || ws.periodicTimers.load() != 0) {
            return false;
        }
        previous = std::move(ws.ownedBackend);
        ws.ownedBackend = std::move(backend);
        ws.backend.store(ws.ownedBackend.get());
        ws.UpdateScaleLocked(*ws.ownedBackend);
        ws.tracking = {};
        ws.lastPress = {};
        ws.drag = {};
        ws.pointerWindow = nullptr;
        ws.cursor = CPoint(-1, -1);
        // A new backend shows its default cursor: the next SetCursor must reach it.
        ws.cursorShape = nullptr;
        std::memset(ws.asyncKeys, 0, sizeof ws.asyncKeys);
    }
    return true;
}

// The factory is called after FactoriesLock is released, so a factory may itself call
// RegisterWindowBackend without deadlocking on the non-recursive mutex. When SetWindowBackend
// refuses, the new backend is destroyed here and false returned.
bool SelectWindowBackend(const char* name) {
    if (name == nullptr) {
        return false;
    }
    WindowBackendFactory factory = nullptr;
    {
        std::lock_guard guard(FactoriesLock());
        auto it = Factories().find(name);
        if (it == Factories().end()) {
            return false;
        }
        factory = it->second;
    }
    std::unique_ptr<WindowBackend> backend = factory();
    return backend != nullptr && SetWindowBackend(std::move(backend));
}

namespace {

std::mutex& DisplayLostLock() {
    static std::mutex lock;
    return lock;
}

std::function<void()>& DisplayLostHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void SetDisplayLostHandler(std::function<void()> handler) {
    const std::lock_guard guard(DisplayLostLock());
    DisplayLostHandler() = std::move(handler);
}

// The handler is copied under the lock and run outside it, so it may call SetDisplayLostHandler
// itself. _exit skips atexit handlers and static destructors, and runs even when the handler
// returns.
void DisplayLost() {
    std::function<void()> handler;
    {
        const std::lock_guard guard(DisplayLostLock());
        handler = DisplayLostHandler();
    }
    if (handler) {
        handler();
    }
    _exit(1);
}

bool SelectDefaultWindowBackend(bool forceHeadless) {
    const char* display = std::getenv("DISPLAY");
    if (!forceHeadless && display != nullptr && *display != 0 && SelectWindowBackend("x11")) {
        return true;
    }
    return SelectWindowBackend("headless");
}

// Example: 1.3 times 4 is 5.2, rounding gives 5, divided back 1.25; 0.6 gives 0.5 and is clamped
// to 1; 5 becomes 4.
double RoundDisplayScale(double scale) {
    if (!std::isfinite(scale) || scale <= 0) {
        return 1.0;
    }
    return std::clamp(std::round(scale * 4.0) / 4.0, 1.0, 4.0);
}

// At 144 dpi the scale is 1.5; 110 dpi gives about 1.146, which rounds to 1.25.
double ScaleFromDpi(double dpi) {
    return RoundDisplayScale(dpi / 96.0);
}

double GetDisplayScale() {
    detail::WindowSystem& ws = detail::WindowSystem::Get();
    ws.Backend();  // a backend, and with it the scale, exists from here on
    return ws.scale.load();
}

// Backend() runs before backendLock is taken because it may lock that mutex itself. Zero clears
// the override; any other value is rounded, so -2 stores an override of 1.
bool SetDisplayScale(double scale) {
    detail::WindowSystem& ws = detail::WindowSystem::Get();
    WindowBackend& current = ws.Backend();
    std::lock_guard backendGuard(ws.backendLock);
    {
        std::lock_guard guard(ws.lock);
        if (!ws.windows.empty()) {
            return false;
        }
    }
    ws.scaleOverride = scale == 0 ? 0 : RoundDisplayScale(scale);
    ws.UpdateScaleLocked(current);
    return true;
}

WindowBackend& GetWindowBackend() {
    return detail::WindowSystem::Get().Backend();
}

WindowClock& GetWindowClock() {
    return detail::WindowSystem::Get().Clock();
}

namespace detail {

// The atomic load serves the common case without a lock; under backendLock ownedBackend is checked
// again so racing threads make only one default backend.
WindowBackend& WindowSystem::Backend() {
    WindowBackend* current = backend.load();
    if (current != nullptr) {
        return *current;
    }
    std::lock_guard guard(backendLock);
    if (!ownedBackend) {
        // Nothing was chosen: the headless backend on virtual time, as tests expect.
        ownedBackend = std::make_unique<HeadlessBackend>(HeadlessOptions{});
        backend.store(ownedBackend.get());
        UpdateScaleLocked(*ownedBackend);
    }
    return *ownedBackend;
}

void WindowSystem::UpdateScaleLocked(const WindowBackend& current) {
    const double chosen = scaleOverride > 0 ? scaleOverride : RoundDisplayScale(current.Scale());
    scale.store(chosen);
    Bitmap::SetDefaultScale(chosen);
}

// Origin and size are rounded separately, so a logical width maps to one device width wherever the
// rectangle sits: at scale 1.5, left 1 width 1 gives left 2 width 2.
CRect WindowSystem::ToDevice(const CRect& rect) const {
    const double s = scale.load();
    if (s == 1.0) {
        return rect;
    }
    const int left = static_cast<int>(std::lround(rect.left * s));
    const int top = static_cast<int>(std::lround(rect.top * s));
    return CRect(left, top, left + static_cast<int>(std::lround(rect.Width() * s)),
                 top + static_cast<int>(std::lround(rect.Height() * s)));
}

CRect WindowSystem::ToLogical(const CRect& rect) const {
    const double s = scale.load();
    if (s == 1.0) {
        return rect;
    }
    const int left = static_cast<int>(std::lround(rect.left / s));
    const int top = static_cast<int>(std::lround(rect.top / s));
    return CRect(left, top, left + static_cast<int>(std::lround(rect.Width() / s)),
                 top + static_cast<int>(std::lround(rect.Height() / s)));
}

CPoint WindowSystem::ToDevice(CPoint point) const {
    const double s = scale.load();
    if (s == 1.0) {
        return point;
    }
    // The centre of the logical pixel, so that a point converted back lands on it again.
    return CPoint(static_cast<int>(std::floor((point.x + 0.5) * s)),
                  static_cast<int>(std::floor((point.y + 0.5) * s)));
}

// floor keeps negative coordinates on their pixel: at scale 2, x = -1 gives -1 where truncation
// would give 0.
CPoint WindowSystem::ToLogical(CPoint point) const {
    const double s = scale.load();
    if (s == 1.0) {
        return point;
    }
    return CPoint(static_cast<int>(std::floor(point.x / s)),
                  static_cast<int>(std::floor(point.y / s)));
}

CRect WindowSystem::LogicalScreenRect() {
    return ToLogical(Backend().ScreenRect());
}

CRect WindowSystem::LogicalWorkArea() {
    return ToLogical(Backend().WorkArea());
}

// SetWindowBackend refuses a switch while this count is not zero.
void PeriodicTimerStarted() {
    WindowSystem::Get().periodicTimers.fetch_add(1);
}

void PeriodicTimerEnded() {
    WindowSystem::Get().periodicTimers.fetch_sub(1);
}

}  // namespace detail

}  // namespace LumoUI
