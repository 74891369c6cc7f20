// Pictures: the show modes, images that cannot be loaded, and the animated picture that stops
// while it is hidden.
#include <filesystem>

#include "controls_test_support.h"
#include "lumoui/controls/m_picture.h"
#include "lumoui/core/c_gif_picture.h"
#include "lumoui/core/m_panel.h"

namespace controlstest {
namespace {

using LumoUI::MPicture;
using PictureTest = ControlsTest;

// The image's three fills and a white; every probe in the show-mode test expects one of these or
// the dialog background.
constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kGreen = 0xFF00FF00;
constexpr ARGB kBlue = 0xFF0000FF;
constexpr ARGB kWhite = 0xFFFFFFFF;

// A 20 x 20 image: a 4-pixel red border around green, and a blue centre pixel block.
void WritePicture(coretest::ScopedAppFolder& app) {
    // A 20 x 20 image: red in rows and columns 0–3 and 16–19, green in 4–15, and blue in the 2 x 2
    // block at 9–10. The probes below are placed on these bands.
    LumoUI::Bitmap b(20, 20);
    b.Clear(kRed);
    b.Fill(CRect(4, 4, 16, 16), kGreen);
    b.Fill(CRect(9, 9, 11, 11), kBlue);
    app.WriteSkin("pic.png", b);
}

TEST_F(PictureTest, EachShowModeFillsThePictureAsItSays) {
    WritePicture(app);
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    // The control is 80 x 60 at (50, 50) in the dialog. Probes are given in picture coordinates,
    // and the loop adds 50 to each before it reads the shown image.
    auto* pic = static_cast<MPicture*>(
        dlg.CreateControl(L"MPicture", 40, CRect(50, 50, 130, 110), L"", 1, 1));  // 80 x 60
    // ASSERT, so that no case runs against an empty picture.
    ASSERT_EQ(pic->SetImage(L"pic.png", 1), 1);
    struct Probe {
        CPoint at;  // in the picture
        ARGB color;
    };
    // The cases run in order on one control with no reset, so each starts from whatever the
    // previous one set. Traced: centred puts the image at (30, 20), so (40, 30) is image (10, 10),
    // blue. Right and bottom puts it at (60, 40), so (79, 59) is image (19, 19). Tiled repeats
    // every 20 pixels, so (70, 50) is image (10, 10) again. Stretched scales by 4 and 3, so (24,
    // 18) is image (6, 6), green.
    const struct {
        const char* what;
        std::function<void()> set;
        std::vector<Probe> probes;
    } cases[] = {
        {"natural, centred",
         [&] { pic->SetAlignment(1, 4); },
         {{{30, 20}, kRed}, {{40, 30}, kBlue}, {{5, 5}, kBackground}}},
        {"natural, right and bottom",
         [&] { pic->SetAlignment(2, 8); },
         {{{60, 40}, kRed}, {{79, 59}, kRed}, {{59, 39}, kBackground}}},
        {"natural, left and top",
         [&] { pic->SetAlignment(0, 0); },
         {{{0, 0}, kRed}, {{10, 10}, kBlue}, {{20, 20}, kBackground}}},
        {"tiled",
         [&] { pic->SetShowMode(LumoUI::ShowModeTile, 0); },
         {{{10, 10}, kBlue}, {{30, 10}, kBlue}, {{70, 50}, kBlue}, {{79, 59}, kRed}}},
        {"stretched",
         [&] { pic->SetShowMode(LumoUI::ShowModeStretch, 0); },
         {{{2, 2}, kRed}, {{40, 30}, kBlue}, {{24, 18}, kGreen}, {{77, 57}, kRed}}},
        {"nine-grid",
         [&] { pic->SetShowMode(LumoUI::ShowModeFrame, 4); },
         {{{2, 2}, kRed}, {{40, 2}, kRed}, {{10, 10}, kGreen}, {{40, 30}, kBlue}}},
        {"nine-grid with margins",
         [&] { pic->SetShowModeMID(8, 8, 8, 8); },
         {{{2, 2}, kRed}, {{40, 6}, kGreen}, {{10, 30}, kGreen}, {{40, 30}, kBlue}}},
        {"a part stretched",
         [&] {
             // The custom part is just the blue block. Stretched over all 80 x 60, it turns even
             // the control's corners blue.
             pic->SetCustomRect(CRect(9, 9, 11, 11));
             pic->SetShowMode(LumoUI::ShowModeCustom, 0);
         },
         {{{0, 0}, kBlue}, {{79, 59}, kBlue}}},
    };
    for (const auto& c : cases) {
        c.set();
        // The image is captured again after each setter, so every case checks its own drawing.
        const LumoUI::HeadlessImage shown = Shown(hwnd);
        for (const Probe& p : c.probes) {
            EXPECT_TRUE(SameColor(shown.Color(50 + p.at.x, 50 + p.at.y), p.color))
                << c.what << " at " << p.at.x << "," << p.at.y;
        }
    }
}

TEST_F(PictureTest, ShowModeChangesAndMissingImagesHaveDefinedResults) {
    WritePicture(app);
    RecordingOwner owner;
    // Built on a recording owner and with no dialog, so repaint requests can be counted directly.
    MPicture pic(&owner, 1, CRect(0, 0, 40, 40), 1, 1);
    EXPECT_EQ(pic.SetImage(L"pic.png", 0), 1) << "works without a window; a count below 1 is 1";
    EXPECT_EQ(pic.GetImageSize(), CSize(20, 20));
    // SetShowMode returns 1 only when the mode or the corner size changes. A repeat gives 0, and
    // so does an unknown mode, which leaves the frame mode in place.
    EXPECT_EQ(pic.SetShowMode(LumoUI::ShowModeNormal, 4), 0) << "already shown";
    EXPECT_EQ(pic.SetShowMode(LumoUI::ShowModeFrame, 4), 1);
    EXPECT_EQ(pic.SetShowMode(LumoUI::ShowModeFrame, 4), 0);
    EXPECT_EQ(pic.SetShowMode(LumoUI::ShowModeFrame, 6), 1) << "mode 3 with another corner";
    EXPECT_EQ(pic.SetShowMode(static_cast<LumoUI::enumShowMode>(9), 0), 0) << "no such mode";
    EXPECT_EQ(pic.GetShowMode(), LumoUI::ShowModeFrame);
    // The count is taken here, so that only the two failed loads below are counted.
    const size_t repaints = owner.updates.size();
    // A failed load clears the current image rather than keeping the old one, and still asks for a
    // repaint.
    EXPECT_EQ(pic.SetImage(L"missing.png", 1), 0);
    EXPECT_EQ(pic.GetImage(), nullptr) << "the picture is empty";
    EXPECT_EQ(pic.SetImage(nullptr, 1), 0);
    EXPECT_EQ(owner.updates.size(), repaints + 2) << "repainted each time";
    EXPECT_EQ(owner.updates.back().code, 1);

    // An empty picture and a custom part outside the image draw nothing.
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    auto* shown = static_cast<MPicture*>(
        dlg.CreateControl(L"MPicture", 41, CRect(50, 50, 90, 90), L"", 1, 1));
    shown->SetImage(L"pic.png", 1);
    // This part lies wholly outside the 20 x 20 image. An empty ink rectangle means no pixel
    // differs from the background.
    shown->SetCustomRect(CRect(100, 100, 200, 200));
    shown->SetShowMode(LumoUI::ShowModeCustom, 0);
    EXPECT_TRUE(Ink(Shown(hwnd), CRect(50, 50, 90, 90), kBackground).IsRectEmpty());
    shown->SetShowMode(LumoUI::ShowModeStretch, 0);
    // After a failed load the stretch mode has no image, so again nothing is drawn.
    shown->SetImage(L"missing.png", 1);
    EXPECT_TRUE(Ink(Shown(hwnd), CRect(50, 50, 90, 90), kBackground).IsRectEmpty());
}

TEST_F(PictureTest, AnAnimatedPictureStopsWhileItOrAParentIsHidden) {
    // std::filesystem::copy_file does not create missing directories, so a file is written first
    // to make the skin folder exist.
    app.folder.WriteFile("skins/theme1/.keep", "");
    std::filesystem::copy_file(std::string(BRIMLOW_FIXTURES_DIR) + "/gfx/two_frames.gif",
                               app.SkinPath("two.gif"));
    TestDialog dlg;
    LumoUI::MPanel* page = nullptr;
    // The page is made inside the build callback, so it exists only after Open.
    dlg.build = [&](TestDialog& d) { page = d.Add<LumoUI::MPanel>(9, CRect(0, 0, 300, 200), 1); };
    dlg.Open();
    auto* gif = static_cast<LumoUI::CGifPicture*>(
        page->CreateControl(L"CGifPicture", 10, CRect(10, 10, 50, 50), L"", 1, 1));
    ASSERT_EQ(gif->SetImage(L"two.gif", 4), 1);
    // The picture is added to the dialog's timer before the timer is set and before running is
    // turned on.
    gif->AddMTimer();
    dlg.SetMTimer(10);
    ASSERT_EQ(gif->SetRunState(1, 0), 1);
    // The two frames alternate: frame 1 after 50 of virtual time. While hidden it stays at 1
    // through 200 of time, and 50 after the page reappears it has wrapped back to 0.
    display->AdvanceTime(50);
    EXPECT_EQ(gif->GetActiveFrame(), 1) << "runs while shown";

    gif->SetVisible(0);
    display->AdvanceTime(200);
    EXPECT_EQ(gif->GetActiveFrame(), 1) << "hidden";
    gif->SetVisible(1);
    page->SetVisible(0);
    display->AdvanceTime(200);
    EXPECT_EQ(gif->GetActiveFrame(), 1) << "its page hidden";
    page->SetVisible(1);
    display->AdvanceTime(50);
    EXPECT_EQ(gif->GetActiveFrame(), 0) << "runs again";
}

}  // namespace
}  // namespace controlstest
