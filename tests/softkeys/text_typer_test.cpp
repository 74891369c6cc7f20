// Typing a text through the clipboard on the headless display and virtual time: Ctrl+V held
// for 100 ms through the virtual device, the text kept until the target fetched it (the test
// fetches as the target would) or for two seconds, and the clipboard given back.
#include "softkeys/text_typer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lumoui/win/clipboard.h"
#include "os/xkb_keyboard_layout.h"
#include "support/input_fakes.h"
#include "win/window_test_support.h"

namespace {

using inputfakes::FakeVirtualSink;
using testing::ElementsAre;
using testing::IsEmpty;

InputEvent Key(int code, int value) {
    return {EV_KEY, static_cast<std::uint16_t>(code), value};
}

class TextTyperTest : public wintest::WindowSystemTest {
protected:
    // What the target pastes: the clipboard's text, read as any program reads it.
    std::optional<CString> Paste() {
        CString text;
        if (!LumoUI::GetClipboardText(nullptr, &text)) {
            return std::nullopt;
        }
        Pump();
        return text;
    }

    std::shared_ptr<FakeVirtualSink> sink_ = std::make_shared<FakeVirtualSink>();
    VHidev device_{sink_, nullptr};
};

TEST_F(TextTyperTest, TheTextStaysUntilTheTargetFetchedItThenTheClipboardComesBack) {
    ASSERT_TRUE(LumoUI::SetClipboardText(nullptr, L"earlier"));
    TextTyper typer(device_, nullptr);
    typer.TypeText(L"Hello");
    EXPECT_EQ(sink_->Held(), (std::set<int>{KEY_LEFTCTRL, KEY_V}));
    EXPECT_EQ(Paste(), CString(L"Hello"));
    Advance(kPasteHoldMs - 1);
    EXPECT_EQ(sink_->Held(), (std::set<int>{KEY_LEFTCTRL, KEY_V}));
    Advance(1);
    EXPECT_THAT(sink_->KeyEvents(), ElementsAre(Key(KEY_LEFTCTRL, 1), Key(KEY_V, 1), Key(KEY_V, 0),
                                                Key(KEY_LEFTCTRL, 0)));
    EXPECT_FALSE(typer.IsTyping());
    EXPECT_EQ(Paste(), CString(L"earlier"));
}

TEST_F(TextTyperTest, ATextNobodyFetchesWaitsTwoSecondsAndLeavesAnEmptyClipboardEmpty) {
    TextTyper typer(device_, nullptr);
    typer.TypeText(L"Hi");
    Advance(kPasteHoldMs);
    EXPECT_THAT(sink_->Held(), IsEmpty());
    Advance(kFetchWaitMs - 10);
    EXPECT_TRUE(typer.IsTyping());
    Advance(10);
    EXPECT_FALSE(typer.IsTyping());
    EXPECT_EQ(Paste(), std::nullopt);
}

TEST_F(TextTyperTest, TextsTypedMeanwhileWaitTheirTurn) {
    ASSERT_TRUE(LumoUI::SetClipboardText(nullptr, L"earlier"));
    TextTyper typer(device_, nullptr);
    typer.TypeText(L"one");
    typer.TypeText(L"two");
    EXPECT_EQ(Paste(), CString(L"one"));
    Advance(kPasteHoldMs);
    // The second begins where the first ended, from the clipboard as it was before both.
    EXPECT_TRUE(typer.IsTyping());
    EXPECT_EQ(Paste(), CString(L"two"));
    Advance(kPasteHoldMs);
    EXPECT_FALSE(typer.IsTyping());
    EXPECT_EQ(Paste(), CString(L"earlier"));
    int presses = 0;
    for (const InputEvent& e : sink_->KeyEvents()) {
        presses += e.code == KEY_V && e.value == 1 ? 1 : 0;
    }
    EXPECT_EQ(presses, 2);
}

// V is typed by the key that carries it: on a Dvorak keyboard the US period key.
TEST_F(TextTyperTest, TheKeyThatTypesVFollowsTheLayout) {
    const auto dvorak = XkbKeyboardLayout::Load("us", "dvorak");
    ASSERT_NE(dvorak, nullptr);
    TextTyper typer(device_, dvorak.get());
    typer.TypeText(L"x");
    EXPECT_EQ(sink_->Held(), (std::set<int>{KEY_LEFTCTRL, KEY_DOT}));
}

}  // namespace
