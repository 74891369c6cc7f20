// Text entry on a private Xvfb server: the clipboard shared with another X client (xclip) in
// both directions, and composed characters typed with the dead keys of a French layout.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "lumoui/win/clipboard.h"
#include "support/temp_folder.h"
#include "win/window_test_support.h"

// Xlib's macros would break the test framework's headers: they come last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "lumoui/win/x11/x11_backend.h"
#include "x11/message_pump.h"
#include "x11/xvfb_server.h"

using namespace LumoUI;
using wintest::TestWindow;
using x11test::PumpUntil;

namespace {

struct ProcessResult {
    bool ran = false;
    int status = -1;
    std::string output;
};

// Runs a program with `input` on its standard input and gives what it wrote, ending it when
// it takes longer than `limit`.
ProcessResult RunProgram(const std::vector<std::string>& args, const std::string& input,
                         std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    ProcessResult result;
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    result.ran = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (result.ran) {
        (void)!write(in[1], input.data(), input.size());
    }
    close(in[1]);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd wait{out[0], POLLIN, 0};
    // A program that forks to keep serving (xclip -i) hands its output pipe on: stop reading
    // once the program itself has ended.
    while (result.ran) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 ||
            poll(&wait, 1, static_cast<int>(std::min<long>(left.count(), 50))) < 0) {
            break;
        }
        if (wait.revents != 0) {
            char buffer[4096];
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            result.output.append(buffer, static_cast<size_t>(got));
        } else if (waitpid(pid, &result.status, WNOHANG) == pid) {
            pid = -1;
            break;
        }
    }
    close(out[0]);
    if (pid > 0) {
        if (waitpid(pid, &result.status, WNOHANG) != pid) {
            kill(pid, SIGKILL);
            waitpid(pid, &result.status, 0);
        }
    }
    return result;
}

bool HaveProgram(const char* name) {
    return RunProgram({"sh", "-c", std::string("command -v ") + name}, "").status == 0;
}

class X11TextEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<x11test::XvfbServer>();
        if (!server_->Running()) {
            GTEST_SKIP() << "Xvfb is not available";
        }
        environment_.Set("DISPLAY", server_->Display());
        TestWindow::RegisterClasses();
    }

    void TearDown() override {
        main_.reset();
        UseHeadlessBackend();
        if (probe_ != nullptr) {
            XCloseDisplay(probe_);
        }
    }

    // A window with an edit field that has the focus, on the X server.
    void OpenField() {
        std::unique_ptr<X11Backend> backend = X11Backend::Open();
        ASSERT_NE(backend, nullptr);
        x11_ = backend.get();
        ASSERT_TRUE(SetWindowBackend(std::move(backend)));
        probe_ = XOpenDisplay(server_->Display().c_str());
        ASSERT_NE(probe_, nullptr);
        main_ = std::make_unique<TestWindow>(wintest::WindowSpec{.rect = {100, 100, 400, 200}});
        edit_ = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10,
                                280, 24, *main_, nullptr, nullptr, nullptr);
        ASSERT_NE(edit_, nullptr);
        SetFocus(edit_);
        const Window xid = x11_->NativeWindowOf(*main_);
        ASSERT_TRUE(PumpUntil([&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(probe_, &focus, &revert);
            return focus == xid;
        }));
    }

    void Key(KeySym sym, bool down) const {
        XTestFakeKeyEvent(probe_, XKeysymToKeycode(probe_, sym), down ? True : False, CurrentTime);
        XFlush(probe_);
    }
    void Tap(KeySym sym, KeySym modifier = NoSymbol) const {
        if (modifier != NoSymbol) {
            Key(modifier, true);
        }
        Key(sym, true);
        Key(sym, false);
        if (modifier != NoSymbol) {
            Key(modifier, false);
        }
    }

    CString FieldText() const {
        wchar_t buffer[256];
        const int length = GetWindowTextW(edit_, buffer, 256);
        return CString(buffer, static_cast<size_t>(length));
    }

    std::unique_ptr<x11test::XvfbServer> server_;
    ScopedEnvironment environment_;
    X11Backend* x11_ = nullptr;
    Display* probe_ = nullptr;
    std::unique_ptr<TestWindow> main_;
    HWND edit_ = nullptr;
};

TEST_F(X11TextEntryTest, CopiedTextReachesAnotherClientAndItsTextIsPasted) {
    if (!HaveProgram("xclip")) {
        GTEST_SKIP() << "xclip is not installed";
    }
    OpenField();
    SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"d\u00e9j\u00e0 vu \u4e2d"));
    SendMessageW(edit_, EM_SETSEL, 0, -1);
    Tap(XK_c, XK_Control_L);
    ASSERT_TRUE(PumpUntil([] { return GetClipboardOwner() != nullptr; }));
    // The other client asks us on the server's event thread while this one waits.
    const ProcessResult pasted = RunProgram({"xclip", "-o", "-selection", "clipboard"}, "");
    EXPECT_EQ(pasted.output, "d\xc3\xa9j\xc3\xa0 vu \xe4\xb8\xad");
    const ProcessResult targets =
        RunProgram({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}, "");
    EXPECT_NE(targets.output.find("UTF8_STRING"), std::string::npos);

    // The other way: xclip owns the clipboard, with a byte that is no UTF-8.
    ASSERT_TRUE(RunProgram({"xclip", "-i", "-selection", "clipboard", "-t", "UTF8_STRING"},
                           "from \xC3(xclip\n")
                    .ran);
    ASSERT_TRUE(PumpUntil([&] {
        return XGetSelectionOwner(probe_, XInternAtom(probe_, "CLIPBOARD", False)) !=
               x11_->NativeWindowOf(*main_);  // xclip's window, not ours
    }));
    SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"["));
    SendMessageW(edit_, EM_SETSEL, 1, 1);
    Tap(XK_v, XK_Control_L);
    ASSERT_TRUE(PumpUntil([&] { return FieldText().size() > 1; }));
    EXPECT_EQ(FieldText(), L"[from \uFFFD(xclip");  // the line break dropped
}

TEST_F(X11TextEntryTest, ReadingAClipboardWhoseOwnerDoesNotAnswerGivesUp) {
    OpenField();
    // A client that takes the selection and never answers.
    Display* silent = XOpenDisplay(server_->Display().c_str());
    ASSERT_NE(silent, nullptr);
    const Window w = XCreateSimpleWindow(silent, DefaultRootWindow(silent), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(silent, XInternAtom(silent, "CLIPBOARD", False), w, CurrentTime);
    XSync(silent, False);
    const auto start = std::chrono::steady_clock::now();
    CString text;
    EXPECT_FALSE(GetClipboardText(nullptr, &text));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(kClipboardReadTimeoutMs - 50));
    EXPECT_LT(waited, std::chrono::milliseconds(kClipboardReadTimeoutMs * 3));
    XCloseDisplay(silent);
}

TEST_F(X11TextEntryTest, DeadKeysOfAFrenchLayoutTypeComposedCharacters) {
    if (!HaveProgram("setxkbmap")) {
        GTEST_SKIP() << "setxkbmap is not installed";
    }
    ASSERT_EQ(RunProgram({"setxkbmap", "-display", server_->Display(), "fr"}, "").status, 0);
    OpenField();
    // ê: dead circumflex, e. ë: Shift gives the dead diaeresis on the same key. ç has a key.
    Tap(XK_dead_circumflex);
    Tap(XK_e);
    Tap(XK_dead_circumflex, XK_Shift_L);
    Tap(XK_e);
    Tap(XK_ccedilla);
    Tap(XK_a);
    ASSERT_TRUE(PumpUntil([&] { return FieldText().size() >= 4; }));
    EXPECT_EQ(FieldText(), L"\u00ea\u00eb\u00e7a");
}

}  // namespace
