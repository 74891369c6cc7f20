// The program on a Wayland desktop, through XWayland: headless sway runs it with the simulated
// keyboard as an unprivileged user; the pointer is the desktop's own (moved and pressed through
// sway, as a mouse would), keys come through the X server, and the pixels are read back from
// the compositor with grim.
#include <gtest/gtest.h>

#include <glob.h>

#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/running_program.h"
#include "app/stand_in_tray_host.h"
#include "storage/device_database.h"
#include "wayland/sway_session.h"

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

using Pixels = std::vector<std::uint32_t>;

bool Bluish(std::uint32_t pixel) {
    return (pixel & 0xFF) > 200 && (pixel >> 16) < 100;
}

class XWaylandProgramTest : public testing::Test {
protected:
    void SetUp() override {
        if (!session_.IsRunning()) {
            GTEST_SKIP() << session_.Failure();
        }
        tray_.emplace(session_.BusAddress());
        ASSERT_TRUE(tray_->Ready());
    }

    // Starts the program with the simulated keyboard and waits until it shows the keyboard's
    // page. The message that the key functions cannot be prepared (this machine has no virtual
    // input device) is answered when it shows.
    void StartProgram() {
        program_.emplace(session_.AsUser({BRIMLOW_EXECUTABLE, "--simulate"}));
        ASSERT_TRUE(program_->Started());
        ASSERT_TRUE(program_->WaitForLine("Brimlow started", std::chrono::seconds(20)));
        ASSERT_TRUE(WaitUntil(
            [&] {
                main_ = WindowGeometry(MainWindow());
                return main_.width == kWindowWidth;
            },
            std::chrono::seconds(30)));
        ASSERT_EQ(main_.height, kWindowHeight);
        // Connected: the key page's first profile is selected. (Generous: the suite may run
        // beside heavy builds.)
        ASSERT_TRUE(WaitUntil([&] { return Bluish(Pixel(200, 115)); }, std::chrono::seconds(30)));
        // Its button takes clicks once the box has settled: asked again until it goes.
        for (int tries = 0; tries < 20 && !Window("MessageBox").empty(); ++tries) {
            const Geometry place = WindowGeometry(Window("MessageBox"));
            session_.ClickAt(place.x + place.width / 2, place.y + place.height - 25);
            WaitUntil([&] { return Window("MessageBox").empty(); }, std::chrono::milliseconds(500));
        }
        ASSERT_TRUE(Window("MessageBox").empty());
    }

    // The visible X window of that title; empty when there is none.
    std::string Window(const std::string& title) const {
        const CommandResult found =
            session_.Run("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
        return found.output.substr(0, found.output.find('\n'));
    }
    std::string MainWindow() const { return Window("Brimlow"); }
    Geometry WindowGeometry(const std::string& window) const {
        Geometry geometry;
        if (window.empty()) {
            return geometry;
        }
        const CommandResult shell = session_.Run("xdotool getwindowgeometry --shell " + window);
        std::istringstream lines(shell.output);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos) {
                continue;
            }
            const std::string name = line.substr(0, equals);
            const int value = std::stoi(line.substr(equals + 1));
            if (name == "X") {
                geometry.x = value;
            } else if (name == "Y") {
                geometry.y = value;
            } else if (name == "WIDTH") {
                geometry.width = value;
            } else if (name == "HEIGHT") {
                geometry.height = value;
            }
        }
        return geometry;
    }

    // The process of the window sway has focused; 0 for none.
    pid_t FocusedPid() const {
        const std::string tree = session_.Run("swaymsg -t get_tree").output;
        for (std::size_t at = tree.find("\"focused\": true"); at != std::string::npos;
             at = tree.find("\"focused\": true", at + 1)) {
            const std::size_t pid = tree.find("\"pid\": ", at);
            const std::size_t next = tree.find("\"focused\"", at + 1);
            if (pid != std::string::npos && (next == std::string::npos || pid < next)) {
                return static_cast<pid_t>(std::stol(tree.substr(pid + 7)));
            }
        }
        return 0;
    }

    // The title of the window sway has focused; empty for none.
    std::string FocusedName() const {
        const std::string tree = session_.Run("swaymsg -t get_tree").output;
        const std::size_t at = tree.find("\"focused\": true");
        const std::size_t name = tree.find("\"name\": \"", at);
        if (at == std::string::npos || name == std::string::npos) {
            return {};
        }
        const std::size_t start = name + 9;
        return tree.substr(start, tree.find('"', start) - start);
    }

    // A pixel of the output, at a point of the main window.
    std::uint32_t Pixel(int x, int y) const {
        const Pixels shown = session_.Screenshot();
        return shown.empty() ? 0 : At(shown, main_.x + x, main_.y + y);
    }
    static std::uint32_t At(const Pixels& pixels, int x, int y) {
        if (x < 0 || y < 0 || x >= SwaySession::kOutputWidth || y >= SwaySession::kOutputHeight) {
            return 0;
        }
        return pixels[static_cast<std::size_t>(y) * SwaySession::kOutputWidth + x];
    }
    // Waits until the pixel at a point of the main window is no longer `before`.
    bool WaitForChange(int x, int y, std::uint32_t before) const {
        return WaitUntil([&] { return Pixel(x, y) != before; }, std::chrono::seconds(10));
    }
    // Clicks a point of the main window until `done` holds: the window takes no input while
    // the keyboard is being written to, which it is for a while after it connects.
    bool ClickUntil(int x, int y, const std::function<bool()>& done) const {
        for (int tries = 0; tries < 40; ++tries) {
            Click(x, y);
            if (WaitUntil(done, std::chrono::milliseconds(500))) {
                return true;
            }
        }
        return false;
    }
    // Clicks a point of the main window.
    void Click(int x, int y) const { session_.ClickAt(main_.x + x, main_.y + y); }
    // Keys pressed on the X server, as xdotool names them.
    void Keys(const std::string& keys) const { session_.Run("xdotool key --delay 20 " + keys); }

    std::string Clipboard() const {
        return session_.Run("xclip -o -selection clipboard 2>/dev/null").output;
    }

    SwaySession session_;
    std::optional<StandInTrayHost> tray_;
    std::optional<RunningProgram> program_;
    Geometry main_;
};

TEST_F(XWaylandProgramTest, ShowsItsWindowRegistersItsTrayIconAndIsRaisedByASecondStart) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_TRUE(tray_->WaitForItem());

    // What the compositor shows: the window where it is, the background elsewhere.
    const Pixels shown = session_.Screenshot();
    ASSERT_FALSE(shown.empty());
    for (const auto& [x, y] : {std::pair{main_.x + 5, main_.y + 5},
                               std::pair{main_.x + main_.width - 5, main_.y + main_.height - 5},
                               std::pair{main_.x + 640, main_.y + 360}}) {
        EXPECT_NE(At(shown, x, y), SwaySession::kBackground) << x << ", " << y;
    }
    if (main_.y > 0) {
        EXPECT_EQ(At(shown, 640, main_.y - 1), SwaySession::kBackground);
    }
    if (main_.y + main_.height < SwaySession::kOutputHeight) {
        EXPECT_EQ(At(shown, 640, main_.y + main_.height), SwaySession::kBackground);
    }

    // A native Wayland program takes the focus; a second start hands over and raises ours.
    const pid_t ours = program_->Pid();
    ASSERT_TRUE(WaitUntil([&] { return FocusedPid() == ours; }, std::chrono::seconds(10)));
    BackgroundProcess other;
    // (A terminal that waits: the user's shell may be one that refuses logins.)
    ASSERT_TRUE(other.Start(session_.AsUser({"foot", "sleep", "60"}), {}, "/dev/null"));
    ASSERT_TRUE(WaitUntil([&] { return FocusedPid() == other.Pid(); }, std::chrono::seconds(10)));
    std::string second;
    for (const std::string& word : session_.AsUser({BRIMLOW_EXECUTABLE, "--simulate"})) {
        second += ShellQuote(word) + " ";
    }
    EXPECT_EQ(RunCommand(second + ">/dev/null 2>&1").exitCode, 0);
    EXPECT_TRUE(WaitUntil([&] { return FocusedPid() == ours; }, std::chrono::seconds(10)));
}

TEST_F(XWaylandProgramTest, ADropDownClosesOnAClickOutside) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    // The settings page's language list drops down and closes on a click elsewhere in the
    // window; the list's chosen row is highlighted while it is open.
    // The settings page: its Factory reset button shows where the key page has none.
    const std::uint32_t keyPage = Pixel(200, 378);
    ASSERT_TRUE(ClickUntil(41, 640, [&] { return Pixel(200, 378) != keyPage; }));
    const std::uint32_t closed = Pixel(150, 241);
    ASSERT_TRUE(ClickUntil(200, 169, [&] { return Bluish(Pixel(150, 241)); }));
    Click(800, 400);
    EXPECT_TRUE(WaitUntil([&] { return Pixel(150, 241) == closed; }, std::chrono::seconds(10)));
}

TEST_F(XWaylandProgramTest, TheTrayMenuClosesOnAClickOutside) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::optional<std::string> item = tray_->WaitForItem();
    ASSERT_TRUE(item);
    // The window takes input (it takes none while the keyboard is written to after connecting):
    // the settings page.
    const std::uint32_t keyPage = Pixel(200, 378);
    ASSERT_TRUE(ClickUntil(41, 640, [&] { return Pixel(200, 378) != keyPage; }));
    // The menu opens where the pointer is, on the window.
    const auto openMenu = [&] {
        session_.PointerTo(main_.x + 600, main_.y + 400);
        return tray_->ContextMenu(*item) &&
               WaitUntil([&] { return !Window("Menu Window").empty(); }, std::chrono::seconds(10));
    };
    const auto closed = [&] {
        return WaitUntil([&] { return Window("Menu Window").empty(); }, std::chrono::seconds(5));
    };

    // A click on the desktop below the window, then one on free space of the window.
    for (const auto& [x, y] : {std::pair{640, SwaySession::kOutputHeight - 10},
                               std::pair{main_.x + 300, main_.y + 25}}) {
        ASSERT_TRUE(openMenu());
        session_.ClickAt(x, y);
        EXPECT_TRUE(closed()) << x << ", " << y;
    }
}

TEST_F(XWaylandProgramTest, TheWindowIsDraggedByItsFreeSpace) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const Geometry start = main_;
    // Free space in the caption bar, left of the page title, dragged down and to the left.
    // The compositor moves the window once the program asks it to, from where the pointer is
    // then: the pointer keeps moving until the window follows. (Pressed again while the window
    // takes no input, as it does while the keyboard is written to after it connects.)
    bool moved = false;
    for (int tries = 0; tries < 40 && !moved; ++tries) {
        session_.PointerTo(start.x + 300, start.y + 24);
        session_.PointerTo(start.x + 300, start.y + 25);
        session_.PointerButton(true);
        for (int step = 1; step <= 20 && !moved; ++step) {
            session_.PointerTo(start.x + 300 - step, start.y + 25 + step);
            main_ = WindowGeometry(MainWindow());
            moved = main_.x != start.x || main_.y != start.y;
        }
        if (moved) {
            session_.PointerTo(start.x + 200, start.y + 125);
        }
        session_.PointerButton(false);
    }
    ASSERT_TRUE(moved);
    ASSERT_TRUE(WaitUntil(
        [&] {
            main_ = WindowGeometry(MainWindow());
            return main_.x < start.x - 50 && main_.y > start.y + 50;
        },
        std::chrono::seconds(10)))
        << main_.x << ", " << main_.y;
    // The compositor shows it there: the background where its top used to be.
    const Pixels shown = session_.Screenshot();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(At(shown, 640, start.y + 30), SwaySession::kBackground);
    EXPECT_NE(At(shown, 640, main_.y + 360), SwaySession::kBackground);
}

TEST_F(XWaylandProgramTest, AModalDialogHoldsTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(tray_->WaitForItem());
    // The close button asks what closing should do, in a modal dialog.
    // (The program closes its dialogs whenever it looks for keyboards again, which it may
    // still do just after connecting: opened again until it stays.)
    std::string dialog;
    for (int tries = 0; tries < 10; ++tries) {
        ASSERT_TRUE(ClickUntil(1244, 34, [&] {
            dialog = Window("CloseWindowTipDlg");
            return !dialog.empty();
        }));
        if (!WaitUntil([&] { return Window("CloseWindowTipDlg").empty(); },
                       std::chrono::seconds(1))) {
            break;
        }
    }
    // The window takes no clicks meanwhile: it stays on the key page, the dialog stays open
    // and keeps the compositor's focus (the dialog is asked forward again when the compositor
    // hands the focus to the window it holds).
    const std::uint32_t keyPage = Pixel(200, 378);
    for (int press = 0; press < 2; ++press) {
        Click(41, 640);
        EXPECT_TRUE(WaitUntil([&] { return FocusedName() == "CloseWindowTipDlg"; },
                              std::chrono::seconds(5)))
            << FocusedName();
    }
    EXPECT_EQ(Pixel(200, 378), keyPage);
    EXPECT_FALSE(Window("CloseWindowTipDlg").empty());
}

TEST_F(XWaylandProgramTest, RecordsAMacroFromKeysTypedWhileItsWindowHasTheFocus) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // The macro page (its New button shows where the key page has none), a new macro, and
    // the Record button, which the new macro enables.
    const std::uint32_t keyPage = Pixel(405, 168);
    ASSERT_TRUE(ClickUntil(41, 260, [&] { return Pixel(405, 168) != keyPage; }));
    const std::uint32_t noMacro = Pixel(1000, 678);
    ASSERT_TRUE(ClickUntil(405, 168, [&] { return Pixel(1000, 678) != noMacro; }));
    // Recording disables the New button until it stops (read with the pointer away from it).
    session_.PointerTo(main_.x + 600, main_.y + 400);
    const std::uint32_t newButton = Pixel(405, 168);
    // The button starts and stops by turns: clicked again only once a click has clearly gone
    // unheard (the window takes no input while the macro is written to the keyboard).
    const auto toggle = [&](bool recording) {
        for (int tries = 0; tries < 5; ++tries) {
            Click(1030, 678);
            if (WaitUntil([&] { return (Pixel(405, 168) != newButton) == recording; },
                          std::chrono::seconds(3))) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(toggle(true));
    ASSERT_EQ(FocusedPid(), program_->Pid());
    // Keys typed on a virtual keyboard of the compositor's seat, as a hand types them. The
    // X server misses the first events of a keyboard that has just come with its keymap: the
    // keyboard starts with mute keys, which are never recorded.
    ASSERT_EQ(
        session_.Run("wtype -k XF86AudioMute -k XF86AudioMute -k XF86AudioMute -k a -k b").exitCode,
        0);
    ASSERT_TRUE(toggle(false));

    // The macro as stored: each key pressed and released, in order.
    glob_t found{};
    ASSERT_EQ(glob((session_.Home() + "/data/*/db/*_data_v1.db").c_str(), 0, nullptr, &found), 0);
    const std::string path = found.gl_pathv[0];
    globfree(&found);
    const std::size_t db = path.rfind("/db/");
    const std::string layout = path.substr(db + 4, path.rfind("_data_v1.db") - db - 4);
    DeviceDatabase database;
    ASSERT_TRUE(database.OpenForDevice(Utf8ToWide(path.substr(0, db + 1)), Utf8ToWide(layout)));
    std::vector<MacroRecord> macros;
    ASSERT_GE(database.ListMacros(macros), 1);
    std::vector<MacroEvent> events;
    database.ListMacroEvents(macros.back().macro_id, events);
    std::vector<std::pair<int, int>> recorded;
    for (const MacroEvent& event : events) {
        recorded.emplace_back(event.type, event.value);
    }
    EXPECT_EQ(recorded, (std::vector<std::pair<int, int>>{{kMacroKeyPress, 'A'},
                                                          {kMacroKeyRelease, 'A'},
                                                          {kMacroKeyPress, 'B'},
                                                          {kMacroKeyRelease, 'B'}}));
}

TEST_F(XWaylandProgramTest, TextGoesToAndComesFromAnotherProgramsClipboard) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // The first profile's name, edited in place: copied out for another program.
    const std::uint32_t name = Pixel(250, 115);
    ASSERT_TRUE(ClickUntil(194, 75, [&] { return Pixel(250, 115) != name; }));
    Keys("ctrl+a ctrl+c");
    EXPECT_TRUE(WaitUntil([&] { return Clipboard() == "Profile 1"; }, std::chrono::seconds(10)))
        << Clipboard();
    // Another program's text pasted in becomes the name.
    ASSERT_EQ(session_.Run("printf Gamma | xclip -i -selection clipboard >/dev/null 2>&1").exitCode,
              0);
    ASSERT_TRUE(WaitUntil([&] { return Clipboard() == "Gamma"; }, std::chrono::seconds(10)));
    Keys("ctrl+a ctrl+v Return");
    ASSERT_TRUE(WaitUntil([&] { return Pixel(250, 115) == name; }, std::chrono::seconds(10)));
    ASSERT_TRUE(ClickUntil(194, 75, [&] { return Pixel(250, 115) != name; }));
    Keys("ctrl+a ctrl+c");
    EXPECT_TRUE(WaitUntil([&] { return Clipboard() == "Gamma"; }, std::chrono::seconds(10)))
        << Clipboard();
    Keys("Escape");
}

}  // namespace
