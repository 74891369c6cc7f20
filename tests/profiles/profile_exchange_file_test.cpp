// Profile exchange files: the exact bytes written, the round trip of every function type with
// its macros, how macro ids are mapped, and imports of hostile files, which must store the
// whole profile with its macros or nothing.
#include "profiles/profile_exchange_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/protocol/key_code_tables.h"
#include "keys/key_function_plan.h"
#include "keys/key_parameter.h"
#include "macros/exchange_values.h"
#include "macros/macro.h"
#include "pages/language_texts.h"
#include "profiles/imported_assignment.h"
#include "profiles/profile_exchange_dialogs.h"
#include "storage/database_files.h"

namespace {

// An unreadable fixture reads as empty, so the comparison fails showing the written bytes rather
// than throwing.
std::string Fixture(const std::string& name) {
    return ReadFileBytes(std::string(BRIMLOW_FIXTURES_DIR) + "/exchange/" + name).value_or("");
}

// Builds one key's function. The profile and key_id are left at their defaults, and AddProfile or
// the database fills them in.
KeyAssignment Key(int code, int type, int value, const CString& desc, int layer = 0) {
    KeyAssignment key;
    key.fn_layer = layer;
    key.key_code = code;
    key.macro_type = type;
    key.macro_value = value;
    key.macro_desc = desc;
    return key;
}

// value holds the event's virtual key, such as 32 for Space in these tests.
MacroEvent Event(int type, int virtualKey, int delay, const CString& name) {
    MacroEvent event;
    event.type = type;
    event.value = virtualKey;
    event.delay_time = delay;
    event.desc = name;
    return event;
}

// The keys of a small keyboard: codes 4 to 40, and Fn.
KeyPositionMap Layout() {
    // Keys 4 to 40 sit at positions equal to their codes, 37 keys in all, and Fn sits at 99.
    // Importing against this map drops codes outside it, such as 41, and drops the Fn key itself.
    KeyPositionMap map;
    for (int code = 4; code <= 40; ++code) {
        map.Set(code, code);
    }
    map.Set(kFnKeyCode, 99);
    return map;
}

// Wraps key items, and optionally macroinfo blocks, in the same CRLF layout that export writes.
std::string ProfileFile(const std::string& items, const std::string& macros = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n<profileinfo "
           "name=\"x\"/>\r\n"
           "<keyitems>\r\n" +
           items + "</keyitems>\r\n" + macros + "</profile>\r\n";
}

// Takes long long so a test can write numbers that do not fit in an int, such as 99999999999.
std::string KeyItem(long long layer, long long code, long long type, long long value,
                    long long value2 = 0, long long value3 = 0, const std::string& desc = "d") {
    return "<item fn_layer=\"" + std::to_string(layer) + "\" key_code=\"" + std::to_string(code) +
           "\" layout_value=\"0\" layout_desc=\"\" macro_type=\"" + std::to_string(type) +
           "\" macro_value=\"" + std::to_string(value) + "\" macro_value2=\"" +
           std::to_string(value2) + "\" macro_value3=\"" + std::to_string(value3) +
           "\" macro_desc=\"" + desc + "\"/>\r\n";
}

// times, type and delaytime are fixed. Only the name, id and events vary between the tests'
// macros.
std::string MacroInfo(const std::string& name, int id, const std::string& items = "") {
    return "<macroinfo name=\"" + name + "\" macro_id=\"" + std::to_string(id) +
           "\" times=\"1\" type=\"1\" delaytime=\"0\">\r\n<macroitems>\r\n" + items +
           "</macroitems>\r\n</macroinfo>\r\n";
}

class ProfileExchangeTest : public DeviceDatabaseTest {
protected:
    CString Path(const std::string& name) const { return Utf8ToWide(files_ / name); }

    // Writes the bytes to a file in files_, then imports them into the fixture's database against
    // the small layout.
    ProfileImportResult ImportText(const std::string& name, const std::string& bytes) {
        files_.WriteFile(name, bytes);
        return ImportProfileFile(db_, Path(name), Layout());
    }

    // Lists one layer of a profile in the order the database returns it. The tests below rely on
    // that order.
    std::vector<KeyAssignment> Keys(DeviceDatabase& database, int profile, int layer = 0) {
        std::vector<KeyAssignment> keys;
        database.ListKeyAssignments(profile, layer, keys);
        return keys;
    }

    // The play count and delay type go in through a separate options update after the row is
    // created. Then the events are saved. Each step is checked with EXPECT so the id is still
    // returned.
    int AddMacro(DeviceDatabase& database, const CString& name, int playTimes,
                 const std::vector<MacroEvent>& events) {
        const int id = database.InsertMacro(name);
        MacroRecord options;
        options.macro_id = id;
        options.play_times = playTimes;
        options.delay_type = 1;
        EXPECT_TRUE(database.UpdateMacroOptions(options));
        EXPECT_TRUE(SaveMacroEvents(database, id, events));
        return id;
    }

    // Takes each key by value so the caller's list keeps profile 0. A positive result from
    // SaveKeyAssignment means the key was stored.
    int AddProfile(const CString& name, const std::vector<KeyAssignment>& keys) {
        ProfileRecord record;
        record.name = name;
        const int profile = db_.InsertProfile(record);
        for (KeyAssignment key : keys) {
            key.profile = profile;
            EXPECT_GT(db_.SaveKeyAssignment(key), 0);
        }
        return profile;
    }

    TempFolder files_;
};

TEST_F(ProfileExchangeTest, ExportWritesTheFileByteForByte) {
    const int jump = AddMacro(db_, L"Jump", 2, {Event(2, 32, 10, L"Space")});
    // Asserted because the fixture's bytes contain this id as the macro's macro_id.
    ASSERT_EQ(jump, 1);
    KeyAssignment withLayout = Key(5, 3, jump, L"Jump");
    withLayout.layout_value = 7;
    withLayout.layout_desc = L"x&y";
    KeyAssignment modified = Key(4, 2, 5, L"B");
    modified.macro_value2 = 1;
    const int profile =
        AddProfile(L"stored name", {modified, withLayout, Key(6, 1, 1, L"Disabled"),
                                    Key(7, 3, jump, L"Jump"), Key(8, 2, 9, L"layer 1", 1)});
    // The name written is this argument, not the stored "stored name". It holds every character
    // XML must escape.
    ASSERT_EQ(ExportProfileFile(db_, profile, L"My <keys> & \"more\" 'x'", Path("out.xml")),
              ExchangeFileStatus::kDone);
    EXPECT_EQ(ReadFileBytes(files_ / "out.xml"), Fixture("profile.xml"));

    // Keys without macros write no macroinfo; a profile without keys an empty keyitems.
    const int plain = AddProfile(L"plain", {Key(4, 1, 1, L"Disabled")});
    ASSERT_EQ(ExportProfileFile(db_, plain, L"plain", Path("plain.xml")),
              ExchangeFileStatus::kDone);
    // A profile whose keys play no macro ends right after keyitems, with no macroinfo.
    EXPECT_EQ(ReadFileBytes(files_ / "plain.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n"
              "<profileinfo name=\"plain\"/>\r\n<keyitems>\r\n"
              "<item fn_layer=\"0\" key_code=\"4\" layout_value=\"0\" layout_desc=\"\" "
              "macro_type=\"1\" macro_value=\"1\" macro_value2=\"0\" macro_value3=\"0\" "
              "macro_desc=\"Disabled\"/>\r\n</keyitems>\r\n</profile>\r\n");
    const int empty = AddProfile(L"empty", {});
    ASSERT_EQ(ExportProfileFile(db_, empty, L"empty", Path("empty.xml")),
              ExchangeFileStatus::kDone);
    // With no keys, keyitems becomes a self-closing element.
    EXPECT_EQ(ReadFileBytes(files_ / "empty.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n"
              "<profileinfo name=\"empty\"/>\r\n<keyitems/>\r\n</profile>\r\n");
}

TEST_F(ProfileExchangeTest, RoundTripIntoAnotherDatabaseKeepsEveryFunctionAndMapsMacros) {
    // Macro ids of the other database are taken already, so mapped ids differ from the file's.
    DeviceDatabase other;
    ASSERT_TRUE(other.OpenForDevice(GetUserDataFolder(), L"OtherBoard"));
    for (int i = 0; i < 5; ++i) {
        other.InsertMacro(L"Other");
    }

    const int jump =
        AddMacro(db_, L"Jump", 4, {Event(2, 32, 10, L"Space"), Event(3, 32, 31000, L"<&>\"'")});
    const int empty = AddMacro(db_, L"Empty", 1, {});
    KeyAssignment shifted = Key(4, 2, 5, L"B");
    shifted.macro_value2 = 3;
    shifted.layout_value = -7;
    shifted.layout_desc = L"layout <desc>";
    // Type 12 with a value of 500 or more keeps macro_value2 and macro_value3 on import, so these
    // odd values must come back unchanged.
    KeyAssignment high = Key(15, 12, 600, L"High");
    high.macro_value2 = 7;
    high.macro_value3 = -9;
    // One key for each of types 1 to 3 and 5 to 12, with Jump played by two keys and a macro with
    // no events.
    const std::vector<KeyAssignment> keys = {
        shifted,
        Key(5, 3, jump, L"Jump"),
        Key(6, 1, 1, L"Disabled"),
        Key(7, 3, jump, L"Jump"),
        Key(8, 5, 3, L"Right button"),
        Key(9, 6, 2, L"Stop"),
        Key(10, 7, 8, L"Lock screen"),
        Key(11, 8, 42, L"editor"),
        Key(12, 9, 43, L"example.org"),
        Key(13, 10, 44, L"some text"),
        Key(14, 11, 45, L"Profile 2"),
        high,
        Key(16, 3, empty, L"Empty"),
    };
    const int profile = AddProfile(L"Mine", keys);
    ASSERT_EQ(ExportProfileFile(db_, profile, L"Mine", Path("My keys.xml")),
              ExchangeFileStatus::kDone);

    const ProfileImportResult imported = ImportProfileFile(other, Path("My keys.xml"), Layout());
    ASSERT_EQ(imported.status, ExchangeFileStatus::kDone);
    // The imported profile is named after the file, "My keys.xml" giving "My keys", not after the
    // name written in the file.
    EXPECT_EQ(imported.name, L"My keys");
    CString name;
    ASSERT_TRUE(other.GetProfileName(imported.profileId, name));
    EXPECT_EQ(name, L"My keys");
    // Importing stores the profile without making it the active one.
    EXPECT_EQ(other.GetActiveProfile(), 0);

    // Each macro once, however many keys play it.
    ASSERT_EQ(imported.macros.size(), 2u);
    EXPECT_EQ(imported.macros[0].name, L"Jump");
    EXPECT_EQ(imported.macros[1].name, L"Empty");
    Macro original;
    Macro copy;
    ASSERT_TRUE(LoadMacro(db_, jump, original));
    ASSERT_TRUE(LoadMacro(other, imported.macros[0].macroId, copy));
    EXPECT_EQ(copy.record.play_times, original.record.play_times);
    ASSERT_EQ(copy.events.size(), original.events.size());
    for (size_t i = 0; i < copy.events.size(); ++i) {
        EXPECT_EQ(copy.events[i].desc, original.events[i].desc);
        EXPECT_EQ(copy.events[i].value, original.events[i].value);
        EXPECT_EQ(copy.events[i].delay_time, original.events[i].delay_time);
    }

    const std::vector<KeyAssignment> stored = Keys(other, imported.profileId);
    ASSERT_EQ(stored.size(), keys.size());
    // Every field must match the original except profile, key_id and the macro id. Jump keys now
    // play macros[0] and the Empty key macros[1], while layout_value -7 and the type 12 values
    // come back as written.
    for (size_t i = 0; i < keys.size(); ++i) {
        KeyAssignment expected = keys[i];
        expected.profile = imported.profileId;
        expected.key_id = stored[i].key_id;
        if (expected.macro_type == kMacroFunctionType) {
            expected.macro_value = expected.macro_value == jump ? imported.macros[0].macroId
                                                                : imported.macros[1].macroId;
        }
        EXPECT_EQ(stored[i], expected) << "key " << keys[i].key_code;
    }
    // The other database must hold no events or records without a macro.
    ExpectNoOrphans(WideToUtf8(DeviceDatabase::FilePath(GetUserDataFolder(), L"OtherBoard")));
}

TEST_F(ProfileExchangeTest, AMacroStoredUnderTheSameNameAndIdIsPlayedInsteadOfCopied) {
    const int jump = AddMacro(db_, L"Jump", 1, {Event(2, 32, 10, L"Space")});
    const int profile = AddProfile(L"p", {Key(5, 3, jump, L"Jump"), Key(6, 3, jump, L"Jump")});
    ASSERT_EQ(ExportProfileFile(db_, profile, L"p", Path("Again.xml")), ExchangeFileStatus::kDone);

    // Jump still exists here under the same name and id, so no macro is copied and both keys keep
    // playing the stored one.
    const ProfileImportResult same = ImportProfileFile(db_, Path("Again.xml"), Layout());
    ASSERT_EQ(same.status, ExchangeFileStatus::kDone);
    EXPECT_TRUE(same.macros.empty());
    for (const KeyAssignment& key : Keys(db_, same.profileId)) {
        EXPECT_EQ(key.macro_value, jump);
    }

    // Renamed, it is no longer the file's macro: one copy is made, and both keys play it.
    ASSERT_TRUE(db_.RenameMacro(jump, L"Hop"));
    const ProfileImportResult renamed = ImportProfileFile(db_, Path("Again.xml"), Layout());
    ASSERT_EQ(renamed.macros.size(), 1u);
    EXPECT_NE(renamed.macros[0].macroId, jump);
    for (const KeyAssignment& key : Keys(db_, renamed.profileId)) {
        EXPECT_EQ(key.macro_value, renamed.macros[0].macroId);
    }
    // The original, now named Hop, and the single new copy of the file's Jump.
    EXPECT_EQ(CountRows(File(), "t_macro_data"), 2);
    ExpectNoOrphans(File());
}

TEST(ImportedAssignment, KeysAndValuesOutOfRangeAreLeftOutOrHeld) {
    const KeyPositionMap layout = Layout();
    const struct {
        const char* what;
        KeyAssignment in;
        bool kept;
        int value, value2, value3;
    } cases[] = {
        {"layer 2", Key(4, 2, 5, L"", 2), false, 0, 0, 0},
        {"layer -1", Key(4, 2, 5, L"", -1), false, 0, 0, 0},
        {"key outside the layout", Key(41, 2, 5, L""), false, 0, 0, 0},
        {"key 0", Key(0, 2, 5, L""), false, 0, 0, 0},
        {"the Fn key", Key(kFnKeyCode, 2, 5, L""), false, 0, 0, 0},
        {"unknown type", Key(4, 4, 5, L""), false, 0, 0, 0},
        {"type 13", Key(4, 13, 5, L""), false, 0, 0, 0},
        {"disabled with any value", Key(4, 1, 77, L""), true, 1, 0, 0},
        {"key code 3", Key(4, 2, 3, L""), false, 0, 0, 0},
        {"key code 250", Key(4, 2, 250, L""), false, 0, 0, 0},
        {"media code 249", Key(4, 2, 249, L""), true, 249, 1, 0},
        {"mouse button 4", Key(4, 5, 4, L""), false, 0, 0, 0},
        {"mouse button 8", Key(4, 5, 8, L""), true, 8, 0, 0},
        {"media number 8", Key(4, 6, 8, L""), false, 0, 0, 0},
        {"Windows function 16", Key(4, 7, 16, L""), false, 0, 0, 0},
        {"Windows function 15", Key(4, 7, 15, L""), true, 15, 0, 0},
        {"macro 0", Key(4, 3, 0, L""), false, 0, 0, 0},
        {"parameter -1", Key(4, 8, -1, L""), false, 0, 0, 0},
        {"picker code 499", Key(4, 12, 499, L""), false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        KeyAssignment key = c.in;
        // Out-of-range values in the other fields are set before each case. The kept cases show
        // what import clears or keeps: "disabled with any value" ends with 1, 0, 0, and "media
        // code 249" ends with 249 and macro_value2 1.
        key.macro_value2 = 0x7FFFFFF1;
        key.macro_value3 = -5;
        EXPECT_EQ(NormalizeImportedAssignment(key, layout), c.kept) << c.what;
        if (c.kept) {
            EXPECT_EQ(key.macro_value, c.value) << c.what;
            EXPECT_EQ(key.macro_value2, c.value2) << c.what;
            EXPECT_EQ(key.macro_value3, c.value3) << c.what;
        }
    }
    // Modifier bits beyond Win are dropped; a high picker code keeps its values.
    KeyAssignment modified = Key(4, 2, 5, L"");
    modified.macro_value2 = 0x1F;
    ASSERT_TRUE(NormalizeImportedAssignment(modified, layout));
    // 0x1F has bit 0x10 set beyond the low four bits, and only 0x0F is kept.
    EXPECT_EQ(modified.macro_value2, 0x0F);
    KeyAssignment high = Key(4, 12, 500, L"");
    high.macro_value2 = 123456;
    high.macro_value3 = -1;
    // Picker code 500 keeps both extra values, while 499 in the table above is left out.
    ASSERT_TRUE(NormalizeImportedAssignment(high, layout));
    EXPECT_EQ(high.macro_value2, 123456);
    EXPECT_EQ(high.macro_value3, -1);
    // Without a layout, any key code of 1 to 255 but Fn.
    KeyAssignment anyKey = Key(200, 2, 5, L"");
    // An empty position map checks only the code range and Fn, so 200 passes here although Layout
    // stops at 40.
    EXPECT_TRUE(NormalizeImportedAssignment(anyKey, KeyPositionMap()));
}

TEST_F(ProfileExchangeTest, HostileKeysAreLeftOutAndTextsCleaned) {
    const std::string longText(10000, 'y');
    // Key 5 names macro 77, which the file lacks, and key 8 has a type far beyond int range, so
    // both are dropped. The two layer 0 items for key 4 collapse into one row holding the later
    // value 7 and desc "d".
    const std::string items = KeyItem(0, 4, 2, 5, 0, 0, "a&#1;b&#x9F;") +  // controls dropped
                              KeyItem(1, 4, 2, 6) +                  // layer 1 kept on its own
                              KeyItem(0, 41, 2, 5) +                 // not on this keyboard
                              KeyItem(0, 99999999999, 2, 5) +        // nor is this
                              KeyItem(0, 5, 3, 77) +                 // no such macro in the file
                              KeyItem(0, 6, 3, 8, 0, 0, "Hop") +     // plays the file's macro 8
                              KeyItem(0, 7, 2, 5, 0, 0, longText) +  // text cut
                              KeyItem(0, 8, 9999999999, 5) +         // unknown type
                              KeyItem(0, 4, 2, 7);                   // replaces the first key 4
    // Three macros in the file, but only Hop is played by a key. The unused one, and the one with
    // a 10,000-character name, are never created.
    const std::string macros = MacroInfo("Unused", 3, "") + MacroInfo("Hop", 8, "") +
                               MacroInfo(std::string(10000, 'z'), 9, "");
    const ProfileImportResult imported = ImportText("Hostile.xml", ProfileFile(items, macros));
    ASSERT_EQ(imported.status, ExchangeFileStatus::kDone);
    // Only the macro a key plays is created.
    ASSERT_EQ(imported.macros.size(), 1u);
    EXPECT_EQ(imported.macros[0].name, L"Hop");

    const std::vector<KeyAssignment> layer0 = Keys(db_, imported.profileId);
    ASSERT_EQ(layer0.size(), 3u);
    // The stored order is 6, 7, 4: the replaced key 4 sorts after the keys written between its two
    // items.
    EXPECT_EQ(layer0[0].key_code, 6);
    EXPECT_EQ(layer0[0].macro_value, imported.macros[0].macroId);
    EXPECT_EQ(layer0[1].key_code, 7);
    // The 10,000 'y' description is cut to the exchange text limit rather than rejected.
    EXPECT_EQ(layer0[1].macro_desc.size(), kMaxExchangeTextLength);
    EXPECT_EQ(layer0[2].key_code, 4);
    EXPECT_EQ(layer0[2].macro_value, 7);
    EXPECT_EQ(layer0[2].macro_desc, L"d");
    ASSERT_EQ(Keys(db_, imported.profileId, 1).size(), 1u);
    EXPECT_EQ(Keys(db_, imported.profileId, 1)[0].macro_value, 6);
    ExpectNoOrphans(File());
}

TEST_F(ProfileExchangeTest, HugeFilesStayConsistent) {
    // 100,000 keys, most of them repeats or keys this keyboard does not have.
    std::string items;
    items.reserve(100000 * 64);
    for (int i = 0; i < 100000; ++i) {
        // Layers alternate with i, and codes run from 4 to 303. Because 300 is even, even i gives
        // even codes and odd i odd codes. Within the 4 to 40 layout, layer 0 gets 4, 6 and so on
        // up to 40, 19 keys, and layer 1 gets 5 to 39, 18 keys. Repeats replace earlier items.
        items += "<item fn_layer=\"" + std::to_string(i % 2) + "\" key_code=\"" +
                 std::to_string(4 + i % 300) + "\" macro_type=\"2\" macro_value=\"" +
                 std::to_string(4 + i % 200) + "\"/>\r\n";
    }
    const ProfileImportResult many = ImportText("Many.xml", ProfileFile(items));
    ASSERT_EQ(many.status, ExchangeFileStatus::kDone);
    EXPECT_EQ(Keys(db_, many.profileId, 0).size(), 37u / 2 + 1);
    EXPECT_EQ(Keys(db_, many.profileId, 1).size(), 37u / 2);

    // 200 macros of one name: those the keys play, each once.
    std::string macroKeys;
    std::string macros;
    for (int i = 0; i < 200; ++i) {
        // 200 blocks all named Jump over ids 1000 to 1019, each id ten times with one event.
        macros += MacroInfo("Jump", 1000 + i % 20,
                            "<item desc=\"A\" type=\"2\" value=\"65\" "
                            "delay_time=\"1\"/>\r\n");
    }
    for (int code = 4; code < 14; ++code) {
        // Keys 4 to 13 play ids 1004 to 1013. Those ten ids are the only macros created, one each,
        // however many blocks repeat them.
        macroKeys += KeyItem(0, code, 3, 1000 + code);
    }
    const ProfileImportResult same = ImportText("Same.xml", ProfileFile(macroKeys, macros));
    ASSERT_EQ(same.status, ExchangeFileStatus::kDone);
    EXPECT_EQ(same.macros.size(), 10u);
    EXPECT_EQ(CountRows(File(), "t_macro_data"), 10);
    EXPECT_EQ(CountRows(File(), "t_macrorecord"), 10);
    ExpectNoOrphans(File());
}

TEST_F(ProfileExchangeTest, AProfileTheDatabaseRefusesUndoesTheMacrosToo) {
    {
        // A second connection adds a trigger that aborts every insert into the profile table, then
        // closes at the end of this scope, before the import runs.
        SQLiteDB side;
        ASSERT_TRUE(side.Open(File(), SQLiteDB::kOpenReadWrite));
        ASSERT_EQ(side.Execute("CREATE TRIGGER refuse BEFORE INSERT ON t_profile_data "
                               "BEGIN SELECT RAISE(ABORT, 'no'); END"),
                  sqlite_result::kOk);
    }
    const ProfileImportResult result =
        ImportText("Refused.xml", ProfileFile(KeyItem(0, 4, 3, 1), MacroInfo("Jump", 1, "")));
    EXPECT_EQ(result.status, ExchangeFileStatus::kDatabaseFailed);
    EXPECT_EQ(result.profileId, 0);
    EXPECT_TRUE(result.macros.empty());
    // The macro Jump is created before the profile is refused, and it must be undone with it,
    // leaving both tables empty.
    EXPECT_EQ(CountRows(File(), "t_macro_data"), 0);
    EXPECT_EQ(CountRows(File(), "t_profile_data"), 0);
    EXPECT_EQ(ImportFailureMessage(ExchangeFileKind::kProfile, result.status),
              (ExchangeMessage{kImportNotStoredText, kImportCaptionText}));
}

TEST_F(ProfileExchangeTest, ForeignAndBrokenFilesCreateNothing) {
    const struct {
        std::string bytes;
        ExchangeFileStatus status;
    } cases[] = {
        {Fixture("macro.xml"), ExchangeFileStatus::kForeign},
        {"<profile><keyitems>" + KeyItem(0, 4, 2, 5) + "</profile>",
         ExchangeFileStatus::kMalformed},
        {"<profile/><profile/>", ExchangeFileStatus::kMalformed},
        {"not xml at all", ExchangeFileStatus::kMalformed},
    };
    for (const auto& c : cases) {
        const ProfileImportResult result = ImportText("Bad.xml", c.bytes);
        EXPECT_EQ(result.status, c.status) << c.bytes;
        EXPECT_EQ(
            ImportFailureMessage(ExchangeFileKind::kProfile, result.status).text,
            c.status == ExchangeFileStatus::kForeign || c.status == ExchangeFileStatus::kMalformed
                ? kNotProfileFileText
                : 0);
    }
    EXPECT_EQ(CountRows(File(), "t_profile_data"), 0);
    EXPECT_EQ(CountRows(File(), "t_macro_data"), 0);
}

TEST_F(ProfileExchangeTest, ImportedParameterKeysThatNameNoRowHereDoNothing) {
    const ProfileImportResult imported =
        ImportText("Program.xml", ProfileFile(KeyItem(0, 4, 8, 42, 0, 0, "editor")));
    ASSERT_EQ(imported.status, ExchangeFileStatus::kDone);
    KeyAssignment key;
    ASSERT_TRUE(db_.GetKeyAssignment(imported.profileId, 0, 4, key));
    // The press asks the main window to run parameter 42, which this database does not hold.
    const KeyFunctionPlan plan = PlanKeyFunction(key, true);
    // The plan only forwards the value. Looking it up in this database finds nothing, so pressing
    // the key runs nothing.
    EXPECT_EQ(plan.action, KeyAction::kPostToMainWindow);
    EXPECT_EQ(FindKeyParameter(db_, plan.value), std::nullopt);

    // Storing a parameter shows the lookup does find rows once they exist.
    const int id = db_.InsertKeyParameter(L"editor", L"/usr/bin/editor", kProgramFunctionType);
    EXPECT_EQ(FindKeyParameter(db_, id),
              (KeyParameter{L"editor", L"/usr/bin/editor", kProgramFunctionType}));
}

TEST(ProfileExchangeDialogs, FiltersTitlesAndSuggestedName) {
    const LanguageTexts texts(Utf8ToWide(BRIMLOW_OUT_DIR "/"));
    // The save dialog suggests the profile's name with ".xml" added.
    const FileDialogRequest save = ProfileExportDialog(texts, L"Profile 1");
    EXPECT_EQ(save.kind, FileDialogKind::kSave);
    EXPECT_EQ(save.title, texts.GetText(kSaveDialogTitleText));
    EXPECT_EQ(save.filters, (std::vector<FileFilter>{{L"Profile (*.xml)", L"*.xml"}}));
    EXPECT_EQ(save.suggestedName, L"Profile 1.xml");
    const FileDialogRequest open = ProfileImportDialog(texts);
    EXPECT_EQ(open.kind, FileDialogKind::kOpen);
    EXPECT_EQ(open.title, texts.GetText(kOpenDialogTitleText));
    // The open dialog's filter label differs from the save dialog's, though both match *.xml.
    EXPECT_EQ(open.filters, (std::vector<FileFilter>{{L"Custom Key (*.xml)", L"*.xml"}}));
}

}  // namespace
