// The composed main window at display scale 2 shows what it shows at 1, with twice the pixels
// each way, every image taken from its double-density variant.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/composed_window_fixture.h"
#include "lumoui/controls/c_device_ctrl.h"
#include "lumoui/gfx/image_variants.h"

namespace mainwindow {
namespace {

struct PageImage {
    int tab = 0;
    LumoUI::HeadlessImage image;
};

// How far a 2x picture, averaged down to 1x, strays from the 1x picture: the mean difference
// per channel, and the share of pixels where some channel is more than a quarter off.
struct Difference {
    double mean = 0;
    double strayShare = 0;
};

int Channel(uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

Difference Compare(const LumoUI::HeadlessImage& one, const LumoUI::HeadlessImage& two) {
    Difference difference;
    size_t strays = 0;
    double total = 0;
    for (int y = 0; y < one.Height(); ++y) {
        for (int x = 0; x < one.Width(); ++x) {
            const uint32_t a = one.Pixel(x, y);
            bool stray = false;
            for (const int shift : {0, 8, 16, 24}) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        sum += Channel(two.Pixel(2 * x + dx, 2 * y + dy), shift);
                    }
                }
                const int off = std::abs(sum / 4 - Channel(a, shift));
                total += off;
                stray = stray || off > 64;
            }
            strays += stray ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(one.Width()) * one.Height();
    difference.mean = total / (pixels * 4);
    difference.strayShare = static_cast<double>(strays) / pixels;
    return difference;
}

class ScaledPagesTest : public ComposedWindowTest {
protected:
    // Each page of the window (home and the four tabs) as the display shows it at `scale`.
    std::vector<PageImage> RenderPages(double scale) {
        LumoUI::HeadlessOptions options;
        options.scale = scale;
        options.screenWidth = static_cast<int>(1920 * scale);
        options.screenHeight = static_cast<int>(1080 * scale);
        display = LumoUI::UseHeadlessBackend(options);
        std::vector<PageImage> pages;
        if (display == nullptr) {
            ADD_FAILURE() << "a window survived";
            return pages;
        }
        OpenComposed();
        // The keyboard chosen in the list, as a user does, so that the pages show it.
        auto* list =
            dynamic_cast<LumoUI::CDeviceCtrl*>(window->GetControl(KeyboardDlg::kDeviceListId));
        LumoUI::CDeviceCtrl::Device device;
        if (list == nullptr || !list->GetDevice(0, &device)) {
            ADD_FAILURE() << "no keyboard in the list";
            return pages;
        }
        CPoint row = device.rect.CenterPoint();
        row.Offset(list->GetRect().left, list->GetRect().top);
        const CPoint at = Screen(row.x, row.y);
        const auto toDevice = [scale](CPoint p) {
            return CPoint(static_cast<int>((p.x + 0.5) * scale),
                          static_cast<int>((p.y + 0.5) * scale));
        };
        display->MoveMouse(toDevice(CPoint(at.x - 2, at.y - 2)));
        LumoUI::HeadlessBackend::Pump();
        display->Click(toDevice(at));
        Settle();
        for (const int tab : {1, 2, 3, 5, 0}) {
            window->SelectTab(tab);
            LumoUI::HeadlessBackend::Pump();
            Settle();
            pages.push_back({tab, display->WindowImage(Hwnd())});
        }
        window.reset();
        LumoUI::HeadlessBackend::Pump();
        return pages;
    }
};

TEST_F(ScaledPagesTest, EveryPageAtTwoAgreesWithOneAndUsesDoubleDensityImages) {
    backend->AddKeyboard(SimulatedK201(0));
    const std::vector<PageImage> one = RenderPages(1.0);
    LumoUI::ClearImageFallbacks();
    const std::vector<PageImage> two = RenderPages(2.0);
    for (const CString& file : LumoUI::ImageFallbacks()) {
        ADD_FAILURE() << "drawn without a double-density variant: " << WideToUtf8(file);
    }
    ASSERT_EQ(one.size(), two.size());
    for (size_t i = 0; i < one.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "tab " << one[i].tab);
        ASSERT_EQ(one[i].image.Size(), CSize(1280, 720));
        ASSERT_EQ(two[i].image.Size(), CSize(2560, 1440));
        const Difference difference = Compare(one[i].image, two[i].image);
        EXPECT_LT(difference.mean, 3.0);
        EXPECT_LT(difference.strayShare, 0.01);
        // A folder named by BRIMLOW_KEEP_SCALED_PAGES keeps the pictures for a look.
        if (const char* keep = std::getenv("BRIMLOW_KEEP_SCALED_PAGES"); keep != nullptr) {
            const std::string stem = std::string(keep) + "/tab" + std::to_string(one[i].tab);
            one[i].image.SavePng(Utf8ToWide(stem + "-1x.png"));
            two[i].image.SavePng(Utf8ToWide(stem + "-2x.png"));
        }
    }
}

}  // namespace
}  // namespace mainwindow
