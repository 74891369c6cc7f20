/*
 * Checks the clipboard emulation and LumoUI's text helpers that use it. Data can be set only
 * between OpenClipboard and CloseClipboard, and only as Unicode text. Only one thread can hold the
 * clipboard open at a time. A block without a terminator is read up to its allocated size. Block
 * copies a string, terminator included, into a movable global block.
 */
#include "lumoui/win/clipboard.h"

#include <cstring>
#include <thread>

#include "window_test_support.h"

namespace wintest {
namespace {

using ClipboardTest = WindowSystemTest;

HGLOBAL Block(const wchar_t* text) {
    const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(block), text, bytes);
    GlobalUnlock(block);
    return block;
}

TEST_F(ClipboardTest, TextGoesInAndComesOutWhileTheClipboardIsOpen) {
    TestWindow owner;
    HGLOBAL block = Block(L"übersetzt");
    // The clipboard is not open yet, so the block is turned down; the same block is accepted after
    // OpenClipboard.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);  // not open
    ASSERT_TRUE(OpenClipboard(owner));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), block);
    EXPECT_EQ(SetClipboardData(1, Block(L"x")), nullptr);  // only Unicode text is taken
    ASSERT_TRUE(CloseClipboard());
    // A second close fails because the clipboard is no longer open.
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), owner.hwnd());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));

    CString text;
    ASSERT_TRUE(LumoUI::GetClipboardText(nullptr, &text));
    EXPECT_EQ(text, L"übersetzt");

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    // An empty made with no owner window leaves no text, so the helper reports failure.
    EXPECT_FALSE(LumoUI::GetClipboardText(nullptr, &text));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

TEST_F(ClipboardTest, OneThreadAtATimeHasItOpen) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    bool opened = true;
    bool set = true;
    // opened and set start true, so the expectations prove the other thread turned them false.
    std::thread other([&] {
        opened = OpenClipboard(nullptr) != FALSE;
        set = LumoUI::SetClipboardText(nullptr, L"other");
    });
    other.join();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(set);
    CloseClipboard();
    // Once the main thread has closed the clipboard, a new thread can write.
    std::thread again([&] { set = LumoUI::SetClipboardText(nullptr, L"other"); });
    again.join();
    EXPECT_TRUE(set);
}

TEST_F(ClipboardTest, ABlockWithoutATerminatorIsReadToItsEnd) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3 * sizeof(wchar_t));
    auto* chars = static_cast<wchar_t*>(GlobalLock(block));
    chars[0] = L'a';
    chars[1] = L'b';
    chars[2] = L'c';
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
    CString text;
    ASSERT_TRUE(LumoUI::GetClipboardText(nullptr, &text));
    EXPECT_EQ(text, L"abc");
    // A handle that was never allocated is handed back unchanged, which is how GlobalFree reports
    // failure.
    EXPECT_EQ(GlobalFree(reinterpret_cast<HGLOBAL>(0x1234)), reinterpret_cast<HGLOBAL>(0x1234));
}

}  // namespace
}  // namespace wintest
