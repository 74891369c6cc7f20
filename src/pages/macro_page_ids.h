// The control ids of the macro page (page layout 53).
#pragma once

#include "lumoui/win/win_messages.h"
#include "lumoui/win/win_types.h"

inline constexpr UINT kMacroLayoutId = 53;
inline constexpr UINT kMacroListId = 198;
// The event entry: where to insert, what (a key, a mouse button, a delay), the key field, the
// delay field, the mouse button list and the button that inserts.
inline constexpr UINT kEntryPlaceId = 200;
inline constexpr UINT kEntryKeyId = 201;
inline constexpr UINT kEntryMouseRadioId = 202;
inline constexpr UINT kEntryDelayId = 203;
inline constexpr UINT kEntryKeyFieldId = 204;
inline constexpr UINT kEntryDelayFieldId = 205;
inline constexpr UINT kEntryMouseId = 206;
inline constexpr UINT kEntryInsertId = 207;
// The list's buttons.
inline constexpr UINT kNewMacroId = 208;
inline constexpr UINT kDeleteMacroId = 209;
inline constexpr UINT kCopyMacroId = 210;
inline constexpr UINT kImportMacroId = 211;
inline constexpr UINT kExportMacroId = 212;
inline constexpr UINT kRenameMacroId = 213;
// The options.
inline constexpr UINT kPlayCountId = 214;
inline constexpr UINT kRecordedDelaysId = 216;
inline constexpr UINT kNoDelaysId = 217;
inline constexpr UINT kFixedDelayOptionId = 218;
inline constexpr UINT kLoopCountId = 219;
inline constexpr UINT kLoopHeldId = 220;
inline constexpr UINT kLoopToggleId = 221;
inline constexpr UINT kFixedDelayId = 222;
// Recording and the event list with its buttons.
inline constexpr UINT kRecordButtonId = 224;
inline constexpr UINT kStopButtonId = 225;
// On a Wayland session: keys are recorded only while the window has the focus.
inline constexpr UINT kRecorderHintId = 261;
inline constexpr int kRecorderHintText = 592;
inline constexpr UINT kInsertDelayButtonId = 228;
inline constexpr UINT kEventUpId = 229;
inline constexpr UINT kEventDownId = 230;
inline constexpr UINT kEventDeleteId = 231;
inline constexpr UINT kMacroEventListId = 236;
inline constexpr UINT kStoreEventsId = 237;

// The macro list's paste menu reports with this message (1827); its command ids.
inline constexpr UINT kMacroCommandMessage = WM_USER + 803;
inline constexpr int kNewMacroCommand = 600;
inline constexpr int kDeleteMacroCommand = 605;
inline constexpr int kCopyMacroCommand = 606;
inline constexpr int kImportMacroCommand = 607;
inline constexpr int kExportMacroCommand = 608;
inline constexpr int kRenameMacroCommand = 609;
inline constexpr int kPasteMacroCommand = 610;
