// The tray icon against a real session bus (a private dbus-daemon) and a stand-in tray.
#include "app/main_window_fixture.h"
#include "app/stand_in_tray_host.h"
#include "app/tray_pixmaps.h"
#include "support/private_session_bus.h"

namespace mainwindow {
namespace {

class TrayIconTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (!bus.IsRunning()) {
            GTEST_SKIP() << "no private session bus: " << bus.Failure();
        }
    }
    MainWindowEnvironment Environment() {
        MainWindowEnvironment environment = MainWindowTest::Environment();
        environment.useBus = true;
        environment.busAddress = bus.Address();
        return environment;
    }
    // Runs the window's messages until `done` holds, ten seconds at most.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            LumoUI::HeadlessBackend::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    PrivateSessionBus bus;
};

TEST_F(TrayIconTest, TheItemRegistersAndTheTrayShowsAndExitsTheProgram) {
    StandInTrayHost host(bus.Address());
    ASSERT_TRUE(host.Ready());
    WriteRegistryString(L"exit_mode", L"1");
    Open(Environment());
    const std::optional<std::string> item = host.WaitForItem();
    ASSERT_TRUE(item.has_value());
    EXPECT_TRUE(item->starts_with("org.kde.StatusNotifierItem-"));

    // What the tray shows: the program's name, its picture and the two entries of its menu.
    const GVariantPtr title = host.ItemProperty(*item, "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(g_variant_get_string(title.get(), nullptr), "Brimlow");
    const GVariantPtr pixmaps = host.ItemProperty(*item, "IconPixmap");
    ASSERT_NE(pixmaps, nullptr);
    EXPECT_GT(g_variant_n_children(pixmaps.get()), 0u);
    EXPECT_EQ(host.MenuEntries(*item),
              (std::vector<std::pair<int, std::string>>{{200, WideToUtf8(Language(10))},
                                                        {100, WideToUtf8(Language(11))}}));

    // With a tray host, closing hides the window; the icon brings it back.
    ASSERT_TRUE(PumpUntil([&] { return window->Tray().HostPresent(); }));
    ClickClient(1280 - 35, 35);
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_FALSE(window->IsIconic());
    ASSERT_TRUE(host.Activate(*item));
    ASSERT_TRUE(PumpUntil([&] { return window->IsWindowVisible() != 0; }));

    // The menu's exit entry ends the program with every injected key released.
    keys->keyHeld = true;
    ASSERT_TRUE(host.ClickMenuEntry(*item, 100));
    ASSERT_TRUE(PumpUntil([&] { return !exits.empty(); }));
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_FALSE(keys->keyHeld);
    EXPECT_FALSE(window->IsTrayIconShown());
}

TEST_F(TrayIconTest, WithoutATrayClosingMinimisesAndALaterTrayGetsTheItem) {
    WriteRegistryString(L"exit_mode", L"1");
    Open(Environment());
    ASSERT_TRUE(window->IsTrayIconShown());
    EXPECT_FALSE(window->Tray().HostPresent());
    ClickClient(1280 - 35, 35);
    EXPECT_TRUE(window->IsIconic()) << "hidden, the window could not be found again";

    StandInTrayHost host(bus.Address());
    ASSERT_TRUE(host.Ready());
    EXPECT_TRUE(host.WaitForItem().has_value()) << "the item registers with a watcher that came";
    EXPECT_TRUE(PumpUntil([&] { return window->Tray().HostPresent(); }));
}

TEST(TrayPixmapsTest, TheShippedIconGivesItsSmallPictures) {
    const std::vector<TrayPixmap> pixmaps =
        LoadIconPixmaps(Utf8ToWide(std::string(BRIMLOW_OUT_DIR) + "/skins/theme1/Brimlow.ico"));
    std::vector<int> sizes;
    for (const TrayPixmap& pixmap : pixmaps) {
        sizes.push_back(pixmap.width);
        EXPECT_EQ(pixmap.width, pixmap.height);
        EXPECT_EQ(pixmap.pixels.size(), static_cast<size_t>(pixmap.width * pixmap.height));
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48}));
    // Hostile directories: entries outside the data or without a picture are skipped.
    EXPECT_TRUE(DecodeIconPixmaps(std::string("\0\0\1\0\xFF\xFF", 6)).empty());
    std::string lying("\0\0\1\0\1\0", 6);
    lying += std::string("\x10\x10\0\0\1\0\x20\0\xFF\xFF\xFF\x7F\x16\0\0\0", 16);
    EXPECT_TRUE(DecodeIconPixmaps(lying).empty());
}

}  // namespace
}  // namespace mainwindow
