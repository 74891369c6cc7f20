// The controls of this folder are made by class name by both factories, as the table of class
// names has them.
#include "lumoui/controls/m_tab_ctrl.h"
#include "lumoui/controls/m_tab_layout.h"
#include "lumoui/controls/menu_item.h"
#include "skinned_controls_test.h"

namespace controlstest {
namespace {

using ControlClassesTest = SkinnedControlsTest;

// Each factory, the dialog's and a tab page's, must build the three class names into objects of
// the matching type.
TEST_F(ControlClassesTest, BothFactoriesMakeTheMenuRowTheTabBarAndTheTabPage) {
    TestDialog dlg;
    dlg.Open();
    auto* page = dynamic_cast<LumoUI::MTabLayout*>(
        dlg.CreateControl(L"MTabLayout", 1, CRect(0, 0, 100, 100), L"", 1, 1));
    ASSERT_NE(page, nullptr);
    // The class test is done by the caller and passed in as a bool, so one failure message names
    // the class that failed.
    const auto check = [](LumoUI::MControl* made, bool ofClass, const char* what) {
        EXPECT_NE(made, nullptr) << what;
        EXPECT_TRUE(ofClass) << what;
    };
    UINT id = 10;
    for (bool inPage : {false, true}) {
        // Both factories take the same arguments. Each call takes the next id, so the six controls
        // get ids 11 to 16.
        const auto make = [&](const wchar_t* name, int enabled) {
            return inPage ? page->CreateControl(name, ++id, CRect(0, 0, 10, 10), L"Row", 1, enabled)
                          : dlg.CreateControl(name, ++id, CRect(0, 0, 10, 10), L"Row", 1, enabled);
        };
        // The menu row is asked for disabled (0), to show that this request is overridden.
        LumoUI::MControl* row = make(L"MenuItem", 0);
        check(row, dynamic_cast<LumoUI::MenuItem*>(row) != nullptr, "MenuItem");
        EXPECT_TRUE(row->IsEnabled()) << "a menu row is always made enabled";
        EXPECT_STREQ(row->GetClassNameW(), L"MenuItem");
        LumoUI::MControl* bar = make(L"MTabCtrl", 0);
        check(bar, dynamic_cast<LumoUI::MTabCtrl*>(bar) != nullptr, "MTabCtrl");
        // The tab bar keeps the 0 it was given.
        EXPECT_FALSE(bar->IsEnabled());
        // A tab page can be made inside another tab page.
        LumoUI::MControl* inner = make(L"MTabLayout", 1);
        check(inner, dynamic_cast<LumoUI::MTabLayout*>(inner) != nullptr, "MTabLayout");
    }
}

}  // namespace
}  // namespace controlstest
