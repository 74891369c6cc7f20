// A mouse for a headless desktop: a virtual pointer (wlroots' virtual-pointer protocol) on the
// compositor's seat, so that the desktop's clients, XWayland among them, get pointer events as
// from a real mouse, and the compositor's own pointer moves with them (window moves follow it).
#pragma once

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

class VirtualPointer {
public:
    // `socket`: the compositor's socket (a path); the output is `width` x `height`.
    VirtualPointer(const std::string& socket, int width, int height)
        : width_(width), height_(height) {
        display_ = wl_display_connect(socket.c_str());
        if (display_ == nullptr) {
            return;
        }
        wl_registry* registry = wl_display_get_registry(display_);
        static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip(display_);
        if (manager_ != nullptr) {
            pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager_, nullptr);
            wl_display_roundtrip(display_);
        }
        wl_registry_destroy(registry);
    }
    ~VirtualPointer() {
        if (pointer_ != nullptr) {
            zwlr_virtual_pointer_v1_destroy(pointer_);
        }
        if (manager_ != nullptr) {
            zwlr_virtual_pointer_manager_v1_destroy(manager_);
        }
        if (display_ != nullptr) {
            wl_display_roundtrip(display_);
            wl_display_disconnect(display_);
        }
    }
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;

    bool IsReady() const { return pointer_ != nullptr; }

    void MoveTo(int x, int y) {
        zwlr_virtual_pointer_v1_motion_absolute(
            pointer_, Time(), static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
            static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_));
        Commit();
    }
    void Button(bool down, std::uint32_t button = BTN_LEFT) {
        zwlr_virtual_pointer_v1_button(
            pointer_, Time(), button,
            down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        Commit();
    }
    // A press where the pointer has come to rest: it arrives, then moves there, so that the
    // window under it has seen the pointer move before the press (as with a real hand).
    void Click(int x, int y, std::uint32_t button = BTN_LEFT) {
        MoveTo(x, y - 1);
        MoveTo(x, y);
        Button(true, button);
        Button(false, button);
    }

private:
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t) {
        auto& self = *static_cast<VirtualPointer*>(data);
        if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
            self.manager_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
        }
    }
    static void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

    std::uint32_t Time() { return time_ += 10; }
    // Sends the event as one frame and waits until the compositor has handled it.
    void Commit() {
        zwlr_virtual_pointer_v1_frame(pointer_);
        wl_display_roundtrip(display_);
    }

    const int width_;
    const int height_;
    wl_display* display_ = nullptr;
    zwlr_virtual_pointer_manager_v1* manager_ = nullptr;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
    std::uint32_t time_ = 0;
};
