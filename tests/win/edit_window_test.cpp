/*
 * Drives real "Edit" child windows through the headless display. Clicks, typed text and key chords
 * go in, and each test reads back the text, the selection, the WM_COMMAND notifications, the
 * clipboard or the drawn pixels. EditWindowTest builds a parent whose handler answers
 * WM_CTLCOLOREDIT with its own brush and text colour while colours is set, plus two single-line
 * fields from MakeEdit that share one font. Each test calls Pump after input and before checking
 * results. A second fixture lets the parent destroy its field while it handles one of the field's
 * messages.
 */
#include "lumoui/win/edit/edit_window.h"
#include "lumoui/gfx/device_context.h"
#include "lumoui/gfx/font.h"
#include "lumoui/win/clipboard.h"
#include "window_test_support.h"

namespace wintest {
namespace {

using LumoUI::HeadlessImage;

// A parent window with two edit fields; it records their notifications and paints them with
// its own colours.
class EditWindowTest : public WindowSystemTest {
protected:
    static constexpr COLORREF kBack = RGB(6, 24, 53);
    static constexpr COLORREF kText = RGB(255, 255, 255);

    void SetUp() override {
        WindowSystemTest::SetUp();
        brush = CreateSolidBrush(kBack);
        parent = std::make_unique<TestWindow>(
            WindowSpec{.rect = {100, 100, 500, 400}},
            [this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                // wParam carries a LumoUI::DeviceContext pointer, not an HDC. The returned brush
                // paints the field's background; returning nullopt leaves the default handling,
                // which paints white.
                if (message == WM_CTLCOLOREDIT && colours) {
                    auto* dc = reinterpret_cast<LumoUI::DeviceContext*>(wParam);
                    dc->SetTextColor(kText);
                    dc->SetBkMode(LumoUI::TRANSPARENT);
                    return reinterpret_cast<LRESULT>(brush);
                }
                return std::nullopt;
            });
        first = MakeEdit(CRect(10, 10, 210, 34), 0);
        second = MakeEdit(CRect(10, 50, 210, 74), 0);
        Pump();
    }

    void TearDown() override {
        WindowSystemTest::TearDown();
        DeleteObject(brush);
    }

    HWND MakeEdit(CRect rect, DWORD style, UINT id = 7) {
        // Every field gets id 7 unless told otherwise, so Codes tells fields apart by their window
        // handle, not by id.
        const HWND edit =
            CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | style,
                            rect.left, rect.top, rect.Width(), rect.Height(), *parent,
                            reinterpret_cast<HMENU>(uintptr_t{id}), nullptr, nullptr);
        // WPARAM carries the address of a LumoUI::Font, not an HFONT, so the font member must
        // outlive the fields.
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(&font), 0);
        return edit;
    }

    // The screen point of a client point of a child of the parent.
    CPoint OnScreen(HWND edit, CPoint client) {
        ClientToScreen(edit, &client);
        return client;
    }

    void Focus(HWND edit) {
        // Client point (3,5) lies inside the field, so the click gives it focus.
        display->Click(OnScreen(edit, CPoint(3, 5)));
        Pump();
    }

    static CString Text(HWND edit) {
        wchar_t buffer[256];
        const auto length =
            static_cast<int>(SendMessageW(edit, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer)));
        return CString(buffer, static_cast<size_t>(length));
    }

    static std::pair<int, int> Selection(HWND edit) {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }

    void Chord(UINT modifier, UINT vk) {
        display->KeyDown(modifier);
        display->PressKey(vk);
        display->KeyUp(modifier);
        Pump();
    }

    // The notification codes one edit sent its parent.
    std::vector<UINT> Codes(HWND edit) const {
        std::vector<UINT> codes;
        // In WM_COMMAND, lParam holds the sending field and the high word of wParam holds the
        // notification code; codes are kept in the order they arrived.
        for (const Received& r : parent->Of(WM_COMMAND)) {
            if (reinterpret_cast<HWND>(r.lParam) == edit) {
                codes.push_back(HIWORD(r.wParam));
            }
        }
        return codes;
    }

    LumoUI::Font font{L"DejaVu Sans", 13.0f};
    HBRUSH brush = nullptr;
    // Tests clear this to switch the parent's colour answer off.
    bool colours = true;
    std::unique_ptr<TestWindow> parent;
    HWND first = nullptr;
    HWND second = nullptr;
};

TEST_F(EditWindowTest, TypingSelectingDeletingAndUndo) {
    Focus(first);
    EXPECT_EQ(GetFocus(), first);
    display->TypeText(L"hello world");
    Pump();
    EXPECT_EQ(Text(first), L"hello world");
    EXPECT_EQ(Selection(first), std::pair(11, 11));

    // Ctrl+Left, then Shift+End selects the last word; typing replaces it.
    Chord(VK_CONTROL, VK_LEFT);
    // Ctrl+Left moved the caret from 11 to 6, the start of "world", and Shift+End extends the
    // selection to 11.
    Chord(VK_SHIFT, VK_END);
    EXPECT_EQ(Selection(first), std::pair(6, 11));
    display->TypeText(L"there");
    Pump();
    EXPECT_EQ(Text(first), L"hello there");

    display->PressKey(VK_BACK);
    display->PressKey(VK_HOME);
    display->PressKey(VK_DELETE);
    Pump();
    // Backspace removes the final "e". Home and Delete then remove the "h".
    EXPECT_EQ(Text(first), L"ello ther");

    Chord(VK_CONTROL, 'Z');
    // One undo reverts only the last change, the Delete.
    EXPECT_EQ(Text(first), L"hello ther");
    Chord(VK_CONTROL, 'A');
    EXPECT_EQ(Selection(first), std::pair(0, 10));
    display->PressKey(VK_BACK);
    Pump();
    EXPECT_EQ(Text(first), L"");
    Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(Text(first), L"hello ther");

    // Each change was reported, and the focus came first.
    const std::vector<UINT> codes = Codes(first);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), EN_SETFOCUS);
    // The lower bound is only a floor; the test does not pin down how many changes typing reports.
    EXPECT_GE(std::count(codes.begin(), codes.end(), EN_CHANGE), 8);
}

TEST_F(EditWindowTest, TheLimitCutsTypingAndPastingAndNumberFieldsRefuseLetters) {
    const HWND number = MakeEdit(CRect(10, 90, 210, 114), ES_NUMBER);
    SendMessageW(number, EM_LIMITTEXT, 4, 0);
    Focus(number);
    // Letters are refused one by one while digits are taken until four fit, which leaves "1234".
    // The cut sends EN_MAXTEXT.
    display->TypeText(L"1a2b34567");
    Pump();
    EXPECT_EQ(Text(number), L"1234");
    const std::vector<UINT> codes = Codes(number);
    EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());

    ASSERT_TRUE(LumoUI::SetClipboardText(nullptr, L"99"));
    // The range 0 to -1 selects all the text, so the paste replaces it.
    SendMessageW(number, EM_SETSEL, 0, -1);
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(Text(number), L"99");
    ASSERT_TRUE(LumoUI::SetClipboardText(nullptr, L"7x"));
    // A paste holding a letter is refused whole, leaving "99".
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(Text(number), L"99");

    SendMessageW(first, EM_LIMITTEXT, 5, 0);
    ASSERT_TRUE(LumoUI::SetClipboardText(nullptr, L"ab\ncdefgh"));
    Focus(first);
    // The single-line field drops the newline, and the limit of 5 cuts "abcdefgh" down to "abcde".
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(Text(first), L"abcde");
}

TEST_F(EditWindowTest, CopyAndPasteBetweenTwoFieldsButNeverOutOfAPasswordField) {
    Focus(first);
    display->TypeText(L"copied text");
    Pump();
    SendMessageW(first, EM_SETSEL, 0, 6);
    Chord(VK_CONTROL, 'C');
    Focus(second);
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(Text(second), L"copied");
    // The caret sits after the pasted text, so a second paste appends to it.
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(Text(second), L"copiedcopied");

    // Cut takes the text out.
    Focus(first);
    // The range 6 to -1 selects from index 6 to the end, " text".
    SendMessageW(first, EM_SETSEL, 6, -1);
    Chord(VK_CONTROL, 'X');
    EXPECT_EQ(Text(first), L"copied");
    CString clip;
    ASSERT_TRUE(LumoUI::GetClipboardText(nullptr, &clip));
    EXPECT_EQ(clip, L" text");

    const HWND secret = MakeEdit(CRect(10, 90, 210, 114), ES_PASSWORD);
    SendMessageW(secret, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"hunter2"));
    Focus(secret);
    Chord(VK_CONTROL, 'A');
    Chord(VK_CONTROL, 'C');
    Chord(VK_CONTROL, 'X');
    ASSERT_TRUE(LumoUI::GetClipboardText(nullptr, &clip));
    // Copy and Cut in a password field do nothing, so the clipboard still holds the earlier cut
    // and the field keeps its text.
    EXPECT_EQ(clip, L" text");
    EXPECT_EQ(Text(secret), L"hunter2");
    EXPECT_EQ(SendMessageW(secret, EM_GETPASSWORDCHAR, 0, 0), LumoUI::kEditPasswordChar);
}

TEST_F(EditWindowTest, APasswordFieldShowsItsCharacterAndNotTheText) {
    const HWND secret = MakeEdit(CRect(10, 90, 210, 114), ES_PASSWORD);
    const HWND plain = MakeEdit(CRect(220, 90, 420, 114), 0);
    // "iiii" shown through '*' must draw exactly like a plain field holding "****". Any pixel of
    // the real glyphs would make the images differ.
    SendMessageW(secret, EM_SETPASSWORDCHAR, L'*', 0);
    SendMessageW(secret, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"iiii"));
    SendMessageW(plain, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"****"));
    Pump();
    // Four stars either way: the two fields look alike.
    const HeadlessImage a = display->WindowImage(secret);
    const HeadlessImage b = display->WindowImage(plain);
    ASSERT_EQ(a.Width(), b.Width());
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            differing += a.Color(x, y) != b.Color(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(EditWindowTest, TheParentsColoursPaintTheField) {
    SendMessageW(first, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"WWWW"));
    Pump();
    const HeadlessImage image = display->WindowImage(first);
    ASSERT_FALSE(image.IsEmpty());
    // The pixel three from the right edge in row 2 lies past the text, so it shows the background.
    // The mask drops the alpha byte.
    EXPECT_EQ(image.Color(image.Width() - 3, 2) & 0xFFFFFF, ArgbFromColorref(kBack) & 0xFFFFFF);
    int bright = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < 60; ++x) {
            // The low byte is blue: the background's 53 stays below 200, while white text reaches
            // 255.
            bright += (image.Color(x, y) & 0xFF) > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 10);  // white text on the dark background

    colours = false;
    // InvalidateRect forces a repaint, now without the parent's colours, so the background comes
    // out opaque white.
    InvalidateRect(first, nullptr, FALSE);
    Pump();
    EXPECT_EQ(display->WindowImage(first).Color(image.Width() - 3, 2), 0xFFFFFFFFu);
}

TEST_F(EditWindowTest, ALongLineScrollsToKeepTheCaretInSight) {
    Focus(first);
    // Sixty wide characters are too wide for the 200-pixel field. The view must scroll to keep the
    // caret, after index 60, within the right half.
    display->TypeText(CString(60, L'm'));
    Pump();
    RECT client;
    GetClientRect(first, &client);
    const auto caret = static_cast<LPARAM>(SendMessageW(first, EM_POSFROMCHAR, 60, 0));
    EXPECT_GT(GET_X_LPARAM(caret), client.right / 2);
    EXPECT_LE(GET_X_LPARAM(caret), client.right);
    display->PressKey(VK_HOME);
    Pump();
    // Home scrolls back so that the first character starts at x = 1.
    EXPECT_EQ(GET_X_LPARAM(SendMessageW(first, EM_POSFROMCHAR, 0, 0)), 1);  // the margin
}

TEST_F(EditWindowTest, MouseSelectsByDraggingAndWordsByDoubleClick) {
    SendMessageW(first, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"alpha beta gamma"));
    const auto xOf = [&](int index) {
        return GET_X_LPARAM(SendMessageW(first, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0));
    };
    const int y = 12;
    // The press lands 1 pixel past the left edge of index 6 and the drag ends just past index 10,
    // selecting "beta".
    display->PressButton(OnScreen(first, CPoint(xOf(6) + 1, y)));
    display->MoveMouse(OnScreen(first, CPoint(xOf(10) + 1, y)));
    display->ReleaseButton(OnScreen(first, CPoint(xOf(10) + 1, y)));
    Pump();
    EXPECT_EQ(GetFocus(), first);
    EXPECT_EQ(Selection(first), std::pair(6, 10));

    // Time passes between the drag and the double click.
    Advance(1000);
    display->DoubleClick(OnScreen(first, CPoint(xOf(13), y)));
    Pump();
    // A double click inside "gamma", at index 13, selects the whole word, 11 to 16.
    EXPECT_EQ(Selection(first), std::pair(11, 16));
}

TEST_F(EditWindowTest, MultiLineFieldsBreakLinesAndMoveBetweenThem) {
    // The field has neither ES_AUTOHSCROLL nor an id. At 110 pixels wide it must wrap the long
    // line.
    const HWND memo = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 90,
                                      110, 200, *parent, nullptr, nullptr, nullptr);
    SendMessageW(memo, WM_SETFONT, reinterpret_cast<WPARAM>(&font), 0);
    Focus(memo);
    display->TypeText(L"first");
    display->PressKey(VK_RETURN);
    display->TypeText(L"second line that is far too long for the field");
    Pump();
    EXPECT_EQ(Text(memo).substr(0, 12), L"first\nsecond");
    const int rows = static_cast<int>(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
    EXPECT_GE(rows, 3);  // the long line wrapped
    Chord(VK_CONTROL, VK_HOME);
    display->PressKey(VK_DOWN);
    Pump();
    // "first\n" takes six characters, and the caret at x 0 moves straight down to the start of the
    // next line, index 6.
    EXPECT_EQ(Selection(memo).first, 6 + 0);  // the start of the second line, below "f"
    display->PressKey(VK_END);
    Pump();
    // The long line wraps, so End stops at the end of its visual row, before the end of the text.
    EXPECT_LT(Selection(memo).first, static_cast<int>(Text(memo).size()));
}

// Typing, Backspace and Cut leave a read-only field unchanged, but Copy still puts its text on the
// clipboard.
TEST_F(EditWindowTest, ReadOnlyFieldsTakeNoInputButCopy) {
    SendMessageW(first, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"fixed"));
    SendMessageW(first, EM_SETREADONLY, TRUE, 0);
    Focus(first);
    display->TypeText(L"x");
    display->PressKey(VK_BACK);
    Chord(VK_CONTROL, 'A');
    Chord(VK_CONTROL, 'C');
    Chord(VK_CONTROL, 'X');
    Pump();
    EXPECT_EQ(Text(first), L"fixed");
    CString clip;
    ASSERT_TRUE(LumoUI::GetClipboardText(nullptr, &clip));
    EXPECT_EQ(clip, L"fixed");
}

TEST_F(EditWindowTest, TextSetByTheProgramIsReportedOnlyBySingleLineFields) {
    parent->Clear();
    SendMessageW(first, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"a\tb"));
    EXPECT_EQ(Text(first), L"ab");
    // A single-line field strips the tab and reports EN_UPDATE and then EN_CHANGE. The modify flag
    // stays FALSE because the program made the change, not the user.
    EXPECT_EQ(Codes(first), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(SendMessageW(first, EM_GETMODIFY, 0, 0), FALSE);
    // A text set without the message is taken too.
    SetWindowTextW(second, L"direct");
    EXPECT_EQ(Text(second), L"direct");
}

TEST_F(EditWindowTest, TheCaretStopsBlinkingWhenTheFieldIsIdle) {
    Focus(first);
    const int before = display->FrameCount(first);
    Advance(2000);
    // While focused and just used, the caret redraws the field more than twice in two seconds.
    EXPECT_GT(display->FrameCount(first), before + 2);
    Advance(LumoUI::kEditBlinkIdleMs);
    const int idle = display->FrameCount(first);
    Advance(5000);
    // Once kEditBlinkIdleMs has passed with no input, no more frames are drawn.
    EXPECT_EQ(display->FrameCount(first), idle);
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

// A parent that destroys its edit window while answering one of its messages.
class DestroyingParentTest : public WindowSystemTest {};

TEST_F(DestroyingParentTest, TheEditWindowStopsCleanlyWhenItsParentDestroysIt) {
    // Each round destroys the field from inside a different message: once on the EN_CHANGE
    // notification and once on the colour query. Typing must end with the field destroyed.
    for (const UINT fatal : {WM_COMMAND, WM_CTLCOLOREDIT}) {
        HWND edit = nullptr;
        TestWindow parent({.rect = {100, 100, 400, 200}},
                          [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                              // edit is still nullptr while the field is being created, so
                              // messages sent during creation are ignored.
                              if (message == fatal && edit != nullptr &&
                                  (message != WM_COMMAND || HIWORD(wParam) == EN_CHANGE)) {
                                  DestroyWindow(edit);
                              }
                              return std::nullopt;
                          });
        edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 24, parent,
                               nullptr, nullptr, nullptr);
        SetFocus(edit);
        display->TypeText(L"ab");
        Pump();
        EXPECT_FALSE(IsWindow(edit));
    }
}

}  // namespace
}  // namespace wintest
