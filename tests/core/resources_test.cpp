// Images of a window: the skin-path cache with its first-count rule and retries, state strips,
// one decode per window, the resources of the toolkit and of the program, and icon files.
#include "core_test_support.h"
#include "lumoui/core/m_control_font.h"
#include "lumoui/core/m_image_list.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/manager.h"
#include "lumoui/core/module_resources.h"

namespace coretest {
namespace {

using LumoUI::ImgResInfo;
using LumoUI::MControlFont;
using ResourcesTest = CoreTest;

// A control with an empty DrawControl, used here only to reach the image calls it inherits
// (SetImage, GetImage, GetImageSize, GetFrameRect) without drawing anything.
class Picture : public MControlFont {
public:
    Picture(MObject* parent, UINT id, CRect rect) : MControlFont(parent, id, rect, L"", 1, 1, 1) {}
    void DrawControl(HDC&, CRect) override {}
};

// The skin file is written only after a first request has failed, so the second call can succeed
// only if that failure was not remembered. The count given with the first successful request fixes
// the frame width: 100 / 4 = 25.
TEST_F(ResourcesTest, TheFirstRequestSetsTheFrameWidthAndAFailedLoadIsTriedAgain) {
    ScopedAppFolder app;
    TestDialog dlg;
    dlg.Open();
    LumoUI::PaintManager& pm = dlg.GetPaintManager();
    EXPECT_EQ(pm.AddImgResInfo(L"btn_checkbox.png", 4), nullptr) << "not there yet";
    app.WriteSkin("btn_checkbox.png", 100, 20);
    const ImgResInfo* first = pm.AddImgResInfo(L"btn_checkbox.png", 4);
    ASSERT_NE(first, nullptr) << "tried again";
    EXPECT_EQ(first->frameWidth, 25);
    EXPECT_EQ(first->height, 20);
    // Same path with another count: the cached entry comes back unchanged, still 25 wide rather
    // than 100 / 2 = 50.
    const ImgResInfo* second = pm.AddImgResInfo(L"btn_checkbox.png", 2);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->frameWidth, 25) << "the first count stays";
    // Only the exact spelling passed to WriteSkin is found; a differently cased path gives nullptr
    // rather than the cached entry.
    EXPECT_EQ(pm.AddImgResInfo(L"BTN_CHECKBOX.png", 4), nullptr) << "paths are case-sensitive";
}

// Frame width is the whole width over the count in integer division: 100 / 4 = 25 and 100 / 3 =
// 33. Frame n spans n * width to (n + 1) * width, so the three-frame strip ends its last frame at
// 99.
TEST_F(ResourcesTest, AStateStripIsCutIntoFramesOfTheWholeWidthDividedByTheCount) {
    ScopedAppFolder app;
    app.WriteSkin("strip4.png", 100, 30);
    app.WriteSkin("strip3.png", 100, 30);
    TestDialog dlg;
    Picture* four = nullptr;
    Picture* three = nullptr;
    dlg.build = [&](TestDialog& d) {
        // Built with no parent, this control has no paint manager to load through, so SetImage
        // returns 0 and the image stays null.
        Picture loose(nullptr, 9, CRect());
        EXPECT_EQ(loose.SetImage(L"strip4.png", 4), 0) << "no paint manager yet";
        EXPECT_EQ(loose.GetImage(), nullptr);
        four = d.Add<Picture>(1, CRect(0, 0, 25, 30));
        three = d.Add<Picture>(2, CRect(0, 40, 33, 70));
    };
    dlg.Open();
    // Called after Open, once the dialog's paint manager exists for the controls to load through.
    ASSERT_EQ(four->SetImage(L"strip4.png", 4), 1);
    ASSERT_EQ(three->SetImage(L"strip3.png", 3), 1);
    EXPECT_EQ(four->GetImageSize(), CSize(25, 30));
    // Frame 3 of four: left 3 * 25 = 75, right 100, and the full height of 30.
    EXPECT_EQ(four->GetFrameRect(3), CRect(75, 0, 100, 30));
    EXPECT_EQ(three->GetImageSize(), CSize(33, 30));
    EXPECT_EQ(three->GetFrameRect(2), CRect(66, 0, 99, 30)) << "the last pixel is never shown";
}

TEST_F(ResourcesTest, EachWindowDecodesAnImageOnceForAllItsControls) {
    ScopedAppFolder app;
    app.WriteSkin("shared.png", 40, 10);
    // images[w][c] holds the image pointer of control c in window w, compared below.
    const LumoUI::Image* images[2][2] = {};
    TestDialog dialogs[2];
    for (int w = 0; w < 2; ++w) {
        dialogs[w].Open();
        for (int c = 0; c < 2; ++c) {
            auto* picture = dialogs[w].Add<Picture>(c + 1, CRect(0, 0, 10, 10));
            ASSERT_EQ(picture->SetImage(L"shared.png", 4), 1);
            images[w][c] = picture->GetImage();
        }
    }
    EXPECT_EQ(images[0][0], images[0][1]);
    EXPECT_EQ(images[1][0], images[1][1]);
    // Each window's paint manager decodes the file for itself, so the two windows hold different
    // Image objects.
    EXPECT_NE(images[0][0], images[1][0]) << "one decode per window";
}

TEST_F(ResourcesTest, ToolkitAndProgramResourcesAreFoundByIdentifierAndType) {
    TestDialog dlg;
    dlg.Open();
    LumoUI::PaintManager& pm = dlg.GetPaintManager();
    // The paint manager reports 102 and 101 as its vertical and horizontal scroll image
    // identifiers, and those are the ones loaded next.
    EXPECT_EQ(pm.GetScrollVID(), 102u);
    EXPECT_EQ(pm.GetScrollHID(), 101u);
    // The last argument picks where to look: 0 finds 102 among the toolkit's resources, while 1 on
    // the same identifier gives nullptr.
    const ImgResInfo* vertical = pm.AddImgResInfo(102, L"PNG", 4, 0);
    ASSERT_NE(vertical, nullptr) << "shipped beside the library";
    EXPECT_EQ(CSize(vertical->frameWidth, vertical->height), CSize(7, 239));
    // The type is written in lower case here and is still found.
    const ImgResInfo* horizontal = pm.AddImgResInfo(101, L"png", 1, 0);
    ASSERT_NE(horizontal, nullptr);
    EXPECT_EQ(CSize(horizontal->frameWidth, horizontal->height), CSize(22, 20));
    EXPECT_EQ(pm.AddImgResInfo(102, L"PNG", 4, 1), nullptr) << "the program has no 102";

    // Program resources come from a folder registered for the program module, one file per
    // identifier (7.png). Manager::SetInstance must also name that module before SetImage(7, ...)
    // or LoadBKImage can find the file.
    TempFolder resources;
    LumoUI::Bitmap icon(12, 6);
    icon.Clear(0xFF00FF00);
    resources.WriteFile("7.png", "");
    ASSERT_TRUE(icon.SavePng(Utf8ToWide(resources / "7.png")));
    LumoUI::SetModuleResourceFolder(LumoUI::GetProgramModule(), Utf8ToWide(resources.Path()));
    LumoUI::Manager::SetInstance(LumoUI::GetProgramModule());
    auto* picture = dlg.Add<Picture>(1, CRect(0, 0, 10, 10));
    EXPECT_EQ(picture->SetImage(7, L"PNG", 2), 1);
    // The 12 by 6 picture split into 2 frames gives 6 by 6.
    EXPECT_EQ(picture->GetImageSize(), CSize(6, 6));
    EXPECT_EQ(picture->SetImage(8, L"PNG", 2), 0);
    EXPECT_EQ(dlg.LoadBKImage(7, L"PNG"), 1);
    // Once the instance is cleared and the folder reset, the same identifier no longer loads.
    LumoUI::Manager::SetInstance(nullptr);
    LumoUI::SetModuleResourceFolder(LumoUI::GetProgramModule(), L"");
    EXPECT_EQ(dlg.LoadBKImage(7, L"PNG"), 0) << "no program module";
}

// The loaded icon is at least 32 pixels wide and square. A plain PNG path loads too, and a path
// with no file gives nullptr.
TEST_F(ResourcesTest, AnIconFileGivesItsLargestPicture) {
    const std::unique_ptr<LumoUI::Image> icon = LumoUI::MRender::LoadIconFromFile(
        Utf8ToWide(std::string(BRIMLOW_OUT_DIR) + "/skins/theme1/Brimlow.ico"));
    ASSERT_NE(icon, nullptr);
    EXPECT_GE(icon->GetWidth(), 32);
    EXPECT_EQ(icon->GetWidth(), icon->GetHeight());
    EXPECT_NE(LumoUI::MRender::LoadIconFromFile(
                  Utf8ToWide(std::string(BRIMLOW_OUT_DIR) + "/lumoui-resources/101.png")),
              nullptr)
        << "any image file serves";
    EXPECT_EQ(LumoUI::MRender::LoadIconFromFile(L"/nonexistent.ico"), nullptr);
}

// AddImage returns the new index, or -1 when the file does not load, and nothing is kept for the
// failure. InsertImage at 0 moves icons.png to index 1, as FindIndex(10) shows. Its icon size is
// 60 / 3 = 20 by 20.
TEST(ImageListTest, ImagesAreKeptInOrderAndFoundByIdentifier) {
    ScopedAppFolder app;
    app.WriteSkin("icons.png", 60, 20, 0xFFFF0000);
    app.WriteSkin("one.png", 16, 16, 0xFF0000FF);
    LumoUI::MImageList list;
    EXPECT_EQ(list.AddImage(L"icons.png", 3, 10), 0);
    EXPECT_EQ(list.AddImage(L"missing.png", 1, 11), -1);
    EXPECT_EQ(list.InsertImage(0, L"one.png", 1, 12), 0);
    ASSERT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(list.FindIndex(10), 1);
    EXPECT_EQ(list.GetIconSize(1), CSize(20, 20));
    EXPECT_EQ(list.FindImage(11), nullptr);

    LumoUI::Bitmap target(40, 40);
    LumoUI::Graphics graphics(target);
    list.SetDrawImgSize(CSize(10, 10));
    // Item 1 is drawn at (5, 5) at the 10 by 10 draw size, covering pixels 5 to 14. So (9, 9)
    // takes the strip's colour and (15, 15) stays 0.
    list.DrawItemIcon(graphics, 1, 5, 5, 2);
    list.DrawItemIcon(graphics, 7, 0, 0);  // out of range: nothing
    EXPECT_EQ(target.GetPixel(9, 9), 0xFFFF0000u);
    EXPECT_EQ(target.GetPixel(15, 15), 0u) << "drawn at the set size";
    list.DelAllImages();
    EXPECT_EQ(list.GetImageCount(), 0);
}

}  // namespace
}  // namespace coretest

namespace coretest {
namespace {

// Frame 0 is the first 30 by 20 half of a 60 by 20 strip, stretched to 90 by 33 with the value 4
// passed as the last argument. The result is cached by frame and target size: the same request
// returns the same pointer, a width of 91 makes a new drawing, and a zero width gives nullptr.
TEST_F(ResourcesTest, ANineGridDrawingIsMadeOnceForAFrameAndSizeAndMatchesDrawingItDirectly) {
    ScopedAppFolder app;
    LumoUI::Bitmap strip(60, 20);
    strip.Clear(0xFF204060);
    // A half-transparent centre makes the pixel comparison below also check that blending matches.
    strip.Fill(CRect(4, 4, 26, 16), 0x80C08000);  // half-transparent centre of frame 0
    app.WriteSkin("frame.png", strip);
    TestDialog dlg;
    dlg.Open();
    LumoUI::PaintManager& pm = dlg.GetPaintManager();
    const ImgResInfo* info = pm.AddImgResInfo(L"frame.png", 2);
    ASSERT_NE(info, nullptr);
    const CRect frame(0, 0, 30, 20);
    const auto drawn = pm.GetNineGrid(info->image.get(), frame, CSize(90, 33), 4);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(pm.GetNineGrid(info->image.get(), frame, CSize(90, 33), 4), drawn) << "shared";
    EXPECT_NE(pm.GetNineGrid(info->image.get(), frame, CSize(91, 33), 4), drawn);
    EXPECT_EQ(pm.GetNineGrid(info->image.get(), frame, CSize(0, 33), 4), nullptr);

    LumoUI::Bitmap direct(90, 33);
    {
        LumoUI::Graphics g(direct);
        // The direct drawing uses the same source rectangle (0, 0, 30, 20) and the same 4, so any
        // pixel difference comes from the cache.
        LumoUI::MRender::DrawImageFrame(g, info->image.get(), CRect(0, 0, 90, 33), 0, 0, 30, 20, 4);
    }
    for (int y = 0; y < 33; ++y) {
        for (int x = 0; x < 90; ++x) {
            ASSERT_EQ(drawn->GetPixel(x, y), direct.GetPixel(x, y)) << x << "," << y;
        }
    }
    pm.ClearImgResInfo();
    // A count of 1 means only `drawn` still holds the drawing: ClearImgResInfo dropped the paint
    // manager's copy along with its images.
    EXPECT_EQ(drawn.use_count(), 1) << "the window's drawings go with its images";
}

}  // namespace
}  // namespace coretest
