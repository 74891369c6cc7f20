// The keyboard coming back, after it was unplugged or the computer resumed: the program writes
// it again from the database, as at the first connect, also what changed while it was away.
#include "app/composed_window_fixture.h"
#include "device/sim/simulated_keyboard_identity.h"
#include "keys/key_function_plan.h"

namespace mainwindow {
namespace {

TEST_F(ComposedWindowTest, AKeyboardThatComesBackIsWrittenFromTheDatabaseAgain) {
    for (const bool secondFamily : {true, false}) {
        SCOPED_TRACE(secondFamily ? "K201" : "K102");
        const auto keyboard =
            backend->AddKeyboard(secondFamily ? SimulatedK201(0) : SimulatedK102());
        OpenComposed();
        ASSERT_TRUE(window->IsDevicePresent());
        const int profile = window->CurrentProfile();
        const size_t appliedAtConnect = keys->Applied().size();

        keyboard->Unplug();
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(window->IsDevicePresent());
        EXPECT_EQ(Text(KeyboardDlg::kStatusTitleId), Language(61));
        // Meanwhile the profile changed: a remapped key and another light mode.
        ASSERT_GT(database.SaveKeyAssignment(RemapAToB(profile)), 0);
        ASSERT_TRUE(database.SetActiveLightMode(profile, 2));
        keyboard->ClearReports();

        keyboard->PlugIn();
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(window->IsDevicePresent());
        EXPECT_EQ(Text(KeyboardDlg::kStatusTitleId), Language(60));
        EXPECT_EQ(window->CurrentProfile(), profile);
        const SimulatedKeyboardState state = keyboard->State();
        if (secondFamily) {
            EXPECT_TRUE(HoldsRemapAToB(state));
            ASSERT_TRUE(state.lightEffect.has_value());
            EXPECT_EQ(state.lightEffect->modeIndex, 1);
        } else {
            EXPECT_EQ(state.lightMode, 2);
            EXPECT_GT(state.keyTableReports, 0);
        }
        // The key functions on the computer are armed again for it.
        EXPECT_GT(keys->Applied().size(), appliedAtConnect);
        EXPECT_EQ(keys->Applied().back(), profile);

        window.reset();
        keyboard->Unplug();
    }
}

}  // namespace
}  // namespace mainwindow
