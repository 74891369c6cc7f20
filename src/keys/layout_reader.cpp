/*
 * Reads a layout XML file into a KeyLayout by moving a cursor through the document. It finds
 * device.info, enters it, and looks in turn for menu, function, firmware, light and Keyboard,
 * filling the part described by each one present. Coordinates, grid sizes and keys outside their
 * ranges are dropped, repeated keys are skipped, and texts are cut to a maximum length. Within
 * ReadLight and ReadKeys, each EnterElement that succeeds is matched by a LeaveElement, so the
 * cursor is back at the element's level for the next search.
 */
#include "keys/layout_reader.h"

#include <array>
#include <set>

#include "device/catalogue/number_text.h"
#include "os/safe_file_name.h"
#include "xml/xml_document.h"

namespace {

// Key codes: 0 is no key and 0xFF marks an empty grid cell, so neither can name a key; the
// grid keeps one byte per key.
constexpr int kLowestKeyCode = 1;
constexpr int kHighestKeyCode = 0xFE;

bool IsCoordinate(int value) {
    return value >= -kMaxLayoutCoordinate && value <= kMaxLayoutCoordinate;
}

bool IsSize(int value) {
    return value >= 0 && value <= kMaxLayoutCoordinate;
}

// Over-long texts are cut to kMaxLayoutTextLength characters, not rejected.
CString Text(const XmlDocument& document, std::wstring_view name) {
    CString text = document.GetAttribute(name);
    if (text.size() > kMaxLayoutTextLength) {
        text.resize(kMaxLayoutTextLength);
    }
    return text;
}

int Number(const XmlDocument& document, std::wstring_view name) {
    return ParseDecimal(document.GetAttribute(name));
}

// Only exactly 1 counts as set; any other number reads as false.
bool IsOne(const XmlDocument& document, std::wstring_view name) {
    return Number(document, name) == 1;
}

// A code is hexadecimal digits after an optional 0x, nothing else.
int ParseKeyCode(std::wstring_view text) {
    // The digits are checked first, so text such as 1G or a bare 0x yields 0, which is below
    // kLowestKeyCode, and ReadKey rejects the key. The whole text, prefix included, then goes to
    // ParseHexadecimal.
    std::wstring_view digits = text;
    if (digits.size() >= 2 && digits[0] == L'0' && (digits[1] == L'x' || digits[1] == L'X')) {
        digits.remove_prefix(2);
    }
    if (digits.empty() || digits.find_first_not_of(L"0123456789abcdefABCDEF") != digits.npos) {
        return 0;
    }
    return ParseHexadecimal(text);
}

void ReadLight(XmlDocument& document, KeyLayout& layout) {
    LightSettings light;
    light.rgb = IsOne(document, L"rgb_keyboard");
    light.defaultMode = Number(document, L"default_mode");
    light.defaultBrightness = Number(document, L"default_brightness");
    light.defaultSpeed = Number(document, L"default_speed");
    light.brightnessMax = Number(document, L"brightness_max");
    light.speedMax = Number(document, L"speed_max");
    // Modes come from the info children in file order. Without children, the list stays empty,
    // while the other settings are still taken.
    if (document.EnterElement()) {
        while (document.FindElement(L"info")) {
            light.modes.push_back({Number(document, L"name"), Number(document, L"mode"),
                                   Number(document, L"attribute")});
        }
        document.LeaveElement();
    }
    layout.light = std::move(light);
}

void ReadPicture(const XmlDocument& document, KeyLayout& layout) {
    const int x = Number(document, L"xpos");
    const int y = Number(document, L"ypos");
    const int width = Number(document, L"width");
    const int height = Number(document, L"height");
    // If any of these is out of range, the rectangle and sizes keep their defaults, while the
    // image and the grid size are still read.
    KeyboardPictureInfo picture;
    // A picture placed or sized beyond any page has no place at all.
    if (IsCoordinate(x) && IsCoordinate(y) && IsSize(width) && IsSize(height)) {
        picture.rect = CRect(x, y, x + width, y + height);
        picture.width = width;
        picture.height = height;
    }
    picture.image = L"keyboard/" + Text(document, L"image");
    layout.picture = std::move(picture);
    layout.grid.SetSize(Number(document, L"row_count"), Number(document, L"col_count"));
}

// The key of the current `key` element; false when it cannot be one.
bool ReadKey(const XmlDocument& document, KeyItem& key) {
    // The code, position and rectangle are checked before anything else is read; for example, code
    // 0xFF (255) or a key_index equal to kKeyPositions fails.
    key.code = ParseKeyCode(document.GetAttribute(L"code"));
    key.keyIndex = Number(document, L"key_index");
    if (key.code < kLowestKeyCode || key.code > kHighestKeyCode || key.keyIndex < 0 ||
        key.keyIndex >= kKeyPositions || !ParseKeyRect(document.GetAttribute(L"rect"), key.rect)) {
        return false;
    }
    key.name = Text(document, L"name");
    key.description = Text(document, L"desc");
    key.lightIndex = Number(document, L"light_index");
    key.icon = Text(document, L"icon");
    // A cell outside the grid becomes -1, -1: the key is kept but takes no grid cell, since
    // KeyGrid::Set refuses it.
    ParseRowColumn(document.GetAttribute(L"row_col"), key.row, key.column);
    if (!KeyGrid::IsCell(key.row, key.column)) {
        key.row = -1;
        key.column = -1;
    }
    return true;
}

void ReadKeys(XmlDocument& document, KeyLayout& layout) {
    if (!document.EnterElement()) {
        return;
    }
    // Keys lie in KeyItems inside Keyboard. The final LeaveElement matches the first EnterElement
    // whether or not KeyItems was found.
    if (document.FindElement(L"KeyItems") && document.EnterElement()) {
        std::set<int> codes;
        std::set<int> positions;
        while (document.FindElement(L"key")) {
            KeyItem key;
            // A second key with a code or position already taken would overwrite the first
            // key's entries in the device tables.
            if (!ReadKey(document, key) || codes.contains(key.code) ||
                positions.contains(key.keyIndex)) {
                ++layout.skippedKeys;
                continue;
            }
            codes.insert(key.code);
            positions.insert(key.keyIndex);
            // A later key in the same cell replaces the earlier key's code in the grid, but both
            // stay in keys.
            layout.grid.Set(key.row, key.column, key.code);
            layout.keys.push_back(std::move(key));
        }
        document.LeaveElement();
    }
    document.LeaveElement();
}

}  // namespace

// The program folder ends with '/', so the path is that folder, then layouts/, the name and .xml.
CString LayoutFilePath(const CString& programFolder, const CString& layoutName) {
    return programFolder + L"layouts/" + SafeFileNameComponent(layoutName) + L".xml";
}

// The layout is reset first, so a file that fails to load leaves an empty, unsound layout rather
// than parts of an earlier one.
bool ReadLayoutFile(const CString& path, KeyLayout& layout) {
    layout = KeyLayout();
    XmlDocument document;
    return document.LoadFile(path) && ReadLayoutDocument(document, layout);
}

bool ReadLayoutDocument(XmlDocument& document, KeyLayout& layout) {
    layout = KeyLayout();
    // The layout is reset again for direct callers, and the cursor returns to the start so that
    // device.info is searched from the top.
    document.ResetPosition();
    if (!document.FindElement(L"device.info") || !document.EnterElement()) {
        return false;
    }
    if (document.FindElement(L"menu")) {
        // 0x41 is always set; the macro and light page bits are added only when their attribute is
        // exactly 1.
        layout.pageMask = 0x41 | (IsOne(document, L"macro") ? kMacroPageBit : 0) |
                          (IsOne(document, L"light_mode") ? kLightPageBit : 0);
    }
    if (document.FindElement(L"function")) {
        layout.sleepTime = IsOne(document, L"sleep_time");
    }
    if (document.FindElement(L"firmware")) {
        // The updater is run from the firmware folder, so its name is kept to that folder.
        layout.firmware = FirmwareOffer{Text(document, L"version"),
                                        SafeFileNameComponent(Text(document, L"file")),
                                        document.GetAttribute(L"url")};
    }
    if (document.FindElement(L"light")) {
        ReadLight(document, layout);
    }
    if (document.FindElement(L"Keyboard")) {
        ReadPicture(document, layout);
        ReadKeys(document, layout);
    }
    // Even with every other part present, the read fails without one sound key, and the caller
    // then changes nothing.
    return layout.IsSound();
}

void ParseRowColumn(std::wstring_view text, int& row, int& column) {
    row = ParseDecimal(text.substr(0, 1));
    // Example: 3012 gives row 3 and column 12, and 312 gives row 3 and column 2. Only the first
    // character is the row, and any characters between the row and the column are skipped.
    const size_t digits = text.size() == 3 ? 1 : 2;
    column = ParseDecimal(text.substr(text.size() > digits ? text.size() - digits : 0));
}

bool ParseKeyRect(std::wstring_view text, CRect& rect) {
    // x, y and w end at the first three '#'; h is the rest.
    std::array<int, 4> numbers{};
    // Example: 10#20#30#40 reads 10, 20 and 30 up to each '#', then 40 as the rest, giving
    // CRect(10, 20, 40, 60).
    for (size_t i = 0; i < numbers.size(); ++i) {
        const size_t hash = i + 1 < numbers.size() ? text.find(L'#') : text.npos;
        numbers[i] = ParseDecimal(text.substr(0, hash));
        text = hash == text.npos ? std::wstring_view() : text.substr(hash + 1);
    }
    const auto [x, y, width, height] = numbers;
    // If any number is out of range, the function returns false and leaves rect untouched.
    if (!IsCoordinate(x) || !IsCoordinate(y) || !IsSize(width) || !IsSize(height)) {
        return false;
    }
    rect = CRect(x, y, x + width, y + height);
    return true;
}
