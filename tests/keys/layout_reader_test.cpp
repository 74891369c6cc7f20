// Reading layout files into keys, maps and the key grid: the shipped layouts, the rules for
// each attribute, and files that try to write outside the grid or the device tables.
#include "keys/layout_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "keys/key_model.h"
#include "support/temp_folder.h"
#include "xml/xml_document.h"

namespace {

// Shipped layouts are read from the build output, with the trailing separator LayoutFilePath
// expects.
const CString kShippedFolder = Utf8ToWide(BRIMLOW_OUT_DIR "/");

// A layout whose Keyboard holds the given key elements after `head` (menu, function, ...).
KeyLayout ReadText(const std::wstring& head, const std::wstring& keys) {
    XmlDocument document;
    // EXPECT rather than ASSERT, so a failed parse or read is reported and the partly read layout
    // is still returned.
    EXPECT_TRUE(document.SetText(L"<device.info>" + head +
                                 L"<Keyboard row_count=\"8\" col_count=\"32\"><KeyItems>" + keys +
                                 L"</KeyItems></Keyboard></device.info>"));
    KeyLayout layout;
    EXPECT_TRUE(ReadLayoutDocument(document, layout));
    return layout;
}

std::wstring Key(const std::wstring& attributes) {
    return L"<key " + attributes + L"/>";
}

// Scans the whole fixed kRows by kColumns grid rather than the declared counts, so a key placed
// outside the declared area would still be counted.
int FilledCells(const KeyGrid& grid) {
    int filled = 0;
    for (int row = 0; row < KeyGrid::kRows; ++row) {
        for (int column = 0; column < KeyGrid::kColumns; ++column) {
            filled += grid.Cell(row, column) != KeyGrid::kNoKey ? 1 : 0;
        }
    }
    return filled;
}

struct ShippedKey {
    int code;
    int position;
    int row;
    int column;
};

struct ShippedLayout {
    const char* name;
    bool sleepTime;
    size_t keys;
    int rows;
    int columns;
    size_t lightModes;
    // Sample keys checked by code, position, row and column.
    std::vector<ShippedKey> samples;
};

// Prints only the name, so gtest failure messages and parameter lists identify the layout.
void PrintTo(const ShippedLayout& layout, std::ostream* out) {
    *out << layout.name;
}

class ShippedLayoutTest : public testing::TestWithParam<ShippedLayout> {};

TEST_P(ShippedLayoutTest, LoadsItsPagesMapsAndGrid) {
    const ShippedLayout& expected = GetParam();
    KeyLayout layout;
    ASSERT_TRUE(ReadLayoutFile(LayoutFilePath(kShippedFolder, Utf8ToWide(expected.name)), layout));
    // Builds on an empty prior model with device type 0 and empty names, so everything checked
    // comes from the file.
    const KeyModel model = BuildKeyModel(KeyModel(), layout, 0, L"", L"");

    // 0x47 means both the macro and light pages are on.
    EXPECT_EQ(model.pageMask, 0x47);
    EXPECT_EQ(model.sleepTime, expected.sleepTime);
    EXPECT_TRUE(model.light.rgb);
    EXPECT_TRUE(model.firmware.Offered());
    EXPECT_EQ(model.light.modes.size(), expected.lightModes);
    EXPECT_EQ(model.picture.image, Utf8ToWide("keyboard/" + std::string(expected.name) + ".png"));
    EXPECT_EQ(layout.skippedKeys, 0);
    EXPECT_EQ(model.keys.size(), expected.keys);
    EXPECT_EQ(model.positions.Size(), expected.keys);
    EXPECT_EQ(model.lightPositions.Size(), expected.keys);
    EXPECT_EQ(model.grid.RowCount(), expected.rows);
    EXPECT_EQ(model.grid.ColumnCount(), expected.columns);
    // Every key has a cell of its own, inside the rows and columns the layout declares.
    EXPECT_EQ(FilledCells(model.grid), static_cast<int>(expected.keys));
    for (const KeyItem& key : model.keys) {
        EXPECT_TRUE(key.row >= 0 && key.row < expected.rows && key.column >= 0 &&
                    key.column < expected.columns)
            << WideToUtf8(key.name);
        EXPECT_EQ(model.grid.Cell(key.row, key.column), key.code);
        // Light positions follow key_index just like the key positions.
        EXPECT_EQ(model.lightPositions.PositionOf(key.code), key.keyIndex);
    }
    for (const ShippedKey& key : expected.samples) {
        SCOPED_TRACE(key.code);
        EXPECT_EQ(model.positions.PositionOf(key.code), key.position);
        EXPECT_EQ(model.grid.Cell(key.row, key.column), key.code);
    }
}

// Each entry gives the file name, sleep time, key count, rows, columns, light mode count and
// sample keys. The last argument names each instance after its layout.
INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedLayoutTest,
    testing::Values(
        // Esc, F1, Fn and the right Shift.
        ShippedLayout{"brimlow_k201",
                      true,
                      104,
                      6,
                      23,
                      9,
                      {{0x29, 0, 0, 0}, {0x3A, 1, 0, 2}, {0xAF, 96, 5, 11}, {0xE5, 85, 4, 13}}},
        ShippedLayout{"brimlow_k102",
                      false,
                      87,
                      6,
                      18,
                      10,
                      {{0x29, 0, 0, 0}, {0x3A, 1, 0, 2}, {0xAF, 81, 5, 11}, {0xE5, 74, 4, 13}}}),
    [](const testing::TestParamInfo<ShippedLayout>& info) { return std::string(info.param.name); });

TEST(LayoutReaderTest, MenuSetsThePageMask) {
    struct Case {
        const wchar_t* menu;
        int mask;
    } cases[] = {
        {L"<menu macro=\"0\" light_mode=\"1\"/>", 0x45},
        {L"<menu macro=\"1\" light_mode=\"0\"/>", 0x43},
        {L"<menu macro=\"1\" light_mode=\"1\"/>", 0x47},
        // Only 1 switches a page on.
        {L"<menu macro=\"2\" light_mode=\"yes\"/>", 0x41},
    };
    for (const Case& c : cases) {
        const KeyLayout layout = ReadText(c.menu, Key(L"code=\"4\" rect=\"0#0#1#1\""));
        EXPECT_EQ(layout.pageMask, c.mask) << WideToUtf8(c.menu);
    }
    // With no menu element the mask stays unset, unlike the 0x41 of an all-off menu.
    EXPECT_FALSE(ReadText(L"", Key(L"code=\"4\" rect=\"0#0#1#1\"")).pageMask.has_value());
}

TEST(LayoutReaderTest, ReadsGridPlacesRectanglesAndCodes) {
    // Codes read as hex with or without 0x: E0 gives 0xE0. A 0#0#0#0 rectangle is still accepted.
    const KeyLayout layout =
        ReadText(L"", Key(L"code=\"0x07\" key_index=\"1\" row_col=\"3#7\" rect=\"10#20#40#38\"") +
                          Key(L"code=\"0x08\" key_index=\"2\" row_col=\"3#12\" rect=\"0#0#0#0\"") +
                          Key(L"code=\"E0\" key_index=\"3\" row_col=\"7#31\" rect=\"0#0#1#1\"") +
                          Key(L"code=\"0xE1\" key_index=\"4\" row_col=\"x\" rect=\"5\""));
    ASSERT_EQ(layout.keys.size(), 4u);
    EXPECT_EQ(layout.grid.Cell(3, 7), 0x07);
    EXPECT_EQ(layout.grid.Cell(3, 12), 0x08);
    // Left 10 and top 20 plus width 40 and height 38 give right 50 and bottom 58.
    EXPECT_EQ(layout.keys[0].rect, CRect(10, 20, 50, 58));
    EXPECT_EQ(layout.keys[2].code, 0xE0);
    EXPECT_EQ(layout.keys[3].code, 0xE1);
    // 7#31 is the last cell of the 8 by 32 grid ReadText declares, and it is kept.
    EXPECT_EQ(layout.grid.Cell(7, 31), 0xE0);
    // Text that is no number reads as 0: cell (0, 0), and a rectangle at (5, 0) of no size.
    EXPECT_EQ(layout.grid.Cell(0, 0), 0xE1);
    EXPECT_EQ(layout.keys[3].rect, CRect(5, 0, 5, 0));
}

TEST(LayoutReaderTest, RowColumnAndRectangleTexts) {
    struct RowColumn {
        const wchar_t* text;
        int row;
        int column;
    } places[] = {{L"3#7", 3, 7}, {L"3#12", 3, 12}, {L"7#31", 7, 31},
                  {L"", 0, 0},    {L"3#-1", 3, -1}, {L"9", 9, 9}};
    for (const RowColumn& place : places) {
        // Starting at -2 shows both outputs are overwritten, even for empty text.
        int row = -2;
        int column = -2;
        ParseRowColumn(place.text, row, column);
        EXPECT_EQ(row, place.row) << WideToUtf8(place.text);
        EXPECT_EQ(column, place.column) << WideToUtf8(place.text);
    }

    CRect rect(1, 2, 3, 4);
    EXPECT_TRUE(ParseKeyRect(L"10#20#40#38", rect));
    EXPECT_EQ(rect, CRect(10, 20, 50, 58));
    // Negative left and top are accepted, and so are a width and height of 0.
    EXPECT_TRUE(ParseKeyRect(L"-5#-6#0#0", rect));
    EXPECT_EQ(rect, CRect(-5, -6, -5, -6));
    for (const wchar_t* refused :
         {L"0#0#-1#5", L"0#0#5#-1", L"2147483647#0#10#10", L"0#0#65537#1"}) {
        rect = CRect(1, 2, 3, 4);
        // A negative width or height, a left at the int maximum, and a width of 65537 are all
        // refused, and the rectangle keeps its previous value.
        EXPECT_FALSE(ParseKeyRect(refused, rect)) << WideToUtf8(refused);
        EXPECT_EQ(rect, CRect(1, 2, 3, 4));
    }
}

TEST(LayoutReaderTest, HostileFixtureKeepsOnlyItsSoundKeys) {
    KeyLayout layout;
    ASSERT_TRUE(ReadLayoutFile(Utf8ToWide(BRIMLOW_FIXTURES_DIR "/layouts/hostile.xml"), layout));
    std::vector<std::wstring> names;
    for (const KeyItem& key : layout.keys) {
        names.push_back(key.name);
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"D", L"E", L"Ctrl"}));
    // Four of the fixture's keys survive and 13 are counted as skipped. Mask 0x45 means light on
    // and macro off.
    EXPECT_EQ(layout.skippedKeys, 13);
    EXPECT_EQ(layout.pageMask, 0x45);

    // Places outside the grid give no cell; the grid holds the two keys that have one.
    EXPECT_EQ(layout.keys[1].row, -1);
    EXPECT_EQ(layout.keys[2].column, -1);
    EXPECT_EQ(FilledCells(layout.grid), 2);
    EXPECT_EQ(layout.grid.Cell(0, 0), 0x04);
    EXPECT_EQ(layout.grid.Cell(7, 31), 0xE0);
    // Counts and a picture beyond their ranges read as none.
    EXPECT_EQ(layout.grid.RowCount(), 0);
    EXPECT_EQ(layout.grid.ColumnCount(), 0);
    ASSERT_TRUE(layout.picture.has_value());
    EXPECT_TRUE(layout.picture->rect.IsRectNull());
    EXPECT_EQ(layout.picture->width, 0);

    const KeyModel model = BuildKeyModel(KeyModel(), layout, 0, L"", L"");
    // Ctrl's position comes from its key_index. Code 0x05 is not among the kept keys, so the model
    // has no position for it.
    EXPECT_EQ(model.positions.PositionOf(0xE0), 109);
    EXPECT_FALSE(model.positions.Contains(0x05));
}

TEST(LayoutReaderTest, MegabyteAttributesAreCutOrRefused) {
    // 1 << 20 copies of the digit 7, read as text or as a number depending on the attribute.
    const std::wstring huge(1 << 20, L'7');
    const KeyLayout layout =
        ReadText(L"<firmware version=\"" + huge + L"\" file=\"../../" + huge + L"\"/>",
                 Key(L"code=\"4\" key_index=\"1\" name=\"" + huge + L"\" desc=\"" + huge +
                     L"\" row_col=\"" + huge + L"\" rect=\"0#0#1#1\"") +
                     Key(L"code=\"" + huge + L"\" key_index=\"2\" rect=\"0#0#1#1\"") +
                     Key(L"code=\"5\" key_index=\"" + huge + L"\" rect=\"0#0#1#1\"") +
                     Key(L"code=\"6\" key_index=\"3\" rect=\"" + huge + L"\""));
    ASSERT_EQ(layout.keys.size(), 1u);
    // An oversized code, key_index or rect refuses its key, while an oversized name or desc is cut
    // to kMaxLayoutTextLength.
    EXPECT_EQ(layout.skippedKeys, 3);
    EXPECT_EQ(layout.keys[0].name.size(), kMaxLayoutTextLength);
    EXPECT_EQ(layout.keys[0].description.size(), kMaxLayoutTextLength);
    // Row 7, column 77: outside the grid.
    EXPECT_EQ(layout.keys[0].row, -1);
    ASSERT_TRUE(layout.firmware.has_value());
    // The firmware version is cut to the same length.
    EXPECT_EQ(layout.firmware->version.size(), kMaxLayoutTextLength);
    // The updater's file name stays inside the firmware folder.
    EXPECT_EQ(layout.firmware->file.find(L'/'), CString::npos);
}

TEST(LayoutReaderTest, FilesThatDescribeNoKeyboardAreNotSound) {
    TempFolder folder;
    // broken.xml stops inside an element, other_root has another root, and no_keys has an empty
    // Keyboard.
    folder.WriteFile("broken.xml", "<device.info><Keyboard><KeyItems><key code=\"4\"");
    folder.WriteFile("other_root.xml",
                     "<config><Keyboard><KeyItems><key code=\"4\" rect=\"0#0#1#1\"/></KeyItems>"
                     "</Keyboard></config>");
    folder.WriteFile("no_keys.xml", "<device.info><menu macro=\"1\"/><Keyboard/></device.info>");
    for (const char* name : {"missing.xml", "broken.xml", "other_root.xml", "no_keys.xml"}) {
        KeyLayout layout;
        EXPECT_FALSE(ReadLayoutFile(Utf8ToWide(folder / name), layout)) << name;
    }
    // Elements count only in their order: once the menu is found, a Keyboard before it is not.
    XmlDocument document;
    ASSERT_TRUE(document.SetText(
        L"<device.info><Keyboard><KeyItems><key code=\"4\" rect=\"0#0#1#1\"/></KeyItems>"
        L"</Keyboard><menu macro=\"1\" light_mode=\"1\"/></device.info>"));
    KeyLayout layout;
    EXPECT_FALSE(ReadLayoutDocument(document, layout));
    // The menu is already read when the call fails, so a false return can leave a partly filled
    // layout.
    EXPECT_EQ(layout.pageMask, 0x47);
    EXPECT_TRUE(layout.keys.empty());
}

TEST(LayoutReaderTest, LayoutNamesStayInTheLayoutsFolder) {
    // Adds the layouts folder and the .xml extension to the name.
    EXPECT_EQ(LayoutFilePath(L"/opt/b/", L"brimlow_k201"), L"/opt/b/layouts/brimlow_k201.xml");
    // Each '/' in the name becomes '_', so the '..' parts stay inside one file name within
    // layouts.
    EXPECT_EQ(LayoutFilePath(L"/opt/b/", L"../../etc/x"), L"/opt/b/layouts/.._.._etc_x.xml");
}

}  // namespace
