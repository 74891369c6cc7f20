// A headless Wayland desktop for a test: sway (software rendering, no input devices) with
// XWayland, and a session bus. sway refuses to run as root, so when the test runs as root the
// desktop, the program under test and every command the test sends it run as `nobody`; the
// session's folders belong to that user. Ended with the object.
#pragma once

#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/background_process.h"
#include "support/run_command.h"
#include "support/temp_folder.h"
#include "wayland/virtual_pointer.h"

class SwaySession {
public:
    static constexpr int kOutputWidth = 1280;
    static constexpr int kOutputHeight = 800;
    // The background, read back where no window is.
    static constexpr std::uint32_t kBackground = 0xFF0000;

    SwaySession() {
        const std::string home = folder_ / "home";
        const std::string runtime = folder_ / "runtime";
        folder_.WriteFile("home/sway.conf",
                          "xwayland enable\n"
                          "output HEADLESS-1 resolution 1280x800 position 0,0\n"
                          "output * bg #FF0000 solid_color\n"
                          "default_border none\n"
                          "focus_follows_mouse no\n"
                          "focus_on_window_activation focus\n"
                          // X11 windows keep their own size and place, as on a desktop.
                          "for_window [shell=\"xwayland\"] floating enable\n");
        folder_.WriteFile("bus.conf", BusConfig(folder_ / "bus"));
        mkdir(runtime.c_str(), 0700);
        if (geteuid() == 0) {
            RunCommand("chown -R 65534:65534 " + ShellQuote(folder_.Path()));
        }
        chmod(folder_.Path().c_str(), 0755);
        environment_ = {"HOME=" + home,
                        "XDG_RUNTIME_DIR=" + runtime,
                        "XDG_CONFIG_HOME=" + home + "/config",
                        "XDG_DATA_HOME=" + home + "/data",
                        "PATH=/usr/bin:/bin",
                        "LC_ALL=C.UTF-8",
                        "XDG_SESSION_TYPE=wayland",
                        "XDG_CURRENT_DESKTOP=sway",
                        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder_ / "bus",
                        "WLR_BACKENDS=headless",
                        "WLR_LIBINPUT_NO_DEVICES=1",
                        "WLR_RENDERER=pixman"};
        if (!bus_.Start(
                AsUser({"dbus-daemon", "--nofork", "--config-file=" + folder_ / "bus.conf"}), {},
                folder_ / "dbus.log") ||
            !WaitUntil([&] { return SocketAccepts(folder_ / "bus"); }, std::chrono::seconds(10))) {
            failure_ = "dbus-daemon did not start";
            return;
        }
        if (!sway_.Start(AsUser({"sway", "-c", home + "/sway.conf"}), {}, folder_ / "sway.log")) {
            failure_ = "sway cannot be started (not installed?)";
            return;
        }
        if (!WaitUntil(
                [&] { return SocketAccepts(runtime + "/wayland-1") && !SwaySocket().empty(); },
                std::chrono::seconds(10))) {
            failure_ = "sway did not start (see " + folder_ / "sway.log" + ")";
            return;
        }
        environment_.push_back("WAYLAND_DISPLAY=wayland-1");
        environment_.push_back("SWAYSOCK=" + SwaySocket());
        // XWayland takes the first free display; sway knows which.
        const std::string displayFile = runtime + "/display";
        Run("swaymsg exec " + ShellQuote("echo $DISPLAY > " + displayFile));
        if (!WaitUntil(
                [&] {
                    const auto text = ReadFileBytes(displayFile);
                    return text && text->size() > 1;
                },
                std::chrono::seconds(10))) {
            failure_ = "sway gave no X display";
            return;
        }
        display_ = *ReadFileBytes(displayFile);
        display_.erase(display_.find_last_not_of("\n ") + 1);
        environment_.push_back("DISPLAY=" + display_);
        // The test itself talks to the X server too (as root when the desktop is nobody's).
        if (geteuid() == 0 && Run("xhost +si:localuser:root >/dev/null").exitCode != 0) {
            failure_ = "the X server refused the test's connections";
            return;
        }
        pointer_ =
            std::make_unique<VirtualPointer>(runtime + "/wayland-1", kOutputWidth, kOutputHeight);
        if (!pointer_->IsReady()) {
            failure_ = "sway offers no virtual pointer";
        }
    }
    ~SwaySession() {
        pointer_.reset();
        sway_.Stop();
        bus_.Stop();
    }
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    bool IsRunning() const { return failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    const std::string& XDisplay() const { return display_; }
    std::string BusAddress() const { return "unix:path=" + folder_ / "bus"; }
    std::string Home() const { return folder_ / "home"; }
    // The compositor's socket, as a path.
    std::string WaylandSocket() const { return folder_ / "runtime/wayland-1"; }

    // `argv` run as the session's user with the session's environment (and only that).
    std::vector<std::string> AsUser(const std::vector<std::string>& argv) const {
        std::vector<std::string> command;
        if (geteuid() == 0) {
            command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        }
        command.push_back("/usr/bin/env");
        command.push_back("-i");
        command.insert(command.end(), environment_.begin(), environment_.end());
        command.insert(command.end(), argv.begin(), argv.end());
        return command;
    }
    // Moves the desktop's pointer (a virtual mouse on the seat) and presses or releases its
    // left button there.
    void PointerTo(int x, int y) const { pointer_->MoveTo(x, y); }
    void PointerButton(bool down) const { pointer_->Button(down); }
    void ClickAt(int x, int y) const { pointer_->Click(x, y); }

    // A shell command run as the session's user; what it printed and how it ended.
    CommandResult Run(const std::string& shellCommand) const {
        std::string line;
        for (const std::string& word : AsUser({"/bin/sh", "-c", shellCommand})) {
            line += ShellQuote(word) + " ";
        }
        return RunCommand(line);
    }

    // The output's pixels (0x00RRGGBB, row by row), read back with grim; empty on failure.
    std::vector<std::uint32_t> Screenshot() const {
        const CommandResult shot = Run("grim -t ppm -");
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
        int maximum = 0;
        int header = 0;
        if (shot.exitCode != 0 ||
            std::sscanf(shot.output.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &header) !=
                3 ||
            width != kOutputWidth || height != kOutputHeight) {
            return pixels;
        }
        const std::size_t start = static_cast<std::size_t>(header) + 1;
        if (shot.output.size() < start + static_cast<std::size_t>(width) * height * 3) {
            return pixels;
        }
        pixels.resize(static_cast<std::size_t>(width) * height);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const auto* p =
                reinterpret_cast<const unsigned char*>(shot.output.data()) + start + i * 3;
            pixels[i] = static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
        }
        return pixels;
    }

private:
    static std::string BusConfig(const std::string& socket) {
        return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\" "
               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path=" +
               socket +
               "</listen><auth>EXTERNAL</auth>"
               "<policy context=\"default\"><allow user=\"*\"/><allow send_destination=\"*\"/>"
               "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n";
    }

    std::string SwaySocket() const {
        glob_t found{};
        std::string path;
        if (glob((folder_ / "runtime/sway-ipc.*.sock").c_str(), 0, nullptr, &found) == 0) {
            path = found.gl_pathv[0];
        }
        globfree(&found);
        return path;
    }

    TempFolder folder_;
    std::vector<std::string> environment_;
    BackgroundProcess bus_;
    BackgroundProcess sway_;
    std::string display_;
    std::unique_ptr<VirtualPointer> pointer_;
    std::string failure_;
};
