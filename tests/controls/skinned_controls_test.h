// A fixture for controls drawn with the program's own skin: a fresh headless display on
// virtual time with the program folder of the build as the application folder (its skins and
// fonts), and an owner dialog that records the messages posted to its window.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/core_test_support.h"
#include "lumoui/core/toolkit_folders.h"

namespace controlstest {

using coretest::TestDialog;

// A dialog that keeps the messages of `first` and above that reach its window (the messages
// menus post, say).
class OwnerDialog : public coretest::TestDialog {
public:
    explicit OwnerDialog(UINT first = WM_USER + 100) : first_(first) {}

    struct Posted {
        UINT message = 0;
        WPARAM wparam = 0;
        LPARAM lparam = 0;
    };
    std::vector<Posted> posted;

    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override {
        if (msg >= first_ && msg < 0xC000) {
            posted.push_back({msg, wparam, lparam});
        }
        return TestDialog::OnWindowMessage(msg, wparam, lparam);
    }

private:
    UINT first_;
};

class SkinnedControlsTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LumoUI::SetApplicationFolder(Utf8ToWide(BRIMLOW_OUT_DIR) + L"/");
    }
    void TearDown() override {
        CoreTest::TearDown();
        LumoUI::SetApplicationFolder(L"");
    }

    // The screen's colour at a point, as the display composes the shown windows.
    ARGB ScreenColor(CPoint pt) const { return display->CaptureScreen().Color(pt.x, pt.y); }
};

}  // namespace controlstest
