// Reading a keyboard's layout file, layouts/<device info>.xml in the program folder. Elements
// are searched forward among siblings, so they count only in the order menu, function,
// firmware, light, Keyboard; every element and attribute is optional and a missing number
// reads as 0.
//
// Whatever the file holds, the result stays inside its bounds: keys need a code from 1 to 254
// (hexadecimal, with or without 0x), a position index from 0 to 109 and a rectangle of no
// negative size within +-65,536 pixels, each code and each position at most once (the first
// wins); a key whose grid place lies outside 8 rows and 32 columns keeps no cell. Texts are
// cut to 259 characters.
#pragma once

#include <string_view>

#include "keys/key_layout.h"
#include "lumoui/base/cstring.h"
#include "lumoui/base/geometry.h"

class XmlDocument;

// The per-key device tables cover position indexes 0 to 109.
inline constexpr int kKeyPositions = 110;
inline constexpr int kMaxLayoutCoordinate = 1 << 16;
inline constexpr size_t kMaxLayoutTextLength = 259;

// <program folder>layouts/<layout name>.xml, with the name kept to one path component.
CString LayoutFilePath(const CString& programFolder, const CString& layoutName);

// Reads the file into `layout`. True when it was read, is well formed, has a `device.info`
// root and at least one sound key; `layout` holds what was read either way.
bool ReadLayoutFile(const CString& path, KeyLayout& layout);
// The same for a document already loaded, from its top.
bool ReadLayoutDocument(XmlDocument& document, KeyLayout& layout);

// The grid place of a `row_col` text such as "3#7" or "3#12": the row is the first character,
// the column the last character of a three-character text and otherwise the last two; text
// that is not a number reads as 0.
void ParseRowColumn(std::wstring_view text, int& row, int& column);

// The key rectangle of a `rect` text "x#y#w#h": (x, y, x + w, y + h). False, leaving `rect`
// alone, when a size is negative or a number lies beyond +-65,536.
bool ParseKeyRect(std::wstring_view text, CRect& rect);
