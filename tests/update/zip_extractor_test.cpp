/*
 * Tests ExtractZip on archives built by WriteZip in a temporary folder. Entries are extracted into
 * an "out" folder with permissions cut to the owner, and backslashes and redundant name parts are
 * normalized. An archive with any unsafe entry is refused whole, leaving "out" empty and nothing
 * extra in the sandbox. Refused covers limits and damaged data, while CannotOpen covers a file
 * that is not a zip.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "update/update_fixtures.h"
#include "update/zip_extractor.h"

namespace {

// lstat does not follow links, so a symbolic link shows its own mode. A missing file gives 0.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

class ZipExtractorTest : public testing::Test {
protected:
    // Builds the archive and extracts it into the fresh folder "out" of the sandbox.
    ZipExtractResult Extract(const std::vector<ZipEntrySpec>& entries, ZipLimits limits = {}) {
        const std::string zip = sandbox_ / "package.zip";
        EXPECT_TRUE(WriteZip(zip, entries));
        // create_directory leaves an existing "out" in place, so the refusal test clears it first.
        std::filesystem::create_directory(Out());
        return ExtractZip(Utf8ToWide(zip), Utf8ToWide(Out()), limits);
    }
    std::string Out() const { return sandbox_ / "out"; }

    TempFolder sandbox_;
};

TEST_F(ZipExtractorTest, ExtractsFilesAndFoldersForTheOwnerOnly) {
    // An entry with mode 0 still extracts as a plain file. Backslashes become folder separators,
    // and "./" and "//" collapse.
    ASSERT_EQ(Extract({{"Keyboard-Software-1.0.1", "#!/bin/sh\n", S_IFREG | 0755},
                       {"data/", "", S_IFDIR | 0755},
                       {"data/readme.txt", "hello", S_IFREG | 0644},
                       {"win\\notes.txt", "made on Windows", 0},
                       {"./plain//name.bin", "x", S_IFREG | 0666}}),
              ZipExtractResult::Extracted);
    EXPECT_EQ(ReadFileBytes(Out() + "/data/readme.txt"), "hello");
    EXPECT_EQ(ReadFileBytes(Out() + "/win/notes.txt"), "made on Windows");
    EXPECT_EQ(ReadFileBytes(Out() + "/plain/name.bin"), "x");
    // 0755 becomes 0700 and 0644 or 0666 become 0600: group and other bits are dropped, and the
    // owner keeps execute only where the entry had it.
    EXPECT_EQ(ModeOf(Out() + "/Keyboard-Software-1.0.1") & 07777, 0700u);
    EXPECT_EQ(ModeOf(Out() + "/data/readme.txt") & 07777, 0600u);
    EXPECT_EQ(ModeOf(Out() + "/plain/name.bin") & 07777, 0600u);
    EXPECT_EQ(ModeOf(Out() + "/data") & 07777, 0700u);
}

TEST_F(ZipExtractorTest, RefusesTheWholeArchiveForOneUnsafeEntry) {
    const std::string outside = "/tmp/brimlow-evil-" + std::to_string(::getpid());
    struct Case {
        const char* what;
        ZipEntrySpec entry;
    };
    // 8 MiB of zeros is beyond the 1 MiB total passed below.
    const std::string bomb(8 << 20, '\0');
    // The last case repeats "good.txt", which the good entries already hold, so the duplicate
    // comes after a name already extracted.
    const Case cases[] = {
        {"parent folder", {"../evil", "x"}},
        {"parent folder further in", {"data/../../evil", "x"}},
        {"parent folder with backslashes", {"data\\..\\..\\evil", "x"}},
        {"absolute path", {outside, "x"}},
        {"drive letter", {"C:/evil", "x"}},
        {"symbolic link", {"link", "/etc/passwd", S_IFLNK | 0777}},
        {"named pipe", {"pipe", "", S_IFIFO | 0644}},
        {"control character", {"evil\nname", "x"}},
        {"empty name", {"", "x"}},
        {"zip bomb", {"zeros", bomb}},
        {"zip bomb claiming a small size", {"zeros", bomb, S_IFREG | 0644, 100}},
        {"same name twice", {"good.txt", "again"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Out());
        // A good entry first: a refused archive must not leave it behind either.
        EXPECT_EQ(Extract({{"good/", "", S_IFDIR | 0755}, {"good.txt", "fine"}, c.entry},
                          ZipLimits{.maxTotalBytes = 1 << 20}),
                  ZipExtractResult::Refused);
        EXPECT_EQ(FilesBelow(Out()), std::vector<std::string>{});
        // Besides "out" and the archive, no temporary or partial file is left in the sandbox.
        EXPECT_EQ(FilesBelow(sandbox_.Path()), (std::vector<std::string>{"out", "package.zip"}));
        EXPECT_FALSE(std::filesystem::exists(outside));
    }
}

TEST_F(ZipExtractorTest, RefusesArchivesBeyondTheEntryLimitAndDamagedOnes) {
    // Three entries against a limit of two; nothing is written, even for the entries within the
    // limit.
    EXPECT_EQ(Extract({{"a", "1"}, {"b", "2"}, {"c", "3"}}, ZipLimits{.maxEntries = 2}),
              ZipExtractResult::Refused);
    EXPECT_EQ(FilesBelow(Out()), std::vector<std::string>{});

    // Damaged deflated data: the checksum no longer holds.
    const std::string zip = sandbox_ / "package.zip";
    ASSERT_TRUE(WriteZip(zip, {{"file.txt", std::string(4096, 'a') + "tail"}}));
    std::string bytes = ReadFileBytes(zip).value_or("");
    // Makes sure offset 45 lies inside the archive before it is altered.
    ASSERT_GT(bytes.size(), 60u);
    bytes[45] = static_cast<char>(bytes[45] ^ 0x5A);
    sandbox_.WriteFile("package.zip", bytes);
    std::filesystem::create_directory(Out());
    EXPECT_EQ(ExtractZip(Utf8ToWide(zip), Utf8ToWide(Out())), ZipExtractResult::Refused);
    EXPECT_EQ(FilesBelow(Out()), std::vector<std::string>{});

    sandbox_.WriteFile("not.zip", "<html>Not Found</html>");
    EXPECT_EQ(ExtractZip(Utf8ToWide(sandbox_ / "not.zip"), Utf8ToWide(Out())),
              ZipExtractResult::CannotOpen);
}

}  // namespace
