// The X11 backend on a private Xvfb server: windows and their hints, presented pixels read
// back from the screen, input typed and clicked with XTest, activation of pop-ups, caption
// drags with and without a window manager, and an idle event loop.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "support/temp_folder.h"
#include "win/window_test_support.h"

// Xlib's macros (None, Bool, Status) would break the test framework's headers: they come last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

#include "lumoui/controls/menu_wnd.h"
#include "lumoui/win/x11/x11_backend.h"
#include "x11/message_pump.h"
#include "x11/xvfb_server.h"

using namespace LumoUI;
using wintest::TestWindow;
using wintest::WindowSpec;
using x11test::PumpUntil;

namespace {

// Class name of the pop-ups in the activation, layered and click-through tests. SetUp registers it
// with TestWindow's procedure, so these pop-ups record their messages for Count and Of just as
// TestWindow's own classes do.
const wchar_t* const kPopupClass = L"TestPopup";  // registered with CS_DROPSHADOW

// Each test gets a fresh Xvfb server and DISPLAY pointing at it. The program's windows go through
// an X11 backend, while probe_, a second Xlib connection, watches and drives the server as another
// client would. The two connections are not ordered against each other, so checks poll with
// PumpUntil or XSync rather than expecting a result right away.
class X11Test : public ::testing::Test {
protected:
    // A GTEST_SKIP here skips the test body, but TearDown still runs; probe_ is then still null
    // and is left alone.
    void SetUp() override {
        server_ = std::make_unique<x11test::XvfbServer>();
        if (!server_->Running()) {
            GTEST_SKIP() << "Xvfb is not available";
        }
        // Set before the backend is opened, because X11Backend::Open takes no display name of its
        // own.
        environment_.Set("DISPLAY", server_->Display());
        // The classes must exist before any test creates a window; the pop-up class gets the same
        // procedure as TestWindow.
        TestWindow::RegisterClasses();
        WNDCLASSEXW wc{};
        wc.style = CS_DROPSHADOW;
        wc.lpfnWndProc = &TestWindow::Proc;
        wc.lpszClassName = kPopupClass;
        RegisterClassExW(&wc);
        // Default options. A test that calls UseX11 again replaces this backend, and x11_ then
        // points at the new one.
        UseX11({});
        // Opened after the backend, on the same display name, so it sees the server the program
        // uses.
        probe_ = XOpenDisplay(server_->Display().c_str());
        ASSERT_NE(probe_, nullptr);
        // Root coordinates are screen coordinates. The program's top-level windows are placed by
        // screen position here, so root pixels map straight onto their client pixels.
        root_ = DefaultRootWindow(probe_);
    }

    // Puts the headless backend back before the probe connection closes. probe_ is null when SetUp
    // stopped early, for example when Xvfb is missing.
    void TearDown() override {
        UseHeadlessBackend();
        if (probe_ != nullptr) {
            XCloseDisplay(probe_);
        }
    }

    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. x11_
    // stays usable only while this backend is the installed one.
    void UseX11(const X11Options& options) {
        std::unique_ptr<X11Backend> backend = X11Backend::Open(options);
        ASSERT_NE(backend, nullptr);
        x11_ = backend.get();
        ASSERT_TRUE(SetWindowBackend(std::move(backend)));
    }

    // --- the server as another client sees it ---
    uint32_t ScreenPixel(int x, int y) const {
        // Reads the root window, so the result is what is on screen, whichever window covers the
        // point. The mask keeps only the low 24 bits, so callers compare against 0xRRGGBB, for
        // example 0xFF0000 for red.
        XImage* image = XGetImage(probe_, root_, x, y, 1, 1, AllPlanes, ZPixmap);
        const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    // Zero-initialised, so a failed query gives zeros, such as map_state 0, which is not
    // IsViewable.
    XWindowAttributes Attributes(Window w) const {
        XWindowAttributes attributes{};
        XGetWindowAttributes(probe_, w, &attributes);
        return attributes;
    }
    bool Viewable(HWND hwnd) const {
        // IsViewable means the window and all its ancestors are mapped, which is the earliest
        // point at which pixels and input can reach it.
        return Attributes(x11_->NativeWindowOf(hwnd)).map_state == IsViewable;
    }
    // Whether the server lets the pointer reach the window anywhere. The program's requests
    // travel on its own connection, so the probe waits for the server to have applied them
    // before it sends input that depends on them.
    bool TakesPointer(HWND hwnd) const {
        // The input shape is the region where the pointer reaches the window. No rectangles means
        // it is empty and clicks go to whatever lies below, as in the click-through test.
        int count = 0;
        int ordering = 0;
        XRectangle* rects =
            XShapeGetRectangles(probe_, x11_->NativeWindowOf(hwnd), ShapeInput, &count, &ordering);
        XFree(rects);
        return count > 0;
    }
    // The window's parent on the server; 0 until the server knows the window.
    Window ParentOnServer(Window w) const {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        // XQueryTree fails while the server does not yet know the window, which happens when the
        // backend's request is still on its own connection; 0 then tells the caller to poll again.
        if (XQueryTree(probe_, w, &root, &parent, &children, &count) == 0) {
            return 0;
        }
        XFree(children);
        return parent;
    }
    Window Focus() const {
        Window focus = 0;
        int revert = 0;
        // The server's focus window as any client sees it. The tests compare it with a window's X
        // id to know the window manager-less focus has arrived.
        XGetInputFocus(probe_, &focus, &revert);
        return focus;
    }
    // Atoms are shared across the whole server, so an atom interned here equals the one the
    // backend stored. With only_if_exists False, the atom is created if no one has made it yet.
    Atom Intern(const char* name) const { return XInternAtom(probe_, name, False); }
    // Reads at most 64 four-byte units, of any type. A missing property gives an empty vector,
    // which the tests use to expect absence, as for WM_TRANSIENT_FOR on unowned windows.
    std::vector<unsigned long> Property(Window w, const char* name) const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long rest = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(probe_, w, Intern(name), 0, 64, False, AnyPropertyType, &type,
                               &format, &count, &rest, &data) == Success &&
            data != nullptr) {
            // Xlib hands 32-bit properties back as an array of long, even on 64-bit systems.
            if (format == 32) {
                auto* items = reinterpret_cast<unsigned long*>(data);
                for (unsigned long i = 0; i < count; ++i) {
                    values.push_back(items[i] & 0xFFFFFFFFUL);  // Xlib sign-extends them
                }
            } else {
                // Every item of an 8-bit property becomes one element, so text is read back byte
                // by byte.
                values.assign(data, data + count);  // bytes of a text property
            }
            XFree(data);
        }
        return values;
    }
    // Keeps embedded NUL bytes, so WM_CLASS, with its two NUL-terminated strings, compares with a
    // literal of explicit length.
    std::string Text(Window w, const char* name) const {
        std::string text;
        for (unsigned long c : Property(w, name)) {
            text.push_back(static_cast<char>(c));
        }
        return text;
    }

    // Requests that clients send to the root window (for a window manager) reach the probe.
    void WatchRequests() const {
        // Clients send window-manager requests to the root window with SubstructureNotifyMask
        // among the masks, so selecting it lets the probe receive them. XSync makes the selection
        // take effect before the backend can send anything.
        XSelectInput(probe_, root_, SubstructureNotifyMask);
        XSync(probe_, False);
    }
    bool AwaitRequest(const char* type, XClientMessageEvent* out) const {
        const Atom wanted = Intern(type);
        // Events read here that are not the wanted request are dropped, so they cannot be read
        // again later; only the first matching request is returned.
        return PumpUntil([&] {
            while (XPending(probe_) > 0) {
                XEvent event;
                XNextEvent(probe_, &event);
                if (event.type == ClientMessage && event.xclient.message_type == wanted) {
                    *out = event.xclient;
                    return true;
                }
            }
            return false;
        });
    }
    // What a window manager does to say a window's state changed (ICCCM WM_STATE).
    void SetWmState(Window w, long state) const {
        // ICCCM WM_STATE holds two 32-bit values: the state and an icon window, 0 here. The
        // property's type is the WM_STATE atom itself.
        const long values[] = {state, 0};
        const Atom wmState = Intern("WM_STATE");
        XChangeProperty(probe_, w, wmState, wmState, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values), 2);
        XFlush(probe_);
    }
    void SendDeleteWindow(Window w) const {
        // This is the message a window manager sends when the user closes a window from its frame
        // or menu. With an empty event mask, the event goes to the client that created the window,
        // which is the program.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = Intern("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(Intern("WM_DELETE_WINDOW"));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(probe_, w, False, NoEventMask, &event);
        XFlush(probe_);
    }

    // --- input through XTest ---
    void MoveTo(int x, int y) const {
        // A screen of -1 means the current screen. The coordinates are absolute root coordinates;
        // the flush makes the motion reach the server now instead of waiting on the next request.
        XTestFakeMotionEvent(probe_, -1, x, y, CurrentTime);
        XFlush(probe_);
    }
    void Button(unsigned button, bool down) const {
        XTestFakeButtonEvent(probe_, button, down ? True : False, CurrentTime);
        XFlush(probe_);
    }
    // Moving first makes the press land at the point. X buttons 4 and 5 are the wheel, which the
    // pointer test expects to see as WM_MOUSEWHEEL.
    void Click(int x, int y, unsigned button = Button1) const {
        MoveTo(x, y);
        Button(button, true);
        Button(button, false);
    }
    void Key(KeySym sym, bool down) const {
        // The keycode comes from the server's current mapping, so a keysym without a keycode there
        // cannot be typed this way.
        XTestFakeKeyEvent(probe_, XKeysymToKeycode(probe_, sym), down ? True : False, CurrentTime);
        XFlush(probe_);
    }
    void Tap(KeySym sym) const {
        // Press and release with nothing in between; a modifier has to be held around it with Key.
        Key(sym, true);
        Key(sym, false);
    }

    // Created in SetUp rather than at construction, so a missing Xvfb can skip the test.
    std::unique_ptr<x11test::XvfbServer> server_;
    ScopedEnvironment environment_;
    // Not owned: the installed window backend owns it.
    X11Backend* x11_ = nullptr;
    // The probe's own connection, used for every check and every faked input.
    Display* probe_ = nullptr;
    Window root_ = 0;
};

// A buffer of one colour (premultiplied ARGB) the size of a window.
struct Buffer {
    // Stride is width × 4 bytes, one 32-bit pixel per column. The product is taken in size_t so
    // the pixel count does not overflow int. view points into pixels, so the Buffer must outlive
    // every use of view.
    Buffer(int width, int height, uint32_t color)
        : pixels(static_cast<size_t>(width) * height, color),
          view{nullptr, width, height, width * 4} {
        view.pixels = pixels.data();
    }
    // Rows top through bottom − 1, each Width() pixels from left. For example, CRect(0, 40, 80,
    // 80) on an 80 × 80 buffer fills rows 40 to 79 entirely, which is the lower half.
    void Fill(const CRect& area, uint32_t color) {
        for (int y = area.top; y < area.bottom; ++y) {
            std::fill_n(pixels.data() + static_cast<size_t>(y) * view.width + area.left,
                        area.Width(), color);
        }
    }
    std::vector<uint32_t> pixels;
    PixelView view;
};

// A press anywhere drags the window, as the toolkit's windows do by their free space.
std::optional<LRESULT> DragByAnyPoint(HWND hwnd, UINT message, WPARAM, LPARAM) {
    // The press is answered as a caption press sent to the same window. It returns 0 for that
    // press and nullopt for every other message.
    if (message == WM_LBUTTONDOWN) {
        SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return 0;
    }
    return std::nullopt;
}

// 200 × 150 at screen (100, 100); the windows have no decorations, so screen (150, 150) is client
// (50, 50). The title mixes a Latin-1 letter and a character outside Latin-1, to check both name
// properties.
WindowSpec MainSpec() {
    WindowSpec spec;
    spec.rect = CRect(100, 100, 300, 250);
    spec.title = L"Main \u00e9\u4e2d";
    return spec;
}

// Each pass installs a new backend, and main is destroyed at the end of the pass, so the second
// pass starts without windows.
TEST_F(X11Test, PresentsOpaqueWindowsOnlyInTheirUpdateRectangle) {
    for (const bool shm : {true, false}) {
        SCOPED_TRACE(shm ? "shared memory" : "XPutImage");
        // The first option chooses shared memory, as UsesShm confirms; the second is the
        // ARGB-visual option of the layered test.
        UseX11(X11Options{shm, true});
        EXPECT_EQ(x11_->UsesShm(), shm);
        TestWindow main(MainSpec());
        const Window xid = x11_->NativeWindowOf(main);
        ASSERT_NE(xid, 0u);
        ASSERT_TRUE(PumpUntil([&] { return Viewable(main); }));

        // Known to the window manager, without decorations, found by class and title.
        EXPECT_FALSE(Attributes(xid).override_redirect);
        // Instance and class are both "TestWindow", each followed by a NUL: 11 + 11 = 22 bytes.
        EXPECT_EQ(Text(xid, "WM_CLASS"), std::string("TestWindow\0TestWindow\0", 22));
        EXPECT_EQ(Text(xid, "_NET_WM_NAME"), "Main \xc3\xa9\xe4\xb8\xad");
        // The Latin-1 name keeps é as one byte and replaces the character it cannot hold with '?'.
        EXPECT_EQ(Text(xid, "WM_NAME"), "Main \xe9?");
        // In Motif hints, flags 2 says the decorations field is set, and decorations 0 asks for
        // none.
        EXPECT_EQ(Property(xid, "_MOTIF_WM_HINTS"), (std::vector<unsigned long>{2, 0, 0, 0, 0}));
        EXPECT_EQ(Property(xid, "_NET_WM_WINDOW_TYPE"),
                  std::vector<unsigned long>{Intern("_NET_WM_WINDOW_TYPE_NORMAL")});
        // Other programs' dialogs name it as their parent by its id.
        char identifier[32];
        std::snprintf(identifier, sizeof identifier, "x11:%lx", xid);
        // The identifier is "x11:" followed by the window id in lowercase hexadecimal.
        EXPECT_EQ(WideToUtf8(x11_->ParentWindowIdentifier(main)), identifier);

        Buffer red(200, 150, 0xFFFF0000);
        // A full-window update rectangle, so the whole client area turns red.
        ASSERT_TRUE(PresentWindow(main, red.view, CRect(0, 0, 200, 150)));
        EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(150, 150) == 0xFF0000; }));

        // A new buffer, of which only the update rectangle is shown; its alpha means nothing.
        Buffer blue(200, 150, 0x000000FF);
        // Only client pixels 10 to 29 are redrawn. Screen (115, 115) is client (15, 15), which
        // turns blue. Screen (131, 115) is client (31, 15), just outside the right edge, which is
        // exclusive, so it keeps the red of the previous buffer.
        ASSERT_TRUE(PresentWindow(main, blue.view, CRect(10, 10, 30, 30)));
        EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(115, 115) == 0x0000FF; }));
        EXPECT_EQ(ScreenPixel(150, 150), 0xFF0000u);
        EXPECT_EQ(ScreenPixel(131, 115), 0xFF0000u);

        // Covered and uncovered again, the window shows what it was given.
        Window cover = XCreateSimpleWindow(probe_, root_, 90, 90, 100, 100, 0, 0, 0x00FF00);
        XSetWindowAttributes over{};
        over.override_redirect = True;
        XChangeWindowAttributes(probe_, cover, CWOverrideRedirect, &over);
        XMapRaised(probe_, cover);
        XSync(probe_, False);
        EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(115, 115) == 0x00FF00; }));
        XDestroyWindow(probe_, cover);
        XSync(probe_, False);
        // The uncovered area must be drawn again from what the program presented last, both the
        // blue square and the red around it.
        EXPECT_TRUE(PumpUntil([&] {
            return ScreenPixel(115, 115) == 0x0000FF && ScreenPixel(150, 150) == 0xFF0000;
        }));
    }
}

TEST_F(X11Test, LayeredPopupsAreOverrideRedirectWithPerPixelAlpha) {
    for (const bool argb : {true, false}) {
        SCOPED_TRACE(argb ? "ARGB visual" : "opaque fallback");
        // With argb false the backend has no 32-bit visual, and layered pop-ups stay at depth 24.
        UseX11(X11Options{true, argb});
        ASSERT_EQ(x11_->HasArgbVisual(), argb);
        TestWindow main(MainSpec());
        WindowSpec spec;
        spec.className = kPopupClass;
        spec.rect = CRect(400, 120, 480, 200);
        spec.exStyle = WS_EX_TOOLWINDOW;
        spec.parent = main;
        TestWindow popup(spec);
        // Made layered after creation, as pop-ups do while they set themselves up: with the
        // 32-bit visual, that takes a new X window.
        const Window opaque = x11_->NativeWindowOf(popup);
        SetWindowLongW(popup, GWL_EXSTYLE, WS_EX_TOOLWINDOW | WS_EX_LAYERED);
        const Window layered = x11_->NativeWindowOf(popup);
        // Only the ARGB case replaces the X window, so NativeWindowOf must be asked again after
        // the style change.
        EXPECT_EQ(layered != opaque, argb);
        ASSERT_TRUE(PumpUntil([&] { return Viewable(popup); }));

        // Override-redirect keeps any window manager from placing or framing the pop-up; depth 32
        // is where the alpha channel lives.
        EXPECT_TRUE(Attributes(layered).override_redirect);
        EXPECT_EQ(Attributes(layered).depth, argb ? 32 : 24);
        EXPECT_EQ(Property(layered, "WM_TRANSIENT_FOR"),
                  std::vector<unsigned long>{x11_->NativeWindowOf(main)});
        EXPECT_EQ(Property(layered, "_NET_WM_WINDOW_TYPE"),
                  std::vector<unsigned long>{Intern("_NET_WM_WINDOW_TYPE_POPUP_MENU")});

        // Opaque green above, half-transparent white below.
        Buffer pixels(80, 80, 0xFF00FF00);
        // Premultiplied white at alpha 0x80 has each colour byte 0x80. With no compositing
        // manager, the screen shows those bytes as they are: 0x808080.
        pixels.Fill(CRect(0, 40, 80, 80), 0x80808080);
        ASSERT_TRUE(UpdateLayeredWindow(popup, pixels.view));
        EXPECT_TRUE(PumpUntil([&] {
            return ScreenPixel(420, 130) == 0x00FF00 && ScreenPixel(420, 180) == 0x808080;
        }));
        // The server holds the alpha channel for a compositing manager to blend with.
        XImage* image = XGetImage(probe_, layered, 20, 60, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(XGetPixel(image, 0, 0)), argb ? 0x80808080u : 0x808080u);
        XDestroyImage(image);

        // A constant alpha scales every pixel, alpha included.
        SetLayeredWindowAttributes(popup, 0, 128, LWA_ALPHA);
        if (argb) {
            EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(420, 130) == 0x008000; }));
        } else {
            EXPECT_TRUE(PumpUntil([&] {
                return Property(layered, "_NET_WM_WINDOW_OPACITY") ==
                       std::vector<unsigned long>{128 * 0x01010101UL};
            }));
        }
    }
}

TEST_F(X11Test, PointerAndKeysReachTheWindowAsMessages) {
    TestWindow main(MainSpec());
    const Window xid = x11_->NativeWindowOf(main);
    // Input is faked only once the window is viewable and has the server's focus, so keys cannot
    // go elsewhere.
    ASSERT_TRUE(PumpUntil([&] { return Viewable(main) && Focus() == xid; }));

    MoveTo(150, 160);
    ASSERT_TRUE(PumpUntil([&] { return main.Count(WM_MOUSEMOVE) > 0; }));
    // Screen (150, 160) minus the window origin (100, 100) gives client (50, 60).
    EXPECT_EQ(wintest::ClientPoint(main.Of(WM_MOUSEMOVE).back().lParam), CPoint(50, 60));
    Click(150, 160);
    Click(150, 160);  // within the double-click time and place
    Click(150, 160, Button3);
    Click(150, 160, 4);
    Click(150, 160, 5);
    ASSERT_TRUE(PumpUntil([&] { return main.Count(WM_MOUSEWHEEL) == 2; }));
    // The range covers the left, right and middle button messages but not WM_MOUSEWHEEL, so the
    // wheel clicks add nothing. The second left press arrives as WM_LBUTTONDBLCLK instead of a
    // down.
    EXPECT_EQ(main.Messages(WM_LBUTTONDOWN, WM_MBUTTONDBLCLK),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                 WM_RBUTTONDOWN, WM_RBUTTONUP}));
    EXPECT_EQ(wintest::ClientPoint(main.Of(WM_LBUTTONDOWN)[0].lParam), CPoint(50, 60));
    const auto wheels = main.Of(WM_MOUSEWHEEL);
    // The high word of wParam holds a signed delta: +120 for button 4 and −120 for button 5.
    EXPECT_EQ(static_cast<short>(HIWORD(wheels[0].wParam)), 120);
    EXPECT_EQ(static_cast<short>(HIWORD(wheels[1].wParam)), -120);

    // One key: keysym, whether Shift is held, the expected virtual key and character, and whether
    // bit 24 of lParam marks it as an extended key.
    struct KeyCase {
        KeySym sym;
        bool shift;
        UINT vk;
        wchar_t character;  // 0: no WM_CHAR
        bool extended;
    };
    const KeyCase cases[] = {
        {XK_a, false, 'A', L'a', false},
        {XK_b, true, 'B', L'B', false},
        {XK_1, true, '1', L'!', false},
        {XK_F5, false, VK_F5, 0, false},
        {XK_Left, false, VK_LEFT, 0, true},
        {XK_Return, false, VK_RETURN, L'\r', false},
        {XK_Escape, false, VK_ESCAPE, 0x1B, false},
        {XK_space, false, VK_SPACE, L' ', false},
        {XK_Delete, false, VK_DELETE, 0, true},
        {XK_KP_Add, false, VK_ADD, L'+', false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(XKeysymToString(c.sym));
        // Messages from the previous key are cleared, so each case counts only its own.
        main.Clear();
        if (c.shift) {
            Key(XK_Shift_L, true);
        }
        Tap(c.sym);
        if (c.shift) {
            Key(XK_Shift_L, false);
        }
        // Shift adds its own key-up, so a shifted key is complete after two WM_KEYUPs. Shift also
        // goes down first, which is why the tapped key is the last WM_KEYDOWN.
        ASSERT_TRUE(PumpUntil([&] { return main.Count(WM_KEYUP) == (c.shift ? 2 : 1); }));
        std::vector<UINT> downs;
        for (const auto& r : main.Of(WM_KEYDOWN)) {
            downs.push_back(static_cast<UINT>(r.wParam));
        }
        EXPECT_EQ(downs.back(), c.vk);
        // Bit 24 of the key message's lParam is the extended-key flag, set here for arrows and
        // Delete.
        EXPECT_EQ((main.Of(WM_KEYDOWN).back().lParam >> 24) & 1, c.extended ? 1 : 0);
        const auto chars = main.Of(WM_CHAR);
        ASSERT_EQ(chars.size(), c.character != 0 ? 1u : 0u);
        if (c.character != 0) {
            EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>(c.character));
        }
    }
}

TEST_F(X11Test, ActivePopupTakesKeysAndLosesActivationToAClickElsewhere) {
    TestWindow main(MainSpec());
    const Window mainXid = x11_->NativeWindowOf(main);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(main) && Focus() == mainXid; }));

    struct ClickCase {
        CPoint point;
        bool onOwner;
    };
    // A click on the empty desktop at (900, 600), and one on the owner's client area at (150,
    // 150); a new pop-up is made for each.
    for (const ClickCase& c : {ClickCase{{900, 600}, false}, ClickCase{{150, 150}, true}}) {
        SCOPED_TRACE(c.onOwner ? "click on the owner" : "click on the desktop");
        WindowSpec spec;
        spec.className = kPopupClass;
        spec.rect = CRect(400, 100, 500, 200);
        spec.exStyle = WS_EX_TOOLWINDOW;
        spec.parent = main;
        TestWindow popup(spec);
        // Activation is set as the window is created, before the server has mapped anything.
        ASSERT_EQ(GetActiveWindow(), popup.hwnd());
        ASSERT_TRUE(PumpUntil([&] { return Viewable(popup); }));

        // The owner keeps the server's focus; its keys go to the active pop-up.
        main.Clear();
        // The server delivers the key to the owner's X window; the backend must route it to the
        // active pop-up instead.
        Tap(XK_x);
        ASSERT_TRUE(PumpUntil([&] { return popup.Count(WM_KEYUP) == 1; }));
        EXPECT_EQ(popup.Of(WM_KEYDOWN).at(0).wParam, WPARAM{'X'});
        EXPECT_EQ(popup.Of(WM_CHAR).at(0).wParam, WPARAM{'x'});
        EXPECT_EQ(main.Count(WM_KEYDOWN), 0);

        Click(c.point.x, c.point.y);
        // One WM_NCACTIVATE at activation and one at the click, and the last one has wParam FALSE.
        ASSERT_TRUE(PumpUntil([&] { return popup.Count(WM_NCACTIVATE) == 2; }));
        EXPECT_EQ(popup.Of(WM_NCACTIVATE).back().wParam, WPARAM{FALSE});
        EXPECT_EQ(LOWORD(popup.Of(WM_ACTIVATE).back().wParam), WA_INACTIVE);
        // A click on the owner activates it; on the desktop, none of the program's windows stays
        // active.
        EXPECT_EQ(GetActiveWindow(), c.onOwner ? main.hwnd() : nullptr);
        // The pop-up let the pointer go with its activation.
        EXPECT_TRUE(PumpUntil([&] {
            // The probe can grab the pointer only if no other client holds a grab. It is retried
            // until the pop-up's release reaches the server, and released at once each time.
            const int status = XGrabPointer(probe_, root_, False, ButtonPressMask, GrabModeAsync,
                                            GrabModeAsync, None, None, CurrentTime);
            XUngrabPointer(probe_, CurrentTime);
            return status == GrabSuccess;
        }));
    }
}

TEST_F(X11Test, MenusCloseOnAClickElsewhereThatStillReachesTheWindowClicked) {
    TestWindow main(MainSpec());
    WindowSpec spec;
    spec.rect = CRect(600, 100, 800, 250);
    TestWindow other(spec);
    // Another program's window, which hears of its clicks itself.
    const Window foreign = XCreateSimpleWindow(probe_, root_, 900, 400, 200, 150, 0, 0, 0);
    XSelectInput(probe_, foreign, ButtonPressMask | ButtonReleaseMask);
    XMapWindow(probe_, foreign);
    XSync(probe_, False);
    // The first menu opens while the server's focus is still on its way to the window made
    // last: what it reports meanwhile must not take the menu's activation away.
    ASSERT_TRUE(PumpUntil([&] { return Viewable(main) && Viewable(other); }));
    int foreignPresses = 0;
    int foreignReleases = 0;
    // Counts presses and releases on the foreign window. Every other event on the probe's queue is
    // read and dropped.
    const auto readForeign = [&] {
        while (XPending(probe_) > 0) {
            XEvent event;
            XNextEvent(probe_, &event);
            if (event.xany.window == foreign) {
                foreignPresses += event.type == ButtonPress;
                foreignReleases += event.type == ButtonRelease;
            }
        }
    };
    // The handle is returned instead of the object, because the object is gone once the window
    // closes; the checks use IsWindow. Rows report 606 and 607 to main as lParam of WM_USER + 100.
    const auto openMenu = [&](CPoint at) {
        SCOPED_TRACE(testing::Message() << "menu at " << at.x << "," << at.y);
        auto* menu = new LumoUI::MenuWnd(nullptr);  // it deletes itself with its window
        menu->Create(main, at, WM_USER + 100, L"", 30, 200, LumoUI::BackModeFrame);
        menu->AddMenu(L"Copy", 606, L"", 0, -1);
        menu->AddMenu(L"Paste", 607, L"", 0, -1);
        menu->ShowWindow(SW_SHOWNORMAL);
        const HWND hwnd = menu->GetSafeHwnd();
        EXPECT_TRUE(PumpUntil([&] { return Viewable(hwnd); }));
        EXPECT_EQ(GetActiveWindow(), hwnd);
        return hwnd;
    };

    HWND menu = openMenu({400, 300});
    // (700, 170) lies on other, which spans 600 to 799 by 100 to 249. The click must close the
    // menu and still reach other as a press and a release.
    Click(700, 170);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(menu) && other.Count(WM_LBUTTONUP) == 1; }));
    EXPECT_EQ(other.Count(WM_LBUTTONDOWN), 1);

    menu = openMenu({400, 300});
    // (1000, 450) lies on the foreign window. The click must close the menu, and the other program
    // must still get both the press and the release.
    Click(1000, 450);
    EXPECT_TRUE(PumpUntil([&] {
        readForeign();
        return !IsWindow(menu) && foreignPresses == 1 && foreignReleases == 1;
    }));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // Nothing of ours holds the pointer any more.
    EXPECT_TRUE(PumpUntil([&] {
        const int status = XGrabPointer(probe_, root_, False, ButtonPressMask, GrabModeAsync,
                                        GrabModeAsync, None, None, CurrentTime);
        XUngrabPointer(probe_, CurrentTime);
        return status == GrabSuccess;
    }));

    // After the click elsewhere nothing of the program is active, so main is activated first, to
    // see that the Escape meant for the menu does not reach it.
    SetActiveWindow(main);
    menu = openMenu({400, 300});
    main.Clear();
    Tap(XK_Escape);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(menu); }));
    EXPECT_EQ(main.Count(WM_KEYDOWN), 0);

    // A row chosen with the pointer: the owner gets the menu's message with the row.
    menu = openMenu({400, 300});
    // The y value falls on the second row, Paste, as the expected lParam 607 shows.
    Click(450, 300 + 6 + 35 + 17);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(menu) && main.Count(WM_USER + 100) == 1; }));
    EXPECT_EQ(main.Of(WM_USER + 100).at(0).lParam, 607);

    // By the corner of the 1280 x 720 screen the menu opens up and to the left of the point.
    menu = openMenu({1250, 700});
    const XWindowAttributes placed = Attributes(x11_->NativeWindowOf(menu));
    // The menu, 200 × 82, ends at the point instead of starting there: 1250 − 200 = 1050 and 700 −
    // 82 = 618.
    EXPECT_EQ(CRect(placed.x, placed.y, placed.x + placed.width, placed.y + placed.height),
              CRect(1050, 618, 1250, 700));
    // The last menu is closed here; the probe's foreign window is destroyed by the probe.
    DestroyWindow(menu);
    XDestroyWindow(probe_, foreign);
}

// No client on this server advertises a window manager, so the backend has to move the window
// itself while the button is held.
TEST_F(X11Test, CaptionDragMovesTheWindowWhereNoWindowManagerRuns) {
    TestWindow main(MainSpec(), DragByAnyPoint);
    const Window xid = x11_->NativeWindowOf(main);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(main); }));
    MoveTo(150, 150);
    Button(Button1, true);
    // The press must have become a caption press before the pointer moves.
    ASSERT_TRUE(PumpUntil([&] { return main.Count(WM_NCLBUTTONDOWN) == 1; }));
    MoveTo(190, 180);
    // The pointer moved by (+40, +30), so the window goes from (100, 100) to (140, 130), both in
    // the program's rectangle and on the server.
    EXPECT_TRUE(PumpUntil([&] {
        RECT r;
        GetWindowRect(main, &r);
        const XWindowAttributes a = Attributes(xid);
        return r.left == 140 && r.top == 130 && a.x == 140 && a.y == 130;
    }));
    Button(Button1, false);
}

TEST_F(X11Test, WindowManagerIsAskedToMoveActivateAndMinimise) {
    // A stand-in window manager: it declares the EWMH requests and watches for them.
    const Window check = XCreateSimpleWindow(probe_, root_, 0, 0, 1, 1, 0, 0, 0);
    const long checkValue = static_cast<long>(check);
    for (Window w : {root_, check}) {
        XChangeProperty(probe_, w, Intern("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&checkValue), 1);
    }
    const long supported[] = {static_cast<long>(Intern("_NET_WM_MOVERESIZE")),
                              static_cast<long>(Intern("_NET_ACTIVE_WINDOW")),
                              static_cast<long>(Intern("_NET_WM_STATE"))};
    XChangeProperty(probe_, root_, Intern("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported), 3);
    // Set before the window exists, because the activation request is sent as the window is shown.
    WatchRequests();

    TestWindow main(MainSpec(), DragByAnyPoint);
    const Window xid = x11_->NativeWindowOf(main);
    XClientMessageEvent request{};
    ASSERT_TRUE(AwaitRequest("_NET_ACTIVE_WINDOW", &request));
    EXPECT_EQ(request.window, xid);
    // In EWMH requests, a source indication of 1 means a request from a normal application.
    EXPECT_EQ(request.data.l[0], 1);  // from an application
    ASSERT_TRUE(PumpUntil([&] { return Viewable(main); }));

    // A click on free space moves nothing: the window manager is asked only once the pointer
    // moves with the button held (one that heard of the click after it ended would make the
    // window follow the pointer).
    MoveTo(150, 150);
    Button(Button1, true);
    ASSERT_TRUE(PumpUntil([&] { return main.Count(WM_NCLBUTTONDOWN) == 1; }));
    Button(Button1, false);
    // (Far enough from the first press not to make a double click.)
    MoveTo(160, 160);
    // The second press has to come after the program saw the first release; otherwise the program
    // would still think the button is down.
    ASSERT_TRUE(PumpUntil([] { return GetAsyncKeyState(VK_LBUTTON) == 0; }));
    Button(Button1, true);
    ASSERT_TRUE(PumpUntil([&] { return main.Count(WM_NCLBUTTONDOWN) == 2; }));
    MoveTo(150, 150);
    // Sent on the motion, not on the press.
    ASSERT_TRUE(AwaitRequest("_NET_WM_MOVERESIZE", &request));
    EXPECT_EQ(request.window, xid);
    // 160, 160 is the root point of the press, 8 is the EWMH move action, 1 the button, and 1 the
    // application source.
    EXPECT_EQ((std::vector<long>{request.data.l, request.data.l + 5}),
              (std::vector<long>{160, 160, 8, 1, 1}));  // where pressed, move, left button
    // The window manager moves the window and says where it put it.
    XMoveWindow(probe_, xid, 500, 300);
    XEvent moved{};
    moved.xconfigure.type = ConfigureNotify;
    moved.xconfigure.event = xid;
    moved.xconfigure.window = xid;
    moved.xconfigure.x = 500;
    moved.xconfigure.y = 300;
    moved.xconfigure.width = 200;
    moved.xconfigure.height = 150;
    XSendEvent(probe_, xid, False, StructureNotifyMask, &moved);
    XFlush(probe_);
    EXPECT_TRUE(PumpUntil([&] {
        RECT r;
        GetWindowRect(main, &r);
        return CRect(r) == CRect(500, 300, 700, 450);
    }));
    // The window manager keeps the release; the pointer back over the window tells of it.
    Button(Button1, false);
    MoveTo(550, 350);
    EXPECT_TRUE(PumpUntil([] { return GetAsyncKeyState(VK_LBUTTON) == 0; }));

    ShowWindow(main, SW_MINIMIZE);
    // ICCCM minimising: a WM_CHANGE_STATE request for IconicState sent to the root.
    ASSERT_TRUE(AwaitRequest("WM_CHANGE_STATE", &request));
    EXPECT_EQ(request.window, xid);
    EXPECT_EQ(request.data.l[0], IconicState);
    // The window manager confirms with WM_STATE. Setting NormalState afterwards is how restoring
    // appears, and the program must leave the iconic state.
    SetWmState(xid, IconicState);
    // Restored from the taskbar, and closed from the window manager's menu.
    SetWmState(xid, NormalState);
    EXPECT_TRUE(PumpUntil([&] { return !IsIconic(main); }));
    // Closing from the window manager's menu must reach the window as WM_CLOSE.
    SendDeleteWindow(xid);
    EXPECT_TRUE(PumpUntil([&] { return main.Count(WM_CLOSE) == 1; }));
}

TEST_F(X11Test, IdleProcessSleeps) {
    TestWindow main(MainSpec());
    const Window xid = x11_->NativeWindowOf(main);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(main) && Focus() == xid; }));
    // Settled once the event reader stayed asleep for a while.
    uint64_t before = x11_->EventLoopWakeups();
    // Up to 50 rounds of 100 ms. It stops at the first round in which the wakeup counter did not
    // move; before then holds the settled count.
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PumpUntil([] { return true; });
        const uint64_t now = x11_->EventLoopWakeups();
        if (now == before) {
            break;
        }
        before = now;
    }
    // A second in GetMessageW with a window shown and no timers.
    const DWORD self = GetCurrentThreadId();
    // GetMessageW returns 0 on WM_QUIT, which ends the loop after about one second; without this
    // thread it would block for good.
    std::thread quitter([self] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        PostThreadMessageW(self, WM_QUIT, 0, 0);
    });
    int messages = 0;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ++messages;
        DispatchMessageW(&msg);
    }
    quitter.join();
    EXPECT_EQ(messages, 0);
    // One wakeup is allowed for the posted WM_QUIT itself; no other message may arrive.
    EXPECT_LE(x11_->EventLoopWakeups() - before, 1u);
}

TEST_F(X11Test, HintsTellTheWindowManagerWhatEachWindowIs) {
    TestWindow owner(MainSpec());
    struct HintCase {
        const char* name;
        DWORD exStyle;
        bool owned;
        const char* type;
        std::vector<const char*> states;
        bool takesFocus;
    };
    // One window per case: its window type, its _NET_WM_STATE list (empty meaning no property),
    // whether it names the owner as transient, and whether its WM hints let it take the focus.
    const HintCase cases[] = {
        {"plain", 0, false, "_NET_WM_WINDOW_TYPE_NORMAL", {}, true},
        {"topmost",
         WS_EX_TOPMOST,
         false,
         "_NET_WM_WINDOW_TYPE_NORMAL",
         {"_NET_WM_STATE_ABOVE"},
         true},
        {"owned", 0, true, "_NET_WM_WINDOW_TYPE_DIALOG", {}, true},
        {"tool window",
         WS_EX_TOOLWINDOW,
         true,
         "_NET_WM_WINDOW_TYPE_UTILITY",
         {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"},
         true},
        {"no activation", WS_EX_NOACTIVATE, false, "_NET_WM_WINDOW_TYPE_NORMAL", {}, false},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        WindowSpec spec;
        spec.exStyle = c.exStyle;
        spec.parent = c.owned ? owner.hwnd() : nullptr;
        // Created before the checks and destroyed at the end of each pass, so the next case starts
        // with only the owner.
        TestWindow w(spec);
        const Window xid = x11_->NativeWindowOf(w);
        EXPECT_FALSE(Attributes(xid).override_redirect);
        EXPECT_EQ(Property(xid, "_NET_WM_WINDOW_TYPE"), std::vector<unsigned long>{Intern(c.type)});
        std::vector<unsigned long> states;
        for (const char* state : c.states) {
            states.push_back(Intern(state));
        }
        EXPECT_EQ(Property(xid, "_NET_WM_STATE"), states);
        EXPECT_EQ(Property(xid, "WM_TRANSIENT_FOR"),
                  c.owned ? std::vector<unsigned long>{x11_->NativeWindowOf(owner)}
                          : std::vector<unsigned long>{});
        XWMHints* hints = XGetWMHints(probe_, xid);
        ASSERT_NE(hints, nullptr);
        // WS_EX_NOACTIVATE is expected to clear the input hint, so a window manager does not give
        // the window the focus.
        EXPECT_EQ(hints->input != False, c.takesFocus);
        XFree(hints);
    }

    // Made topmost while shown: the window manager is asked.
    WatchRequests();
    SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    XClientMessageEvent request{};
    ASSERT_TRUE(AwaitRequest("_NET_WM_STATE", &request));
    EXPECT_EQ(request.window, x11_->NativeWindowOf(owner));
    // In the request's first value, 0 removes, 1 adds and 2 toggles; the second names the state.
    EXPECT_EQ(request.data.l[0], 1);  // add
    EXPECT_EQ(static_cast<Atom>(request.data.l[1]), Intern("_NET_WM_STATE_ABOVE"));
}

TEST_F(X11Test, FocusFromElsewhereMovesTheActivation) {
    TestWindow main(MainSpec());
    const Window xid = x11_->NativeWindowOf(main);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(main) && Focus() == xid; }));

    // Another program takes the focus, then gives it back.
    const Window other = XCreateSimpleWindow(probe_, root_, 700, 400, 100, 100, 0, 0, 0);
    XMapWindow(probe_, other);
    XSync(probe_, False);
    // Focus moved by another client must deactivate the program's window: GetActiveWindow becomes
    // null and main gets WA_INACTIVE.
    XSetInputFocus(probe_, other, RevertToParent, CurrentTime);
    XFlush(probe_);
    ASSERT_TRUE(PumpUntil([] { return GetActiveWindow() == nullptr; }));
    EXPECT_EQ(LOWORD(main.Of(WM_ACTIVATE).back().wParam), WA_INACTIVE);
    // Giving the focus back to the X window makes main active again.
    XSetInputFocus(probe_, xid, RevertToParent, CurrentTime);
    XFlush(probe_);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == main.hwnd(); }));

    // With the focus elsewhere, an active pop-up takes the keyboard itself.
    XSetInputFocus(probe_, other, RevertToParent, CurrentTime);
    XFlush(probe_);
    ASSERT_TRUE(PumpUntil([] { return GetActiveWindow() == nullptr; }));
    WindowSpec spec;
    spec.className = kPopupClass;
    spec.rect = CRect(400, 100, 500, 200);
    // Unowned, created while the server's focus is on the probe's window. It still becomes active,
    // and the typed key must reach it rather than main.
    TestWindow popup(spec);
    ASSERT_EQ(GetActiveWindow(), popup.hwnd());
    Tap(XK_y);
    EXPECT_TRUE(PumpUntil([&] { return popup.Count(WM_CHAR) == 1; }));
    EXPECT_EQ(main.Count(WM_CHAR), 0);
}

TEST_F(X11Test, ChildWindowsAreSubwindowsOfTheirParent) {
    TestWindow main(MainSpec());
    WindowSpec spec;
    spec.style = WS_CHILD | WS_VISIBLE;
    spec.rect = CRect(20, 30, 80, 70);
    spec.parent = main;
    // At (20, 30) inside main's client area, so on screen it spans 120 to 179 by 130 to 169.
    TestWindow child(spec);
    const Window xid = x11_->NativeWindowOf(child);
    // 0 until the server has the window, so the parent is compared only after this.
    ASSERT_TRUE(PumpUntil([&] { return ParentOnServer(xid) != 0; }));
    EXPECT_EQ(ParentOnServer(xid), x11_->NativeWindowOf(main));
    ASSERT_TRUE(PumpUntil([&] { return Viewable(child); }));

    Buffer yellow(60, 40, 0xFFFFFF00);
    ASSERT_TRUE(PresentWindow(child, yellow.view, CRect(0, 0, 60, 40)));
    // Screen (125, 135) is child pixel (5, 5).
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(125, 135) == 0xFFFF00; }));

    // The pointer over the child is the child's, in its own client pixels; leaving it ends
    // its tracking.
    MoveTo(130, 140);
    ASSERT_TRUE(PumpUntil([&] { return child.Count(WM_MOUSEMOVE) > 0; }));
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, child, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    Click(130, 140);
    ASSERT_TRUE(PumpUntil([&] { return child.Count(WM_LBUTTONUP) == 1; }));
    // Screen (130, 140) minus the child's screen origin (120, 130) gives (10, 10), in the child's
    // own pixels, and main gets no press.
    EXPECT_EQ(wintest::ClientPoint(child.Of(WM_LBUTTONDOWN).at(0).lParam), CPoint(10, 10));
    EXPECT_EQ(main.Count(WM_LBUTTONDOWN), 0);
    MoveTo(900, 600);
    // (900, 600) is outside both windows, so leaving the child sends exactly one WM_MOUSELEAVE.
    EXPECT_TRUE(PumpUntil([&] { return child.Count(WM_MOUSELEAVE) == 1; }));
}

TEST_F(X11Test, ClickThroughWindowsLetThePointerPass) {
    TestWindow main(MainSpec());
    WindowSpec spec;
    spec.className = kPopupClass;
    spec.rect = CRect(150, 120, 250, 200);
    spec.style = WS_POPUP;
    // WS_EX_TRANSPARENT is expected to leave the input shape empty, so the pointer passes through
    // to main below.
    spec.exStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE;
    spec.parent = main;
    TestWindow overlay(spec);
    ShowWindow(overlay, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(overlay) && Viewable(main); }));
    // The shape is changed on the backend's connection, so the click waits until the probe sees
    // the empty region.
    ASSERT_TRUE(PumpUntil([&] { return !TakesPointer(overlay); }));
    // (200, 150) lies in both the overlay (150 to 249 by 120 to 199) and main.
    Click(200, 150);
    ASSERT_TRUE(PumpUntil([&] { return main.Count(WM_LBUTTONUP) == 1; }));
    EXPECT_EQ(overlay.CountInput(), 0);
    // No longer transparent, the overlay takes the click.
    SetWindowLongW(overlay, GWL_EXSTYLE, WS_EX_LAYERED | WS_EX_NOACTIVATE);
    // Without WS_EX_TRANSPARENT the input region is filled again, and the same click now stops at
    // the overlay; main keeps its earlier single WM_LBUTTONUP.
    ASSERT_TRUE(PumpUntil([&] { return TakesPointer(overlay); }));
    Click(200, 150);
    EXPECT_TRUE(PumpUntil([&] { return overlay.Count(WM_LBUTTONUP) == 1; }));
    EXPECT_EQ(main.Count(WM_LBUTTONUP), 1);
}

}  // namespace
