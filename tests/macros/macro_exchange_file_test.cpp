// Macro exchange files: the exact bytes written, the round trip, and imports of files that are
// broken, foreign or hostile, which must store all of the macro or nothing.
#include "macros/macro_exchange_file.h"
#include "macros/macro_exchange_dialogs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "macros/exchange_values.h"
#include "macros/macro.h"
#include "macros/macro_limits.h"
#include "pages/language_texts.h"
#include "storage/database_files.h"

namespace {

namespace fs = std::filesystem;

// Reads a reference file from the exchange fixtures folder; a fixture that cannot be read becomes
// an empty string, so the byte comparison against it fails instead of the test stopping on an
// empty optional.
std::string Fixture(const std::string& name) {
    return ReadFileBytes(std::string(BRIMLOW_FIXTURES_DIR) + "/exchange/" + name).value_or("");
}

// Only the fields an exchange item carries are filled: the virtual key goes into value and the
// display name into desc, while macro_id, record_id and record_index keep their defaults.
MacroEvent Event(int type, int virtualKey, int delay, const CString& name) {
    MacroEvent event;
    event.type = type;
    event.value = virtualKey;
    event.delay_time = delay;
    event.desc = name;
    return event;
}

// A macro file with the given macroinfo attributes and item elements.
std::string MacroFile(const std::string& info, const std::string& items) {
    // The text is laid out like an exported file, with CRLF line ends. The attribute text is
    // spliced in raw, so a case can give out-of-range, malformed or absent attributes, and an
    // empty string leaves macroinfo with no attributes.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n<macroinfo " + info +
           "/>\r\n<macroitems>\r\n" + items + "</macroitems>\r\n</macro>\r\n";
}

// desc goes in without escaping, so a case can put character references such as &#1; straight into
// the XML. value and delay are long long so that numbers past the int range, like 99999999999, can
// be written.
std::string Item(const std::string& desc, int type, long long value, long long delay) {
    return "<item desc=\"" + desc + "\" type=\"" + std::to_string(type) + "\" value=\"" +
           std::to_string(value) + "\" delay_time=\"" + std::to_string(delay) + "\"/>\r\n";
}

class MacroExchangeTest : public DeviceDatabaseTest {
protected:
    // A macro with options and two events, one named with every character that needs escaping.
    int AddJump(const CString& name = L"Jump <&>\"'") {
        // These options differ from those a new macro gets (the empty export shows times 1, type
        // 1, delaytime 0), so a round trip shows which fields the file carries. The default name
        // holds all five XML special characters.
        const int id = db_.InsertMacro(name);
        MacroRecord options;
        options.macro_id = id;
        options.play_times = 3;
        options.delay_type = kDelayFixed;
        options.delay_time = 50;
        options.loop_type = kLoopWhileHeld;
        // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function
        // returning void, and this one returns the id.
        EXPECT_TRUE(db_.UpdateMacroOptions(options));
        EXPECT_TRUE(SaveMacroEvents(
            db_, id,
            std::vector<MacroEvent>{Event(2, 32, 120, L"Space"), Event(3, 32, 0, L"<&>\"'")}));
        return id;
    }

    CString Path(const std::string& name) const { return Utf8ToWide(files_ / name); }

    // Each call rewrites the named file before importing it, so a loop can reuse one name with new
    // content each time.
    MacroImportResult ImportText(const std::string& name, const std::string& bytes) {
        files_.WriteFile(name, bytes);
        return ImportMacroFile(db_, Path(name));
    }

    int MacroCount() const { return CountRows(File(), "t_macro_data"); }

    TempFolder files_;
};

TEST_F(MacroExchangeTest, ExportWritesTheFileByteForByte) {
    const int id = AddJump();
    ASSERT_EQ(ExportMacroFile(db_, id, Path("out.xml")), ExchangeFileStatus::kDone);
    EXPECT_EQ(ReadFileBytes(files_ / "out.xml"), Fixture("macro.xml"));

    // A macro without events has an empty macroitems element.
    const int empty = db_.InsertMacro(L"Empty");
    ASSERT_EQ(ExportMacroFile(db_, empty, Path("empty.xml")), ExchangeFileStatus::kDone);
    // A macro with no options set exports times 1, type 1 and delaytime 0, and its empty item list
    // is written as a self-closing element.
    EXPECT_EQ(ReadFileBytes(files_ / "empty.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n"
              "<macroinfo name=\"Empty\" times=\"1\" type=\"1\" delaytime=\"0\"/>\r\n"
              "<macroitems/>\r\n</macro>\r\n");
}

TEST_F(MacroExchangeTest, RoundTripGivesTheMacroBackNamedAfterTheFile) {
    const int id = AddJump();
    ASSERT_EQ(ExportMacroFile(db_, id, Path("Jump.macro.xml")), ExchangeFileStatus::kDone);
    const MacroImportResult imported = ImportMacroFile(db_, Path("Jump.macro.xml"));
    ASSERT_EQ(imported.status, ExchangeFileStatus::kDone);
    // Importing adds a new macro instead of updating the exported one. Its name comes from the
    // file title, not from the name attribute: "Jump.macro.xml" gives "Jump".
    EXPECT_NE(imported.macroId, id);
    EXPECT_EQ(imported.name, L"Jump");

    Macro original;
    Macro copy;
    ASSERT_TRUE(LoadMacro(db_, id, original));
    ASSERT_TRUE(LoadMacro(db_, imported.macroId, copy));
    // Name, loop type and link count are not carried; everything else is.
    EXPECT_EQ(copy.record.name, L"Jump");
    // The original loops while held, but the copy gets kLoopPlayTimes and a link count of 0,
    // because the macroinfo element holds only name, times, type and delaytime, and the name is
    // not used.
    EXPECT_EQ(copy.record.loop_type, kLoopPlayTimes);
    EXPECT_EQ(copy.record.link_count, 0);
    // Copying over the fields that are not carried lets a single record comparison check all the
    // rest, such as play_times 3 and the fixed delay of 50.
    copy.record.macro_id = original.record.macro_id;
    copy.record.name = original.record.name;
    copy.record.loop_type = original.record.loop_type;
    EXPECT_EQ(copy.record, original.record);
    ASSERT_EQ(copy.events.size(), original.events.size());
    for (size_t i = 0; i < copy.events.size(); ++i) {
        // Each event must point at the new macro and gets a new record_id. Once those two are
        // patched, every other field must match, the escaped names included.
        MacroEvent event = copy.events[i];
        EXPECT_EQ(event.macro_id, imported.macroId);
        event.macro_id = id;
        event.record_id = original.events[i].record_id;
        EXPECT_EQ(event, original.events[i]);
    }
}

TEST_F(MacroExchangeTest, NameComesFromTheFileTitle) {
    const std::string file = MacroFile("name=\"Other\" times=\"1\" type=\"1\" delaytime=\"0\"", "");
    const struct {
        std::string title;
        CString name;
    } cases[] = {
        {"Jump.macro.xml", L"Jump"},
        {"Jump", L"Jump"},  // no extension: the whole title
        {".hidden.xml", L".hidden.xml"},
        {"Tab\tName.xml", L"TabName"},
    };
    // The name attribute "Other" is ignored in every case. The title is cut at its first dot
    // unless that dot starts the title, so ".hidden.xml" stays whole, and control characters such
    // as the tab are dropped.
    for (const auto& c : cases) {
        EXPECT_EQ(ImportText(c.title, file).name, c.name) << c.title;
    }
}

TEST_F(MacroExchangeTest, MissingMacroinfoGivesDefaultsAndKeepsTheEvents) {
    // The file has no XML declaration and no macroinfo element. The import still succeeds, fills
    // in play_times 1, kDelayRecorded and a delay of 0, and keeps the item.
    files_.WriteFile("Bare.xml",
                     "<macro><macroitems>" + Item("A", 2, 65, 7) + "</macroitems></macro>");
    const MacroImportResult imported = ImportMacroFile(db_, Path("Bare.xml"));
    ASSERT_EQ(imported.status, ExchangeFileStatus::kDone);
    Macro macro;
    ASSERT_TRUE(LoadMacro(db_, imported.macroId, macro));
    EXPECT_EQ(macro.record.play_times, 1);
    EXPECT_EQ(macro.record.delay_type, kDelayRecorded);
    EXPECT_EQ(macro.record.delay_time, 0);
    ASSERT_EQ(macro.events.size(), 1u);
    EXPECT_EQ(macro.events[0].value, 65);
    EXPECT_EQ(macro.events[0].delay_time, 7);
}

TEST_F(MacroExchangeTest, ValuesOutOfRangeAreHeldOrLeftOut) {
    const std::string longName(10000, 'x');
    // Eight items go in and four stay. Types 1 and 4 and the virtual keys 0 and 256 are left out.
    // The delays -3 and 99999999999 are held to 0 and kMaxMacroDelayMs. References to control
    // characters are removed, and the 10000-character name is cut to kMaxExchangeTextLength.
    const std::string items = Item("keep", 2, 65, -3) +                  // delay held at 0
                              Item("huge delay", 3, 65, 99999999999) +   // held at 31,000
                              Item("type 1", 1, 65, 5) +                 // left out
                              Item("type 4", 4, 65, 5) +                 // left out
                              Item("vk 0", 2, 0, 5) +                    // left out
                              Item("vk 256", 2, 256, 5) +                // left out
                              Item("a&#1;b&#x7F;c&#x9F;d", 2, 255, 5) +  // controls dropped
                              Item(longName, 3, 255, 5);
    const struct {
        std::string info;
        int playTimes;
        int delayType;
        int delayTime;
    } cases[] = {
        {"times=\"-5\" type=\"7\" delaytime=\"-1\"", kMinPlayTimes, kDelayRecorded, 0},
        {"times=\"99999999999\" type=\"0\" delaytime=\"40000\"", kMaxPlayTimes, kDelayRecorded,
         kMaxMacroDelayMs},
        {"times=\"12abc\" type=\"2\" delaytime=\" 25\"", 12, kDelayNone, 25},
        {"times=\"x\" type=\"3\" delaytime=\"+10\"", kMinPlayTimes, kDelayFixed, 10},
    };
    // Times -5 or "x" fall to kMinPlayTimes and 99999999999 to kMaxPlayTimes, while "12abc" reads
    // as its leading 12. Delaytime accepts " 25" and "+10"; -1 becomes 0 and 40000 becomes
    // kMaxMacroDelayMs. Type 2 gives kDelayNone, 3 gives kDelayFixed, and 0 or 7 give
    // kDelayRecorded.
    for (const auto& c : cases) {
        const MacroImportResult imported = ImportText("Hostile.xml", MacroFile(c.info, items));
        ASSERT_EQ(imported.status, ExchangeFileStatus::kDone) << c.info;
        Macro macro;
        ASSERT_TRUE(LoadMacro(db_, imported.macroId, macro));
        EXPECT_EQ(macro.record.play_times, c.playTimes) << c.info;
        EXPECT_EQ(macro.record.delay_type, c.delayType) << c.info;
        EXPECT_EQ(macro.record.delay_time, c.delayTime) << c.info;
        ASSERT_EQ(macro.events.size(), 4u);
        EXPECT_EQ(macro.events[0].delay_time, 0);
        EXPECT_EQ(macro.events[1].delay_time, kMaxMacroDelayMs);
        EXPECT_EQ(macro.events[2].desc, L"abcd");
        EXPECT_EQ(macro.events[3].desc.size(), kMaxExchangeTextLength);
        // record_index runs 0 to 3 without gaps, although dropped items sat between the kept ones.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(macro.events[i].record_index, i);
        }
    }
    ExpectNoOrphans(File());
}

TEST_F(MacroExchangeTest, ByteOrderMarksAndUtf16ReadLikeThePlainFile) {
    const std::string plain = MacroFile("name=\"n\" times=\"4\" type=\"2\" delaytime=\"0\"",
                                        Item("Caf\xC3\xA9", 2, 65, 9));
    // Widening each wchar_t to a single char16_t is exact here, because every character of the
    // text, the é included, lies in the Basic Multilingual Plane.
    std::u16string wide;
    for (const wchar_t c : Utf8ToWide(plain)) {
        wide += static_cast<char16_t>(c);
    }
    // Each UTF-16 copy starts with its byte order mark, FF FE for little-endian and FE FF for
    // big-endian, and the loop below writes each code unit's bytes in that order.
    std::string littleEndian = "\xFF\xFE";
    std::string bigEndian = "\xFE\xFF";
    for (const char16_t unit : wide) {
        littleEndian += static_cast<char>(unit & 0xFF);
        littleEndian += static_cast<char>(unit >> 8);
        bigEndian += static_cast<char>(unit >> 8);
        bigEndian += static_cast<char>(unit & 0xFF);
    }
    // These are four encodings of the same file: plain UTF-8, UTF-8 with its EF BB BF mark, and
    // the two UTF-16 byte orders. Each must import with 4 plays and the é read as one character.
    for (const std::string& bytes : {plain, "\xEF\xBB\xBF" + plain, littleEndian, bigEndian}) {
        const MacroImportResult imported = ImportText("Encoded.xml", bytes);
        ASSERT_EQ(imported.status, ExchangeFileStatus::kDone);
        Macro macro;
        ASSERT_TRUE(LoadMacro(db_, imported.macroId, macro));
        EXPECT_EQ(macro.record.play_times, 4);
        ASSERT_EQ(macro.events.size(), 1u);
        EXPECT_EQ(macro.events[0].desc, L"Caf\u00E9");
    }
}

TEST_F(MacroExchangeTest, RefusedFilesStoreNothingAndSaySo) {
    // Writing a file inside it creates the folder, which is then imported as if it were a file.
    files_.WriteFile("folder/placeholder", "");
    // This is a FIFO with no writer, so a blocking open for reading would wait. The case expects
    // it to be reported as unreadable.
    ASSERT_EQ(mkfifo((files_ / "pipe.xml").c_str(), 0600), 0);
    {
        // Sparse: the size alone refuses it, nothing is read.
        const int fd = open((files_ / "huge.xml").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // 50 << 20 is 52,428,800 bytes, and the size is set without writing any data. The case
        // expects kTooLarge.
        ASSERT_EQ(ftruncate(fd, 50 << 20), 0);
        close(fd);
    }
    files_.WriteFile("empty.xml", "");
    files_.WriteFile("broken.xml", "<macro><macroinfo times=\"1\"></macro>");
    // This is a well-formed exchange file of another kind. It is told apart as kForeign, yet it is
    // shown the same not-a-macro text.
    files_.WriteFile("profile.xml", Fixture("profile.xml"));
    // The explicit length keeps the leading NUL byte; built from the literal alone, the string
    // would stop there and be empty.
    files_.WriteFile("binary.xml", std::string("\x00\x01\x02\xFF\xFE\x00", 6));

    const struct {
        std::string name;
        ExchangeFileStatus status;
        int text;
    } cases[] = {
        {"missing.xml", ExchangeFileStatus::kUnreadable, kFileUnreadableText},
        {"folder", ExchangeFileStatus::kUnreadable, kFileUnreadableText},
        {"pipe.xml", ExchangeFileStatus::kUnreadable, kFileUnreadableText},
        {"huge.xml", ExchangeFileStatus::kTooLarge, kFileTooLargeText},
        {"empty.xml", ExchangeFileStatus::kMalformed, kNotMacroFileText},
        {"broken.xml", ExchangeFileStatus::kMalformed, kNotMacroFileText},
        {"binary.xml", ExchangeFileStatus::kMalformed, kNotMacroFileText},
        {"profile.xml", ExchangeFileStatus::kForeign, kNotMacroFileText},
    };
    // Every refusal must return macroId 0 and a message that pairs its text with the import
    // caption. Afterwards no macro row may exist at all.
    for (const auto& c : cases) {
        const MacroImportResult result = ImportMacroFile(db_, Path(c.name));
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.macroId, 0) << c.name;
        EXPECT_EQ(ImportFailureMessage(ExchangeFileKind::kMacro, result.status),
                  (ExchangeMessage{c.text, kImportCaptionText}))
            << c.name;
    }
    EXPECT_EQ(MacroCount(), 0);
}

TEST_F(MacroExchangeTest, AnEventTheDatabaseRefusesUndoesTheWholeImport) {
    {
        // A second connection adds a trigger that aborts any insert of an event with value 66. Its
        // scope ends before the import, so only db_ is open then.
        SQLiteDB side;
        ASSERT_TRUE(side.Open(File(), SQLiteDB::kOpenReadWrite));
        ASSERT_EQ(side.Execute("CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord "
                               "WHEN NEW.value = 66 BEGIN SELECT RAISE(ABORT, 'no'); END"),
                  sqlite_result::kOk);
    }
    const MacroImportResult result =
        ImportText("Refused.xml", MacroFile("times=\"1\" type=\"1\" delaytime=\"0\"",
                                            Item("A", 2, 65, 1) + Item("B", 2, 66, 1)));
    // The first item is stored before the second is refused. kDatabaseFailed with no macro rows
    // and no event rows therefore shows that the whole import was undone.
    EXPECT_EQ(result.status, ExchangeFileStatus::kDatabaseFailed);
    EXPECT_EQ(ImportFailureMessage(ExchangeFileKind::kMacro, result.status).text,
              kImportNotStoredText);
    EXPECT_EQ(MacroCount(), 0);
    EXPECT_EQ(CountRows(File(), "t_macrorecord"), 0);

    // Without a database nothing can be stored either.
    db_.Close();
    EXPECT_EQ(ImportText("Closed.xml", MacroFile("times=\"1\"", "")).status,
              ExchangeFileStatus::kDatabaseFailed);
}

TEST_F(MacroExchangeTest, ExportReplacesAFileWholeAndReportsWhatItCannotWrite) {
    const int id = AddJump();
    files_.WriteFile("old.xml", "old contents");
    // Mode 0640 is set before the export and read back after it, so the replaced file must keep
    // its permissions.
    ASSERT_EQ(chmod((files_ / "old.xml").c_str(), 0640), 0);
    ASSERT_EQ(ExportMacroFile(db_, id, Path("old.xml")), ExchangeFileStatus::kDone);
    EXPECT_EQ(ReadFileBytes(files_ / "old.xml"), Fixture("macro.xml"));
    EXPECT_EQ(fs::status(files_ / "old.xml").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A link keeps naming its file, which gets the export.
    fs::create_symlink(files_ / "old.xml", files_ / "link.xml");
    // old.xml is emptied first so that the export's bytes can be seen arriving at the link's
    // target.
    files_.WriteFile("old.xml", "");
    ASSERT_EQ(ExportMacroFile(db_, id, Path("link.xml")), ExchangeFileStatus::kDone);
    // The export writes to the target and leaves link.xml a symbolic link.
    EXPECT_TRUE(fs::is_symlink(files_ / "link.xml"));
    EXPECT_EQ(ReadFileBytes(files_ / "old.xml"), Fixture("macro.xml"));

    // Writes to /dev/full fail for lack of space, so this name opens but cannot be written.
    // Together with the missing folder and the empty name, it gives three failing targets.
    fs::create_symlink("/dev/full", files_ / "full.xml");
    for (const std::string name : {"no/such/folder.xml", "full.xml", ""}) {
        const ExchangeFileStatus status = ExportMacroFile(db_, id, Path(name));
        EXPECT_EQ(status, ExchangeFileStatus::kWriteFailed) << name;
        EXPECT_EQ(ExportFailureMessage(status),
                  (ExchangeMessage{kFileNotWrittenText, kExportCaptionText}));
    }
    // Nothing of the writes is left behind.
    std::vector<std::string> left;
    // Only the three entries the test made may remain, so no failed export leaves an extra file in
    // the folder.
    for (const auto& entry : fs::directory_iterator(files_.Path())) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"full.xml", "link.xml", "old.xml"}));
}

TEST(MacroExchangeDialogs, FiltersTitlesAndSuggestedName) {
    const LanguageTexts texts(Utf8ToWide(BRIMLOW_OUT_DIR "/"));
    const FileDialogRequest save = MacroExportDialog(texts, L"Jump/1");
    EXPECT_EQ(save.kind, FileDialogKind::kSave);
    EXPECT_EQ(save.title, L"Save As");
    EXPECT_EQ(save.filters, (std::vector<FileFilter>{{L"Macro (*.xml)", L"*.xml"}}));
    // The slash in the macro name becomes an underscore and .xml is appended: "Jump/1" gives
    // "Jump_1.xml".
    EXPECT_EQ(save.suggestedName, L"Jump_1.xml");
    const FileDialogRequest open = MacroImportDialog(texts);
    EXPECT_EQ(open.kind, FileDialogKind::kOpen);
    EXPECT_EQ(open.title, L"Open");
    EXPECT_EQ(open.filters, (std::vector<FileFilter>{{L"Macros (*.xml)", L"*.xml"}}));
}

}  // namespace
