// The faces of a window: the private fonts of the font folder registered at Init, the
// toolkit's own font, and the rule that toolkit text always uses the toolkit-wide face.
#include <filesystem>

#include "core_test_support.h"
#include "lumoui/core/manager.h"
#include "lumoui/gfx/text_bounds.h"

namespace coretest {
namespace {

using FontsTest = CoreTest;

// A face file staged in the build output. The first test copies it into the app's font folder and
// expects it to report the family "Open Sans", whatever its file name says.
const std::string kStagedFace = std::string(BRIMLOW_OUT_DIR) + "/font/SourceHanSansCN-Regular.otf";

// Restores the toolkit-wide face a test changes.
class ScopedFaceName {
public:
    // Reads the toolkit-wide face when built and writes it back when destroyed, so a test that
    // calls SetFontName leaves nothing changed for later tests.
    ScopedFaceName() : saved_(LumoUI::Manager::GetFontName()) {}
    ~ScopedFaceName() { LumoUI::Manager::SetFontName(saved_); }

private:
    CString saved_;
};

TEST_F(FontsTest, TheFontFolderFaceIsRegisteredAndServesWhateverFaceIsAskedFor) {
    ScopedAppFolder app;
    app.folder.WriteFile("font/.keep", "");
    std::filesystem::copy_file(kStagedFace, app.folder / "font/SourceHanSansCN-Regular.otf");
    TestDialog dlg;
    dlg.Open();
    LumoUI::PaintManager& pm = dlg.GetPaintManager();
    // A name matching the file, an unrelated face and an empty string all resolve to the one
    // registered family, so the lookup does not go by the asked name.
    for (const wchar_t* asked : {L"SourceHanSansCN-Regular", L"Arial", L""}) {
        const std::optional<LumoUI::FontFamily> family = pm.FindTempFont(asked);
        ASSERT_TRUE(family) << WideToUtf8(asked);
        EXPECT_EQ(family->GetFamilyName(), L"Open Sans") << "the staged file's face";
    }
    dlg.DestroyWindow();
    Pump();
    // Destroying the window and pumping its messages empties the registry, so the same lookup then
    // gives an empty optional.
    EXPECT_FALSE(pm.FindTempFont(L"Arial")) << "the registry is emptied with the window";
}

TEST_F(FontsTest, ArialResolvesToTheMetricCompatibleFaceOfTheFontFolder) {
    ScopedAppFolder app;
    app.folder.WriteFile("font/.keep", "");
    std::filesystem::copy_file(std::string(BRIMLOW_OUT_DIR) + "/font/Arial.ttf",
                               app.folder / "font/Arial.ttf");
    TestDialog dlg;
    dlg.Open();
    // The lookup ignores case: both spellings map to the same substitute.
    EXPECT_EQ(LumoUI::FontFamily::ResolveFace(L"Arial"), L"Liberation Sans");
    EXPECT_EQ(LumoUI::FontFamily::ResolveFace(L"arial"), L"Liberation Sans");
    // Text asked for in Arial is laid out in the staged face.
    const LumoUI::StringFormat format;
    // Equal bounds show the text is laid out in the substitute. The next check shows the font
    // still reports the name it was asked for.
    EXPECT_EQ(
        LumoUI::MeasureTextBounds(LumoUI::Font(L"Arial", 14.0f), format, L"Edit 1234"),
        LumoUI::MeasureTextBounds(LumoUI::Font(L"Liberation Sans", 14.0f), format, L"Edit 1234"));
    EXPECT_EQ(LumoUI::Font(L"Arial", 14.0f).GetFaceName(), L"Arial");
}

TEST_F(FontsTest, WithoutTheFaceFileAnInstalledFaceOrNothingIsFound) {
    ScopedAppFolder app;
    ScopedFaceName restore;
    TestDialog dlg;
    dlg.Open();
    LumoUI::PaintManager& pm = dlg.GetPaintManager();
    // With no font folder the default face is not found. After the toolkit face is set to an
    // installed one, any unknown name falls back to it.
    EXPECT_FALSE(pm.FindTempFont(L"Open Sans")) << "the default face is not installed";
    LumoUI::Manager::SetFontName(L"DejaVu Sans");
    const std::optional<LumoUI::FontFamily> installed = pm.FindTempFont(L"Something else");
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->GetFamilyName(), L"DejaVu Sans");
}

TEST_F(FontsTest, TheToolkitFontResourceIsUsableByItsFaceName) {
    TestDialog dlg;
    dlg.Open();
    LumoUI::PaintManager& pm = dlg.GetPaintManager();
    // Returns 1 for the toolkit's own resource identifier and 0 for an identifier that has no
    // resource.
    EXPECT_EQ(pm.AddGDITempFont(LumoUI::PaintManager::kFontResource), 1);
    EXPECT_EQ(pm.AddGDITempFont(999), 0) << "no such resource";
    const std::optional<LumoUI::FontFamily> semibold =
        pm.AddTempFont(L"Toolkit", LumoUI::PaintManager::kFontResource);
    ASSERT_TRUE(semibold);
    EXPECT_TRUE(LumoUI::FontFamily::Installed(semibold->GetFamilyName()));
    // A path with no file behind it gives an empty optional, not a family.
    EXPECT_FALSE(pm.AddTempFont(L"None", L"/nonexistent.ttf"));
}

}  // namespace
}  // namespace coretest
