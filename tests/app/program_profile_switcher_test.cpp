// The per-program switcher without a window: only the latest window waits for the worker, and
// another keyboard's database has the last window decided again.
#include "app/program_profile_switcher.h"

#include <gtest/gtest.h>

#include "os/folders.h"
#include "support/temp_folder.h"

namespace {

TEST(ProgramProfileSwitcherTest, OnlyTheLatestWindowWaitsAndAnotherDatabaseDecidesItAgain) {
    IsolatedHome home;
    DeviceDatabase database;
    ASSERT_TRUE(database.OpenForDevice(GetUserDataFolder(), L"TestBoard"));
    const int fallback = database.InsertProfile({0, L"Default", 0, L"", 0});
    const int linked = database.InsertProfile({0, L"Linked", 0, L"", 0});
    ASSERT_TRUE(database.SetActiveProfile(fallback));
    ASSERT_TRUE(LinkProfile(database, linked, {.exePath = L"", .wmClass = L"Editor", .serial = 0}));

    int wakes = 0;
    ProgramProfileSwitcher switcher([&] { ++wakes; }, 1);
    WindowIdentity window;
    EXPECT_FALSE(switcher.TakePending(window));
    for (int i = 0; i < 10; ++i) {
        switcher.OnActiveWindow(
            {.pid = 0, .exePath = "", .wmClass = i % 2 == 0 ? "Other" : "Editor"});
    }
    EXPECT_EQ(wakes, 10);
    ASSERT_TRUE(switcher.TakePending(window));
    EXPECT_EQ(window.wmClass, "Editor");
    EXPECT_FALSE(switcher.TakePending(window)) << "the others are gone";
    EXPECT_EQ(switcher.Decide(database, window, fallback), linked);
    EXPECT_EQ(switcher.ProgramProfile(), linked);
    EXPECT_EQ(switcher.Decide(database, window, linked), 0) << "in force already";

    // Another keyboard type: its database is decided for the same window again.
    switcher.DatabaseChanged();
    EXPECT_EQ(switcher.ProgramProfile(), 0);
    ASSERT_TRUE(switcher.TakePending(window));
    EXPECT_EQ(window.wmClass, "Editor");
    EXPECT_EQ(switcher.Decide(database, window, fallback), linked);
    EXPECT_EQ(switcher.Switches(), 2u);

    // A source that cannot start is not followed.
    struct Unavailable final : ActiveWindowSource {
        bool Start(Callback) override { return false; }
        void Stop() override {}
    };
    EXPECT_FALSE(switcher.Start(std::make_unique<Unavailable>()));
    EXPECT_FALSE(switcher.IsFollowing());
    EXPECT_FALSE(switcher.Start(nullptr));
}

}  // namespace
