// A second start while the first copy runs with its window hidden: the second asks the first,
// through the session bus or, without one, the socket beside the lock, and leaves.
#include "app/main_window_fixture.h"
#include "os/instance_activation.h"
#include "os/single_instance.h"
#include "support/private_session_bus.h"
#include "support/run_command.h"

namespace mainwindow {
namespace {

TEST_F(MainWindowTest, ASecondStartShowsTheHiddenWindowOfTheFirst) {
    PrivateSessionBus bus;
    for (const bool onBus : {true, false}) {
        if (onBus && !bus.IsRunning()) {
            continue;
        }
        SCOPED_TRACE(onBus ? "session bus" : "socket");
        ScopedEnvironment environment;
        if (onBus) {
            environment.Set("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        } else {
            environment.Unset("DBUS_SESSION_BUS_ADDRESS");
        }
        // The first copy: its lock, its window hidden to the tray, its server.
        SingleInstanceLock lock;
        ASSERT_TRUE(lock.Acquire(L"Brimlow"));
        Open();
        window->ShowWindow(SW_HIDE);
        LumoUI::HeadlessBackend::Pump();
        ASSERT_FALSE(window->IsWindowVisible());
        BusConnection connection;
        ASSERT_EQ(connection.Open(), onBus);
        const HWND hwnd = Hwnd();
        InstanceActivationServer server;
        ASSERT_TRUE(server.Start(L"Brimlow", connection, [hwnd] {
            PostMessageW(hwnd, KeyboardDlg::kTrayMessage, KeyboardDlg::kTrayIconId, WM_LBUTTONDOWN);
        }));
        EXPECT_EQ(server.ServesOnBus(), onBus);

        const CommandResult second = RunCommand(ShellQuote(BRIMLOW_EXECUTABLE) + " 2>&1");
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_EQ(second.output, "Brimlow is already running.\n");
        // The request was posted before the second copy left.
        LumoUI::HeadlessBackend::Pump();
        EXPECT_TRUE(window->IsWindowVisible());
        server.Stop();
        window.reset();
    }
}

TEST(InstanceActivationTest, BusNamesHoldOnlyWhatABusNameMay) {
    EXPECT_EQ(InstanceBusName(L"Brimlow"), "org.brimlow.Brimlow");
    EXPECT_EQ(InstanceBusName(L"Key Werk-2"), "org.brimlow.Key_Werk_2");
    EXPECT_EQ(InstanceBusName(L"2Keys"), "org.brimlow._2Keys");
    EXPECT_EQ(InstanceBusName(L""), "org.brimlow._");
    EXPECT_EQ(InstanceBusName(L"Клавиатура"), "org.brimlow.__________");
}

TEST(InstanceActivationTest, NobodyToAskGivesUpAfterTheWait) {
    IsolatedHome home;
    ScopedEnvironment environment;
    environment.Unset("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(RequestShowFirstInstance(L"Brimlow", {}, 0));
    // A stranger's socket that does not answer is not a first copy either.
    home.Folder().WriteFile("runtime/Brimlow.sock", "");
    EXPECT_FALSE(RequestShowFirstInstance(L"Brimlow", {}, 0));
}

}  // namespace
}  // namespace mainwindow
