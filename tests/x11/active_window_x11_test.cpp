// The active window followed on a real X server: Xvfb with openbox, which publishes the active
// window, and two X clients of other processes. Activating each is told with its program's
// identity, and puts the profile linked to it in force; any other window the default.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/program_profile_switcher.h"
#include "os/folders.h"
#include "os/x11_active_window_source.h"
#include "profiles/program_links.h"
#include "support/temp_folder.h"

// Xlib's macros would break the test framework's headers: they come last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "x11/xvfb_server.h"

namespace {

using namespace std::chrono_literals;

// A program on PATH, as its executable's full path; empty when there is none.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return std::filesystem::canonical(candidate).string();
        }
        start = end + 1;
    }
    return {};
}

// A program started on the test's display, ended with the object.
class DisplayClient {
public:
    DisplayClient(const std::string& program, const std::string& display) {
        std::vector<std::string> environment = {"DISPLAY=" + display, "HOME=" + home_.Path(),
                                                "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        std::string name = program;
        char* argv[] = {name.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~DisplayClient() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    DisplayClient(const DisplayClient&) = delete;
    DisplayClient& operator=(const DisplayClient&) = delete;

    pid_t Pid() const { return pid_; }

private:
    TempFolder home_;
    pid_t pid_ = -1;
};

// What the source told, in order.
class ToldWindows {
public:
    void Add(const WindowIdentity& window) {
        const std::lock_guard guard(lock_);
        told_.push_back(window);
        changed_.notify_all();
    }
    // Waits until a window of class `wmClass` was told after the first `from`, ten seconds at
    // most; its identity. `nudge` runs between looks.
    std::optional<WindowIdentity> WaitFor(const std::string& wmClass, size_t& from,
                                          const std::function<void()>& nudge) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        std::unique_lock guard(lock_);
        for (;;) {
            for (; from < told_.size(); ++from) {
                if (told_[from].wmClass == wmClass) {
                    return told_[from++];
                }
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return std::nullopt;
            }
            guard.unlock();
            nudge();
            guard.lock();
            changed_.wait_for(guard, 20ms);
        }
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<WindowIdentity> told_;
};

class ActiveWindowX11Test : public testing::Test {
protected:
    void SetUp() override {
        openbox_ = FindProgram("openbox");
        logo_ = FindProgram("xlogo");
        calc_ = FindProgram("xcalc");
        if (openbox_.empty()) {
            GTEST_SKIP() << "openbox is not installed (scripts/install-deps.sh installs it)";
        }
        edit_ = FindProgram("xedit");
        if (logo_.empty() || calc_.empty() || edit_.empty()) {
            GTEST_SKIP() << "xlogo, xcalc and xedit (x11-apps) are not installed";
        }
        if (!server_.Running()) {
            GTEST_SKIP() << "Xvfb is not available";
        }
        display_ = XOpenDisplay(server_.Display().c_str());
        ASSERT_NE(display_, nullptr);
        windowManager_ = std::make_unique<DisplayClient>(openbox_, server_.Display());
        ASSERT_TRUE(WaitUntil([&] { return WindowManagerRuns(); })) << "openbox did not start";
    }
    void TearDown() override {
        clients_.clear();
        windowManager_.reset();
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }

    // Checks `done` until it holds, for ten seconds at most.
    static bool WaitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    Atom AtomOf(const char* name) { return XInternAtom(display_, name, False); }

    std::vector<Window> WindowList(Window of, Atom property) {
        std::vector<Window> windows;
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, of, property, 0, 1024, False, XA_WINDOW, &type, &format,
                               &count, &after, &data) == Success &&
            data != nullptr) {
            if (format == 32) {
                const auto* values = reinterpret_cast<const unsigned long*>(data);
                windows.assign(values, values + count);
            }
            XFree(data);
        }
        return windows;
    }

    // openbox may leave an event it has read unhandled until the next one arrives: a change
    // of a property of the root window, which it follows, makes sure it looks again.
    void Nudge() {
        const unsigned char value = 0;
        XChangeProperty(display_, DefaultRootWindow(display_), AtomOf("_BRIMLOW_TEST_NUDGE"),
                        XA_CARDINAL, 8, PropModeReplace, &value, 1);
        XSync(display_, False);
    }

    bool WindowManagerRuns() {
        return !WindowList(DefaultRootWindow(display_), AtomOf("_NET_SUPPORTING_WM_CHECK")).empty();
    }

    // The managed window of class `wmClass`, once the window manager lists it; 0 when none.
    Window ClientWindow(const std::string& wmClass) {
        Window found = 0;
        WaitUntil([&] {
            for (const Window window :
                 WindowList(DefaultRootWindow(display_), AtomOf("_NET_CLIENT_LIST"))) {
                XClassHint hint{};
                if (XGetClassHint(display_, window, &hint) != 0) {
                    const bool match = hint.res_class != nullptr && wmClass == hint.res_class;
                    XFree(hint.res_name);
                    XFree(hint.res_class);
                    if (match) {
                        found = window;
                        return true;
                    }
                }
            }
            Nudge();
            return false;
        });
        return found;
    }

    // What a toolkit sets on its windows: the owner's process and machine.
    void SetOwner(Window window, pid_t pid, const std::string& machine) {
        const unsigned long value = static_cast<unsigned long>(pid);
        XChangeProperty(display_, window, AtomOf("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
        XChangeProperty(display_, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(machine.data()),
                        static_cast<int>(machine.size()));
        XSync(display_, False);
    }

    // Asks the window manager to activate `window`, as a task bar does.
    void Activate(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = AtomOf("_NET_ACTIVE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // from a pager: honoured without focus-stealing checks
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, DefaultRootWindow(display_), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(display_);
    }

    Window StartClient(const std::string& program, const std::string& wmClass, pid_t& pid) {
        clients_.push_back(std::make_unique<DisplayClient>(program, server_.Display()));
        pid = clients_.back()->Pid();
        return ClientWindow(wmClass);
    }

    x11test::XvfbServer server_{"640x480x24"};
    Display* display_ = nullptr;
    std::string openbox_;
    std::string logo_;
    std::string calc_;
    std::string edit_;
    std::unique_ptr<DisplayClient> windowManager_;
    std::vector<std::unique_ptr<DisplayClient>> clients_;
};

TEST_F(ActiveWindowX11Test, ActivatingEachProgramTellsItAndSwitchesToItsProfile) {
    pid_t logoPid = 0;
    pid_t calcPid = 0;
    const Window logo = StartClient(logo_, "XLogo", logoPid);
    const Window calc = StartClient(calc_, "XCalc", calcPid);
    ASSERT_NE(logo, 0u);
    ASSERT_NE(calc, 0u);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    // xlogo's window names its process on this machine; xcalc's a process of another one,
    // which says nothing here: its class alone tells the program.
    SetOwner(logo, logoPid, host);
    SetOwner(calc, calcPid, "another-host.example");

    IsolatedHome home;
    DeviceDatabase database;
    ASSERT_TRUE(database.OpenForDevice(GetUserDataFolder(), L"TestBoard"));
    const int fallback = database.InsertProfile({0, L"Default", 0, L"", 0});
    const int logoProfile = database.InsertProfile({0, L"Logo", 0, L"", 0});
    const int calcProfile = database.InsertProfile({0, L"Calc", 0, L"", 0});
    ASSERT_TRUE(database.SetActiveProfile(fallback));
    ASSERT_TRUE(LinkProfile(database, logoProfile,
                            {.exePath = Utf8ToWide(logo_), .wmClass = L"", .serial = 0}));
    ASSERT_TRUE(
        LinkProfile(database, calcProfile, {.exePath = L"", .wmClass = L"XCalc", .serial = 0}));

    ToldWindows told;
    auto source = std::make_unique<X11ActiveWindowSource>(server_.Display());
    const X11ActiveWindowSource& x11 = *source;
    ProgramProfileSwitcher switcher([] {});
    // The switcher keeps only the latest window; every one is recorded on its way.
    struct Recording final : ActiveWindowSource {
        Recording(std::unique_ptr<ActiveWindowSource> inner, ToldWindows& told)
            : inner(std::move(inner)), told(told) {}
        bool Start(Callback callback) override {
            return inner->Start([this, callback](const WindowIdentity& window) {
                callback(window);
                told.Add(window);
            });
        }
        void Stop() override { inner->Stop(); }
        std::unique_ptr<ActiveWindowSource> inner;
        ToldWindows& told;
    };
    ASSERT_TRUE(switcher.Start(std::make_unique<Recording>(std::move(source), told)));

    int current = fallback;
    size_t seen = 0;
    // The switch the latest told window makes, as the worker takes it.
    auto switchNow = [&] {
        WindowIdentity window;
        if (switcher.TakePending(window)) {
            if (const int profile = switcher.Decide(database, window, current)) {
                current = profile;
            }
        }
        return current;
    };

    const auto nudge = [this] { Nudge(); };
    Activate(logo);
    const std::optional<WindowIdentity> logoWindow = told.WaitFor("XLogo", seen, nudge);
    ASSERT_TRUE(logoWindow.has_value());
    EXPECT_EQ(*logoWindow, (WindowIdentity{logoPid, logo_, "XLogo"}));
    EXPECT_EQ(switchNow(), logoProfile);

    Activate(calc);
    const std::optional<WindowIdentity> calcWindow = told.WaitFor("XCalc", seen, nudge);
    ASSERT_TRUE(calcWindow.has_value());
    EXPECT_EQ(*calcWindow, (WindowIdentity{0, "", "XCalc"}));
    EXPECT_EQ(switchNow(), calcProfile);

    Activate(logo);
    ASSERT_TRUE(told.WaitFor("XLogo", seen, nudge).has_value());
    EXPECT_EQ(switchNow(), logoProfile);

    // A window of no linked program: the default.
    pid_t editPid = 0;
    const Window other = StartClient(edit_, "Xedit", editPid);
    ASSERT_NE(other, 0u);
    Activate(other);
    ASSERT_TRUE(told.WaitFor("Xedit", seen, nudge).has_value());
    EXPECT_EQ(switchNow(), fallback);

    // The source woke for the server's messages only, while it runs.
    EXPECT_GT(x11.Wakeups(), 0u);
    switcher.Stop();
}

TEST(ActiveWindowX11SourceTest, AServerThatCannotBeReachedStartsNothing) {
    X11ActiveWindowSource source(":9999");
    EXPECT_FALSE(source.Start([](const WindowIdentity&) { ADD_FAILURE() << "called"; }));
    source.Stop();
    source.Stop();
}

}  // namespace
