// Texts of messages whose numbers are shared by more than one page.
#pragma once

// An export without a selected row: the profile list's message and caption, and the macro
// list's.
inline constexpr int kNoProfileSelectedText = 158;
inline constexpr int kNoProfileSelectedCaption = 159;
inline constexpr int kNoMacroSelectedText = 540;
inline constexpr int kNoMacroSelectedCaption = 547;
