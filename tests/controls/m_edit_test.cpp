// The text field on the headless display: the editing it starts and ends with its
// notifications, its title kept in step with the edit window, its text rectangle and inner
// button, how it is drawn, and its edit window as a pop-up over a layered dialog.
#include "lumoui/controls/m_edit.h"

#include "core/core_test_support.h"
#include "lumoui/controls/c_edit_wnd.h"
#include "lumoui/core/notifications.h"

namespace coretest {
namespace {

using LumoUI::MEdit;

// Each test calls Open to build the dialog, and field and elsewhere stay null until the build
// callback fills them in during Create.
class MEditTest : public CoreTest {
protected:
    // A dialog with a field at (20, 20, 220, 58) and a probe control to click away to.
    void Open(DWORD exStyle = 0) {
        // The callback runs while the dialog is being created and keeps the control pointers in
        // the fixture. The probe at (20, 120, 120, 160) sits well below the field, so a click
        // there lands off the field.
        dlg.build = [this](TestDialog& d) {
            field = static_cast<MEdit*>(
                d.CreateControl(L"MEdit", 214, CRect(20, 20, 220, 58), L"Play count", 1, 1));
            elsewhere = d.Add(5, CRect(20, 120, 120, 160));
        };
        dlg.Create(nullptr, L"Edit dialog", WS_POPUP | WS_VISIBLE, exStyle,
                   CRect(100, 100, 400, 300));
        // Pending creation messages must run before the field pointer is checked.
        Pump();
        ASSERT_NE(field, nullptr);
        field->SetImage(L"img_edit.png", 4);
    }

    void Click(CPoint client) {
        // The point is in dialog client coordinates and is turned into a screen point for the
        // display. The pump delivers the resulting notifications before the caller looks at them.
        display->Click(Screen(client.x, client.y));
        Pump();
    }

    // Only notes from id 214, the field, are kept, in the order they arrived, so the probe's notes
    // never mix in.
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const auto& note : dlg.notes) {
            if (note.id == 214) {
                codes.push_back(note.code);
            }
        }
        return codes;
    }

    // This is null while the field has never opened an edit window, as for a read-only or disabled
    // field.
    HWND EditHwnd() const {
        return field->GetEditWindow() != nullptr ? field->GetEditWindow()->GetSafeHwnd() : nullptr;
    }

    TestDialog dlg;
    MEdit* field = nullptr;
    Probe* elsewhere = nullptr;
};

TEST_F(MEditTest, ClickingEditsTypingChangesTheTitleAndClickingAwayEndsTheEditing) {
    Open();
    Click(CPoint(60, 40));
    // MN_EDITBEGIN arrives before the press and the click.
    EXPECT_EQ(Codes(), (std::vector<UINT>{MN_EDITBEGIN, MN_PRESSED, MN_CLICKED}));
    ASSERT_NE(EditHwnd(), nullptr);
    // The edit window is a child of the dialog itself.
    EXPECT_EQ(GetParent(EditHwnd()), dlg.GetSafeHwnd());
    EXPECT_TRUE(field->IsEditFocused());
    // The text given at creation is not the edit text, which starts empty.
    EXPECT_EQ(field->GetEditText(), L"");

    // Clearing here leaves only the notes that typing causes.
    dlg.notes.clear();
    display->TypeText(L"42");
    Pump();
    EXPECT_EQ(field->GetEditText(), L"42");
    EXPECT_EQ(field->GetTitleEx(), L"42");
    // There is one MN_TEXTCHANGED per typed character: "42" is two characters, so two notes.
    EXPECT_EQ(Codes(), (std::vector<UINT>{MN_TEXTCHANGED, MN_TEXTCHANGED}));

    dlg.notes.clear();
    // Client (50, 140) lies inside the probe.
    Click(CPoint(50, 140));
    EXPECT_EQ(Codes(), (std::vector<UINT>{MN_EDITEND}));
    EXPECT_FALSE(IsWindowVisible(EditHwnd()));
    // Focus returns to the dialog once the edit window is hidden.
    EXPECT_EQ(GetFocus(), dlg.GetSafeHwnd()) << "no hidden window keeps the keys";
    EXPECT_EQ(field->GetState(), 0);
    EXPECT_EQ(field->GetEditText(), L"42");

    // Editing again starts from the title, with the caret after it.
    Click(CPoint(60, 40));
    display->TypeText(L"7");
    Pump();
    // The second edit starts from the title "42" with the caret at its end, so typing "7" gives
    // "427".
    EXPECT_EQ(field->GetEditText(), L"427");
}

TEST_F(MEditTest, ReadingTheTitleWhileEditingEndsTheEditingWithTheTypedText) {
    Open();
    Click(CPoint(60, 40));
    display->TypeText(L"abc");
    Pump();
    dlg.notes.clear();
    // Reading the title during editing ends the edit, returns the typed text and sends one
    // MN_EDITEND.
    EXPECT_EQ(field->GetTitle(), L"abc");
    EXPECT_EQ(Codes(), (std::vector<UINT>{MN_EDITEND}));
    EXPECT_FALSE(IsWindowVisible(EditHwnd()));
    EXPECT_EQ(field->GetTitle(), L"abc");
    // The count stays at one because editing has already ended.
    EXPECT_EQ(Codes().size(), 1u) << "a second read ends nothing";
}

TEST_F(MEditTest, ANumberFieldWithALimitOfFourTakesFourDigits) {
    Open();
    field->SetNumberOnly(1);
    field->SetLimitText(4);
    Click(CPoint(60, 40));
    // Letters are dropped because the field takes numbers only. Of the digits 1, 2, 3, 4, 5, the
    // limit keeps the first four and turns away the 5.
    display->TypeText(L"1x2y345");
    Pump();
    EXPECT_EQ(field->GetEditText(), L"1234");
}

TEST_F(MEditTest, LosingTheFocusToAnotherWindowEndsTheEditing) {
    Open();
    TestDialog other;
    // This second dialog spans screen x 500 to 600, clear of the first one at 100 to 400.
    other.Create(nullptr, L"Other", WS_POPUP | WS_VISIBLE, 0, CRect(500, 100, 600, 200));
    Click(CPoint(60, 40));
    dlg.notes.clear();
    // The focus moves by a direct call, not by a click.
    SetFocus(other.GetSafeHwnd());
    Pump();
    EXPECT_EQ(Codes(), (std::vector<UINT>{MN_EDITEND}));
}

TEST_F(MEditTest, SettingTheTitleReplacesTheTextBeingEdited) {
    Open();
    Click(CPoint(60, 40));
    // Setting the title while editing replaces the text in the open edit window.
    field->SetTitle(L"10");
    EXPECT_EQ(field->GetEditText(), L"10");
    // Setting the same title again leaves the edit window open and focused.
    field->SetTitle(L"10");  // unchanged: nothing happens
    EXPECT_TRUE(field->IsEditFocused());
}

TEST_F(MEditTest, ReadOnlyAndDisabledFieldsOpenNoEditWindow) {
    Open();
    field->SetReadOnly(1);
    Click(CPoint(60, 40));
    EXPECT_EQ(EditHwnd(), nullptr);
    // A read-only field still reports its press and click, but never sends MN_EDITBEGIN.
    EXPECT_EQ(Codes(), (std::vector<UINT>{MN_PRESSED, MN_CLICKED})) << "pressed, not edited";
    dlg.notes.clear();
    field->SetReadOnly(0);
    field->SetEnabled(0);
    EXPECT_EQ(field->GetState(), 3);
    Click(CPoint(60, 40));
    EXPECT_EQ(EditHwnd(), nullptr);
    // A disabled field sends no notes at all.
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MEditTest, TheTextRectangleFollowsTheFontSizeTheLinesAndTheInnerButton) {
    struct Case {
        int fontSize;
        bool multiLine;
        CRect expected;
    };
    const CRect control(20, 20, 220, 58);
    // The control is 38 pixels tall. Font 12 gives a text height of 18, centred at 20 + (38 - 18)
    // / 2 = 30. Fonts 10 and 14 both give 14, centred at 32. Single-line rows are inset 8 on each
    // side; multi-line rows are inset 6 across and 5 top and bottom.
    const Case cases[] = {
        {10, false, CRect(28, 32, 212, 46)},
        {12, false, CRect(28, 30, 212, 48)},
        {14, false, CRect(28, 32, 212, 46)},
        {14, true, CRect(26, 25, 214, 53)},
    };
    for (const Case& c : cases) {
        // The field is built without a parent, since CalcTextRect needs no dialog.
        MEdit edit(nullptr, 1, control, L"", 1, 1);
        edit.SetFontWidth(c.fontSize);
        edit.EnableMultLine(c.multiLine);
        EXPECT_EQ(edit.CalcTextRect(1), c.expected) << c.fontSize << " " << c.multiLine;
    }
    MEdit edit(nullptr, 1, control, L"", 1, 1);
    // An explicit text rectangle takes the place of the computed one.
    edit.SetTextRect(CRect(1, 2, 3, 4));
    EXPECT_EQ(edit.CalcTextRect(1), CRect(1, 2, 3, 4));
}

TEST_F(MEditTest, TheInnerButtonReportsItsPressAndClickInsteadOfEditing) {
    ScopedAppFolder app;
    LumoUI::Bitmap strip(64, 16);
    strip.Clear(0xFFFF0000);
    app.WriteSkin("btn_inner.png", strip);
    Open();
    ASSERT_EQ(field->SetIconImage(L"btn_inner.png", 4), 1);
    // The icon is 16 by 16, a quarter of the 64-pixel strip. Its right edge sits 9 pixels in from
    // the field's right edge, and it is centred vertically at 20 + (38 - 16) / 2 = 31.
    EXPECT_EQ(field->GetIconRect(), CRect(220 - 16 - 9, 31, 220 - 9, 47));
    // The text area loses the icon's 16 pixels plus a gap of 6.
    EXPECT_EQ(field->CalcTextRect(0).right, 212 - 16 - 6);
    Click(CPoint(200, 40));
    // The press gives the field the focus first, which opens the edit window; the press on
    // the button closes it again.
    EXPECT_EQ(Codes(), (std::vector<UINT>{MN_EDITBEGIN, MN_EDITEND, MN_ITEMPRESSED,
                                          MN_BUTTONCLICKED, MN_CLICKED}));
    EXPECT_FALSE(IsWindowVisible(EditHwnd()));
    // A missing file returns 0 and empties the icon rectangle.
    EXPECT_EQ(field->SetIconImage(L"missing.png", 4), 0);
    EXPECT_EQ(field->GetIconRect(), CRect());
}

TEST_F(MEditTest, TheTipIsGreyTheTextWhiteAndAPasswordIsNeverShown) {
    Open();
    // This scans x 28 to 199 and y 28 to 49 for the pixel with the largest sum of red, green and
    // blue. It stores that pixel's colour and returns the sum.
    const auto brightest = [&](ARGB* found) {
        const LumoUI::HeadlessImage image = display->WindowImage(dlg.GetSafeHwnd());
        int best = 0;
        for (int y = 28; y < 50; ++y) {
            for (int x = 28; x < 200; ++x) {
                const ARGB c = image.Color(x, y);
                const int sum = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
                if (sum > best) {
                    best = sum;
                    *found = c;
                }
            }
        }
        return best;
    };
    ARGB color = 0;
    brightest(&color);
    // Only the blue byte of the brightest pixel is compared.
    EXPECT_LE(color & 0xFF, 0x80u) << "the tip is no brighter than grey";
    EXPECT_GT(color & 0xFF, 0x40u) << "the tip is drawn";
    field->SetTitle(L"secret");
    Pump();
    brightest(&color);
    EXPECT_GT(color & 0xFF, 0xE0u) << "white text";
    const LumoUI::HeadlessImage plain = display->WindowImage(dlg.GetSafeHwnd());
    field->SetTitle(L"******");
    Pump();
    const LumoUI::HeadlessImage stars = display->WindowImage(dlg.GetSafeHwnd());
    // The plain word and six stars must draw differently, or the password check below would prove
    // nothing.
    EXPECT_NE(plain, stars);
    // A password field draws one password character for each character.
    field->EnablePassWord(1);
    field->SetPassWordChar(L'*');
    field->SetTitle(L"secret");
    Pump();
    // With password drawing on, "secret" draws exactly as the plain "******" did: one star per
    // character.
    EXPECT_EQ(display->WindowImage(dlg.GetSafeHwnd()), stars);
}

TEST_F(MEditTest, OverALayeredDialogTheEditWindowIsAPopupThatMovesWithIt) {
    Open(WS_EX_LAYERED);
    dlg.SetLayeredWindow(1);
    Click(CPoint(60, 40));
    const HWND edit = EditHwnd();
    ASSERT_NE(edit, nullptr);
    // Of the two style bits, only WS_POPUP is set.
    EXPECT_EQ(GetWindowLongW(edit, GWL_STYLE) & (WS_POPUP | WS_CHILD), static_cast<LONG>(WS_POPUP));
    EXPECT_EQ(GetParent(edit), dlg.GetSafeHwnd()) << "owned by the dialog";
    RECT placed;
    GetWindowRect(edit, &placed);
    // The edit window sits at the dialog's origin (100, 100) plus the text rectangle's offset (28,
    // 32).
    EXPECT_EQ(placed.TopLeft(), CPoint(100 + 28, 100 + 32));
    EXPECT_EQ(GetFocus(), edit);
    display->TypeText(L"9");
    Pump();
    EXPECT_EQ(field->GetEditText(), L"9");

    dlg.SetWindowPos(nullptr, 300, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    GetWindowRect(edit, &placed);
    // After the dialog moves to (300, 250), the edit window follows to (328, 282).
    EXPECT_EQ(placed.TopLeft(), CPoint(300 + 28, 250 + 32));

    // This is client (50, 140) of the moved dialog, inside the probe, given directly in screen
    // coordinates.
    display->Click(CPoint(300 + 50, 250 + 140));
    Pump();
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_EQ(field->GetEditText(), L"9");
}

TEST_F(MEditTest, TheEditWindowGoesWithTheDialog) {
    Open();
    Click(CPoint(60, 40));
    ASSERT_NE(EditHwnd(), nullptr);
    const HWND edit = EditHwnd();
    dlg.DestroyWindow();
    Pump();
    // Destroying the dialog destroys the edit window with it.
    EXPECT_FALSE(IsWindow(edit));
}

}  // namespace
}  // namespace coretest
