// What the control tests share: a test dialog on the headless display, with an application
// folder of its own that holds the staged text face and skin strips whose frames each have a
// colour of their own, so that a probe of the window's pixels tells which frame is shown.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/core_test_support.h"
#include "lumoui/core/notifications.h"
#include "lumoui/gfx/bitmap.h"

namespace controlstest {

using coretest::RecordingOwner;
using coretest::TestDialog;
using LumoUI::HDC;
using LumoUI::MControl;

// One colour per frame, opaque and far apart.
inline constexpr ARGB kFrameColors[8] = {0xFF2040C0, 0xFF20C040, 0xFFC02040, 0xFF808020,
                                         0xFF20A0A0, 0xFFA020A0, 0xFFE08000, 0xFF0080E0};
inline constexpr ARGB kBackground = 0xFF090D13;  // the test dialog's background colour

// The numbers of the notifications a recording got, in order.
template <typename Notes>
std::vector<UINT> Codes(const Notes& notes) {
    std::vector<UINT> codes;
    for (const auto& n : notes) {
        codes.push_back(n.code);
    }
    return codes;
}

// Colours equal but for rounding, alpha left out.
inline ::testing::AssertionResult SameColor(ARGB actual, ARGB expected) {
    if (coretest::NearColor(actual | 0xFF000000, expected | 0xFF000000, false)) {
        return ::testing::AssertionSuccess();
    }
    char text[48];
    std::snprintf(text, sizeof text, "0x%08X is not 0x%08X", actual, expected);
    return ::testing::AssertionFailure() << text;
}

class ControlsTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        app.folder.WriteFile("font/.keep", "");
        std::filesystem::copy_file(
            std::string(BRIMLOW_OUT_DIR) + "/font/SourceHanSansCN-Regular.otf",
            app.folder / "font/SourceHanSansCN-Regular.otf");
    }

    // A strip of `frames` frames of w x h, frame i filled with kFrameColors[i].
    void WriteStrip(const std::string& name, int frames, int w, int h) {
        LumoUI::Bitmap strip(frames * w, h);
        for (int i = 0; i < frames; ++i) {
            strip.Fill(CRect(i * w, 0, (i + 1) * w, h), kFrameColors[i % 8]);
        }
        app.WriteSkin(name, strip);
    }

    // Paints what is pending and gives the window's contents.
    LumoUI::HeadlessImage Shown(HWND hwnd) {
        Pump();
        return display->WindowImage(hwnd);
    }
    // A client pixel of the window as shown now, without alpha.
    ARGB At(HWND hwnd, int x, int y) { return Shown(hwnd).Color(x, y) | 0xFF000000; }

    // The smallest rectangle holding every pixel of `area` that is not `background`;
    // empty when there is none.
    static CRect Ink(const LumoUI::HeadlessImage& image, CRect area, ARGB background) {
        CRect box;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (!coretest::NearColor(image.Color(x, y) | 0xFF000000, background | 0xFF000000,
                                         false)) {
                    box.UnionRect(box, CRect(x, y, x + 1, y + 1));
                }
            }
        }
        return box;
    }

    coretest::ScopedAppFolder app;
};

}  // namespace controlstest
