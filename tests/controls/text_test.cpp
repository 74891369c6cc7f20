// Labels: alignments, wrapping, background, shadow, icon, the marked substring, long and odd
// titles, and the repaint requests of their setters.
#include "controls_test_support.h"
#include "lumoui/controls/m_text.h"

namespace controlstest {
namespace {

using LumoUI::MText;
using TextTest = ControlsTest;

// A 260 x 60 label well inside the dialog, so ink outside it can be told apart.
const CRect kLabel(20, 20, 280, 80);

MText* MakeLabel(TestDialog& dlg, const wchar_t* title) {
    auto* label = static_cast<MText*>(dlg.CreateControl(L"MText", 30, kLabel, title, 1, 1));
    EXPECT_NE(label, nullptr);
    label->UpdateControl(1, 0);  // made after the window's first paint
    return label;
}

TEST_F(TextTest, TheTitleIsPlacedByBothAlignments) {
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    MText* label = MakeLabel(dlg, L"Speed");
    // A label starts out disabled.
    EXPECT_EQ(label->IsEnabled(), 0) << "a label is made disabled";
    struct Place {
        UINT h;
        UINT v;
    };
    std::vector<CRect> inks;
    for (const Place p : {Place{0, 0}, Place{1, 4}, Place{2, 8}}) {
        label->SetAlignment(p.h, p.v);
        inks.push_back(Ink(Shown(hwnd), kLabel, kBackground));
        ASSERT_FALSE(inks.back().IsRectEmpty());
    }
    // Each placement is judged by the gaps between the ink and the label's edges. The gap is small
    // at the aligned edge and roughly equal on both sides when centred.
    EXPECT_LE(inks[0].left - kLabel.left, 2);
    EXPECT_LE(inks[0].top - kLabel.top, 6);
    EXPECT_LE(std::abs((inks[1].left - kLabel.left) - (kLabel.right - inks[1].right)), 2);
    EXPECT_LE(std::abs((inks[1].top - kLabel.top) - (kLabel.bottom - inks[1].bottom)), 4);
    EXPECT_LE(kLabel.right - inks[2].right, 2);
    EXPECT_LE(kLabel.bottom - inks[2].bottom, 6);
    // Alignment moves the text but does not change its drawn size.
    EXPECT_EQ(inks[0].Size(), inks[2].Size());
}

TEST_F(TextTest, AMultiLineLabelWrapsAndCentresItsLinesWhenAsked) {
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    MText* label = MakeLabel(dlg, L"The keyboard was not found. Connect it and try again.");
    const CRect single = Ink(Shown(hwnd), kLabel, kBackground);
    label->EnableMultiLine(1);
    label->EnableVCenter(1);
    label->SetAlignment(0, 0);  // the centre flag holds over the vertical alignment
    const CRect wrapped = Ink(Shown(hwnd), kLabel, kBackground);
    // More than 10 pixels taller than the single line means a second line.
    EXPECT_GT(wrapped.Height(), single.Height() + 10) << "two lines";
    EXPECT_LE(std::abs((wrapped.top - kLabel.top) - (kLabel.bottom - wrapped.bottom)), 5);
    // Without multi-line, the title is clipped at the label's right edge instead of wrapping.
    EXPECT_EQ(single.right, kLabel.right) << "one line runs to the edge and is cut there";
}

TEST_F(TextTest, BackgroundShadowAndIconAreDrawnUnderAndBeforeTheText) {
    // A 10 x 10 single-colour icon, told apart from the text by its colour.
    app.WriteSkin("dot.png", 10, 10, 0xFFFF00FF);
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    MText* label = MakeLabel(dlg, L"Speed");
    RecordingOwner watch;
    label->EnableTextBack(1, LumoUI::Color(0xFF204060));
    EXPECT_TRUE(SameColor(At(hwnd, kLabel.right - 2, kLabel.bottom - 2), 0xFF204060));
    // The ink is measured against the back colour now filling the label.
    const CRect plain = Ink(Shown(hwnd), kLabel, 0xFF204060);
    label->EnableTextBack(1, LumoUI::Color(0xFFFF0000));
    // The flag was already 1, so the red colour is not taken.
    EXPECT_TRUE(SameColor(At(hwnd, kLabel.right - 2, kLabel.bottom - 2), 0xFF204060))
        << "the colour is taken only when the flag changes";

    label->EnableShadow(1);
    // EnableShadow only stores the flag, so a repaint is asked for here.
    label->UpdateControl(1, 0);
    const LumoUI::HeadlessImage shadowed = Shown(hwnd);
    const CRect withShadow = Ink(shadowed, kLabel, 0xFF204060);
    // The shadow is the text offset by one pixel right and one down.
    EXPECT_EQ(withShadow.right, plain.right + 1);
    EXPECT_EQ(withShadow.bottom, plain.bottom + 1);

    label->SetImage(L"dot.png", 1);
    const LumoUI::HeadlessImage withIcon = Shown(hwnd);
    // A 10-pixel icon at the left edge, centred in the 60-pixel height, covers (5, 30).
    EXPECT_TRUE(SameColor(withIcon.Color(kLabel.left + 5, kLabel.top + 30), 0xFFFF00FF))
        << "the icon at the left edge, centred";
    // The text's ink starts at least 15 pixels in: after the icon's 10 pixels and a gap.
    EXPECT_GE(
        Ink(withIcon, CRect(kLabel.left + 10, kLabel.top, kLabel.right, kLabel.bottom), 0xFF204060)
            .left,
        kLabel.left + 15)
        << "the text after the icon and a gap";
}

TEST_F(TextTest, TheMarkIsDrawnInItsColourAfterThePartBeforeIt) {
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    MText* label = MakeLabel(dlg, L"Press a key");
    label->SetTextColor(LumoUI::Color(0xFF606060));
    label->SetMarkText(L"key", LumoUI::Color(0xFFFF0000), 0);
    const LumoUI::HeadlessImage shown = Shown(hwnd);
    const CRect all = Ink(shown, kLabel, kBackground);
    CRect red;
    for (int y = all.top; y < all.bottom; ++y) {
        for (int x = all.left; x < all.right; ++x) {
            const ARGB c = shown.Color(x, y);
            // Loose thresholds, so anti-aliased edges of the red glyphs still count.
            if (RedOf(c) > 0xC0 && GreenOf(c) < 0x40) {
                red.UnionRect(red, CRect(x, y, x + 1, y + 1));
            }
        }
    }
    ASSERT_FALSE(red.IsRectEmpty()) << "the mark in red";
    // The 30 pixels are taken by "Press a ", drawn in the plain colour.
    EXPECT_GT(red.left, all.left + 30) << "after \"Press a \"";
    EXPECT_EQ(red.right, all.right) << "the mark ends the title";
    EXPECT_LE(all.top - kLabel.top, 6) << "marked text runs on the top line";

    // Not found at or after the start: drawn plainly.
    label->SetMarkText(L"key", LumoUI::Color(0xFFFF0000), 9);
    const LumoUI::HeadlessImage plain = Shown(hwnd);
    for (int x = all.left; x < all.right; ++x) {
        ASSERT_LT(RedOf(plain.Color(x, (all.top + all.bottom) / 2)), 0xC0);
    }
}

TEST_F(TextTest, SettersRepaintOnlyWhatTheyChangeAndTakeNullAsEmpty) {
    RecordingOwner owner;
    MText label(&owner, 1, kLabel, L"Speed", 1);
    // The mark and colour given equal the label's defaults, so no repaint is requested.
    label.SetMarkText(L"", LumoUI::Color(0xFFED801B), 0);
    EXPECT_TRUE(owner.updates.empty()) << "the defaults: nothing changed";
    label.SetMarkText(L"pe");
    ASSERT_EQ(owner.updates.size(), 1u);
    EXPECT_EQ(owner.updates[0].code, 1);
    // Neither the title nor the mark changes, so the count stays at 1.
    label.SetTitleMarkText(L"Speed", L"pe", 0);
    EXPECT_EQ(owner.updates.size(), 1u);
    // Null is taken as empty for both title and mark; this change adds the second repaint.
    label.SetMarkText(nullptr, nullptr, LumoUI::Color(0xFFED801B), 0);
    EXPECT_EQ(label.GetTitle(), L"");
    EXPECT_EQ(label.GetMarkText(), L"");
    // The mark is already empty, so this call adds no repaint.
    label.SetMarkText(nullptr);
    label.EnableMultiLine(1);
    label.EnableShadow(1);
    label.EnableVCenter(1);
    EXPECT_EQ(owner.updates.size(), 2u) << "the flags are only stored";
    // The label returns 1 for the wheel.
    EXPECT_EQ(label.OnControlScroll(1, 1, CPoint(30, 30)), 1) << "the wheel stops at a label";
    EXPECT_EQ(label.GetVirtualHeight(), 0);
}

TEST_F(TextTest, LongEmptyAndAstralTitlesStayInsideTheLabel) {
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    MText* label = MakeLabel(dlg, L"");
    // An empty title, a 10000-character title, and one with characters outside the Basic
    // Multilingual Plane, each tried single-line and multi-line.
    const std::wstring titles[] = {L"", std::wstring(10000, L'm'),
                                   L"\U0001F3B9 \U0001D11E \U00020BB7 keys"};
    for (int multi = 0; multi < 2; ++multi) {
        label->EnableMultiLine(multi);
        for (const std::wstring& title : titles) {
            label->SetTitle(title.c_str());
            const LumoUI::HeadlessImage shown = Shown(hwnd);
            // The whole client area but the window's 1-pixel frame.
            const CRect ink = Ink(shown, CRect(1, 1, 299, 199), kBackground);
            // Any ink must lie within the label, however long the title.
            EXPECT_TRUE(ink.IsRectEmpty() ||
                        (ink.left >= kLabel.left && ink.top >= kLabel.top &&
                         ink.right <= kLabel.right && ink.bottom <= kLabel.bottom))
                << title.size() << " characters, multi-line " << multi;
            // The label shows ink exactly when the title is not empty.
            EXPECT_EQ(title.empty(), Ink(shown, kLabel, kBackground).IsRectEmpty());
        }
    }
}

}  // namespace
}  // namespace controlstest
