// Profiles linked to programs: which windows a link covers, how links are stored and chosen
// between, links of programs that are gone, and exchange files, which never carry a link.
#include "profiles/program_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/protocol/key_code_tables.h"
#include "profiles/profile_exchange_file.h"
#include "storage/database_files.h"

namespace {

// A window with an empty executable path gets pid 0 and any other gets pid 100, so a case without
// a path also has no process.
WindowIdentity Window(const std::string& exe, const std::string& wmClass) {
    return {.pid = exe.empty() ? 0 : 100, .exePath = exe, .wmClass = wmClass};
}

// The cases bear out this rule: every part known to both link and window must agree, and at least
// one part must be known to both. A shared path with differing known classes fails, and classes
// compare ignoring letter case.
TEST(ProgramLinkTest, ThePathDecidesWhereBothKnowItTheClassOtherwise) {
    const ProgramLink editor{.exePath = L"/usr/bin/editor", .wmClass = L"Editor", .serial = 1};
    const ProgramLink editorPath{.exePath = L"/usr/bin/editor", .wmClass = L"", .serial = 1};
    const ProgramLink editorClass{.exePath = L"", .wmClass = L"Editor", .serial = 1};
    const ProgramLink python{.exePath = L"/usr/bin/python3", .wmClass = L"Chart", .serial = 1};
    const struct {
        const char* what;
        ProgramLink link;
        WindowIdentity window;
        bool covers;
    } cases[] = {
        {"same path and class", editor, Window("/usr/bin/editor", "Editor"), true},
        {"same path, the window's class unknown", editor, Window("/usr/bin/editor", ""), true},
        {"same path, the link's class unknown", editorPath, Window("/usr/bin/editor", "Other"),
         true},
        {"other path, same class", editor, Window("/usr/bin/viewer", "Editor"), false},
        {"path unknown, class alike but for case", editor, Window("", "editor"), true},
        {"path unknown, other class", editor, Window("", "Viewer"), false},
        {"link by class, window with a path", editorClass, Window("/usr/bin/editor", "Editor"),
         true},
        {"link by path, window by class only", editorPath, Window("", "Editor"), false},
        {"one interpreter, another program", python, Window("/usr/bin/python3", "Mail"), false},
        {"one interpreter, the program", python, Window("/usr/bin/python3", "Chart"), true},
        {"no window", editor, WindowIdentity{}, false},
        {"a pid alone", editor, WindowIdentity{.pid = 5, .exePath = "", .wmClass = ""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LinkCovers(c.link, c.window), c.covers);
    }
}

// FormatProgramLink writes path, class and serial as three lines joined by "\n". Parsing that text
// gives back an equal link.
TEST(ProgramLinkTest, TheColumnHoldsPathClassAndSerialAndRefusesWhatItCannotRead) {
    const ProgramLink link{.exePath = L"/opt/é tool/run", .wmClass = L"Tool", .serial = 12};
    EXPECT_EQ(FormatProgramLink(link), L"/opt/é tool/run\nTool\n12");
    EXPECT_EQ(ParseProgramLink(FormatProgramLink(link)), link);
    // Refused here: empty text, one or two lines, an empty serial, a negative serial, a serial
    // beyond a 32-bit int, and a path not starting with "/". Each parses to an empty link.
    for (const wchar_t* bad :
         {L"", L"/usr/bin/x", L"/usr/bin/x\nX", L"/usr/bin/x\nX\n", L"/usr/bin/x\nX\n-1",
          L"/usr/bin/x\nX\n99999999999", L"relative/x\nX\n1"}) {
        EXPECT_TRUE(ParseProgramLink(bad).IsEmpty()) << WideToUtf8(bad);
    }
    // Only a profile marked linked has a link.
    EXPECT_TRUE(LinkOfProfile({1, L"P", 0, FormatProgramLink(link), 0}).IsEmpty());
    // Only the type field differs from the call above. With kLinkedProfileType the stored text is
    // parsed back into the same link.
    EXPECT_EQ(LinkOfProfile({1, L"P", 0, FormatProgramLink(link), kLinkedProfileType}), link);
}

// The helpers use the db_ of DeviceDatabaseTest. AddProfile returns the id that InsertProfile
// gives, and Record scans ListProfiles for that id.
class ProgramLinksTest : public DeviceDatabaseTest {
protected:
    int AddProfile(const CString& name) {
        ProfileRecord record;
        record.name = name;
        return db_.InsertProfile(record);
    }
    ProfileRecord Record(int profile) {
        std::vector<ProfileRecord> records;
        db_.ListProfiles(records);
        for (const ProfileRecord& record : records) {
            if (record.profile == profile) {
                return record;
            }
        }
        // An id that is not listed yields a default record, so checks of type and app then meet
        // its default values.
        return {};
    }
};

TEST_F(ProgramLinksTest, TheLatestLinkCoveringAWindowWinsAndUnlinkingBringsTheEarlierBack) {
    const int first = AddProfile(L"First");
    const int second = AddProfile(L"Second");
    const int other = AddProfile(L"Other");
    const WindowIdentity editor = Window("/usr/bin/editor", "Editor");
    // Before any link exists, the result is 0, which means no profile covers the window.
    EXPECT_EQ(FindLinkedProfile(db_, editor), 0);

    ASSERT_TRUE(LinkProfile(db_, first, LinkOfWindow(editor)));
    EXPECT_EQ(Record(first).type, kLinkedProfileType);
    // The app column holds the formatted link, and this first link carries serial 1.
    EXPECT_EQ(Record(first).app, L"/usr/bin/editor\nEditor\n1");
    // This link knows only a path that differs from the editor's, so it never competes for the
    // editor window.
    ASSERT_TRUE(
        LinkProfile(db_, other, {.exePath = L"/usr/bin/viewer", .wmClass = L"", .serial = 0}));
    EXPECT_EQ(FindLinkedProfile(db_, editor), first);

    // Linked to the same program by its class alone, later: it wins.
    ASSERT_TRUE(LinkProfile(db_, second, {.exePath = L"", .wmClass = L"Editor", .serial = 0}));
    // The class-only link covers the editor window too, and because it was made later it is chosen
    // over first.
    EXPECT_EQ(FindLinkedProfile(db_, editor), second);
    // Linking the first again makes it the latest.
    ASSERT_TRUE(LinkProfile(db_, first, LinkOfWindow(editor)));
    EXPECT_EQ(FindLinkedProfile(db_, editor), first);
    // Unlinking clears both the type and the app column, and the earlier link of second is chosen
    // again.
    ASSERT_TRUE(UnlinkProfile(db_, first));
    EXPECT_EQ(Record(first).type, 0);
    EXPECT_EQ(Record(first).app, L"");
    EXPECT_EQ(FindLinkedProfile(db_, editor), second);
    EXPECT_EQ(FindLinkedProfile(db_, Window("/usr/bin/viewer", "Viewer")), other);
    // A window with no identity matches no link.
    EXPECT_EQ(FindLinkedProfile(db_, WindowIdentity{}), 0);

    // Refused: nothing to link, a relative path, a line break, a profile that is not there.
    EXPECT_FALSE(LinkProfile(db_, first, {}));
    // Refusals write nothing: after these calls, first still has no link.
    EXPECT_FALSE(LinkProfile(db_, first, {.exePath = L"bin/x", .wmClass = L"", .serial = 0}));
    EXPECT_FALSE(LinkProfile(db_, first, {.exePath = L"/a\nb", .wmClass = L"", .serial = 0}));
    EXPECT_FALSE(LinkProfile(db_, first, {.exePath = L"", .wmClass = L"A\nB", .serial = 0}));
    // An id that no profile has is refused by both link and unlink.
    EXPECT_FALSE(LinkProfile(db_, 999, LinkOfWindow(editor)));
    EXPECT_FALSE(UnlinkProfile(db_, 999));
    EXPECT_TRUE(ProfileLink(db_, first).IsEmpty());
}

TEST_F(ProgramLinksTest, LinksOfProgramsThatAreGoneAreDroppedAndTheProfilesStay) {
    const int gone = AddProfile(L"Gone");
    const int kept = AddProfile(L"Kept");
    const int byClass = AddProfile(L"By class");
    ASSERT_TRUE(
        LinkProfile(db_, gone, {.exePath = L"/opt/old/run", .wmClass = L"Old", .serial = 0}));
    ASSERT_TRUE(
        LinkProfile(db_, kept, {.exePath = L"/usr/bin/editor", .wmClass = L"", .serial = 0}));
    ASSERT_TRUE(LinkProfile(db_, byClass, {.exePath = L"", .wmClass = L"Chat", .serial = 0}));
    // Presence is decided by this function alone, and only "/opt/old/run" reports missing.
    const FileExists exists = [](const CString& path) { return path != L"/opt/old/run"; };

    // The call returns how many links it dropped, here just the one whose file is missing.
    EXPECT_EQ(UnlinkVanishedPrograms(db_, exists), 1);
    EXPECT_TRUE(ProfileLink(db_, gone).IsEmpty());
    CString name;
    // Only the link goes; the profile remains and its name is still readable.
    EXPECT_TRUE(db_.GetProfileName(gone, name));
    EXPECT_FALSE(ProfileLink(db_, kept).IsEmpty());
    EXPECT_FALSE(ProfileLink(db_, byClass).IsEmpty()) << "a class cannot be checked";
    // A second pass finds nothing left to drop and returns 0.
    EXPECT_EQ(UnlinkVanishedPrograms(db_, exists), 0);

    // The real check: a missing file is gone, an existing one is not.
    EXPECT_FALSE(ExecutableExists(L"/nonexistent/brimlow-test/run"));
    EXPECT_TRUE(ExecutableExists(L"/bin/sh"));
}

TEST_F(ProgramLinksTest, AnExchangeFileCarriesNoLinkAndAnImportedProfileIsUnlinked) {
    const int linked = AddProfile(L"Linked");
    KeyAssignment key;
    key.profile = linked;
    key.key_code = 4;
    key.macro_type = 1;
    key.macro_value = 5;
    key.macro_desc = L"B";
    // The saved key assignment gives the profile content to export, and a positive result means it
    // was saved.
    ASSERT_GT(db_.SaveKeyAssignment(key), 0);
    ASSERT_TRUE(LinkProfile(db_, linked,
                            {.exePath = L"/usr/bin/editor", .wmClass = L"Editor", .serial = 0}));

    TempFolder files;
    const CString path = Utf8ToWide(files / "linked.xml");
    ASSERT_EQ(ExportProfileFile(db_, linked, L"Linked", path), ExchangeFileStatus::kDone);
    const std::string written = ReadFileBytes(WideToUtf8(path)).value_or("");
    ASSERT_FALSE(written.empty());
    // Neither the link's path nor its class may appear anywhere in the written file.
    EXPECT_EQ(written.find("editor"), std::string::npos);
    EXPECT_EQ(written.find("Editor"), std::string::npos);

    KeyPositionMap positions;
    // The position map passed to the import sets 4 to 4, the key code of the saved assignment.
    positions.Set(4, 4);
    const ProfileImportResult imported = ImportProfileFile(db_, path, positions);
    ASSERT_GT(imported.profileId, 0);
    // The imported profile is created unlinked: no link, type 0 and an empty app column.
    EXPECT_TRUE(ProfileLink(db_, imported.profileId).IsEmpty());
    EXPECT_EQ(Record(imported.profileId).type, 0);
    EXPECT_EQ(Record(imported.profileId).app, L"");
    // The source profile keeps its link through the export and the import.
    EXPECT_EQ(FindLinkedProfile(db_, Window("/usr/bin/editor", "Editor")), linked);
}

}  // namespace
