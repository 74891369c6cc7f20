/*
 * Checks that an AutostartEntry writes, finds and removes a desktop entry in the autostart folder
 * under the config home. Each test runs inside an IsolatedHome, so the real home is never touched.
 * Two GLib helpers read a written file back: LaunchedCommand rebuilds the argument vector a
 * session would run, and EntryValue fetches one key. The tests write program paths full of spaces,
 * quotes and shell characters, and require each one to come back as a single, unchanged argument.
 * They also check that an unrepresentable path, a dot-dot name or a blocked folder leaves no
 * entry.
 */
#include "os/autostart_entry.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

// The command a desktop session runs for the entry: the Exec value read as GLib reads desktop
// entries (string escapes undone), '%%' turned into '%', then split as the launcher splits it.
std::vector<std::string> LaunchedCommand(const std::string& path) {
    std::vector<std::string> argv;
    GKeyFile* file = g_key_file_new();
    if (g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr)) {
        gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
        std::string value = exec != nullptr ? exec : "";
        g_free(exec);
        // Searching again from at + 1 skips the '%' just kept, so each pair collapses to exactly
        // one. For example, '%%%%' becomes '%%', not '%'.
        for (size_t at = value.find("%%"); at != std::string::npos; at = value.find("%%", at + 1)) {
            value.erase(at, 1);
        }
        gchar** words = nullptr;
        // If the value cannot be split, argv stays empty, and the comparison with the expected
        // one-element vector fails.
        if (g_shell_parse_argv(value.c_str(), nullptr, &words, nullptr)) {
            for (gchar** word = words; *word != nullptr; ++word) {
                argv.emplace_back(*word);
            }
            g_strfreev(words);
        }
    }
    g_key_file_free(file);
    return argv;
}

std::string EntryValue(const std::string& path, const char* key) {
    GKeyFile* file = g_key_file_new();
    std::string value;
    if (g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr)) {
        gchar* text = g_key_file_get_string(file, "Desktop Entry", key, nullptr);
        value = text != nullptr ? text : "";
        g_free(text);
    }
    g_key_file_free(file);
    return value;
}

TEST(AutostartEntryTest, TheEntryStartsTheProgramWhateverItsFolderHolds) {
    IsolatedHome home;
    const AutostartEntry entry(L"Brimlow");
    EXPECT_EQ(entry.Path(), home.ConfigHome() + "/autostart/Brimlow.desktop");
    // All paths are written over the same entry, so each round after the first also shows that
    // Write replaces an existing file.
    for (const std::string path : {"/opt/brimlow/brimlow", "/home/me/My Programs/Brimlow 2/brimlow",
                                   "/tmp/a\"quote'and$dollar`tick\\back/brimlow",
                                   "/tmp/100% sure;&|<>~#*?()/brimlow", "/tmp/Énergie/brimlow"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(entry.Write(Utf8ToWide(path)));
        EXPECT_TRUE(entry.Exists());
        EXPECT_EQ(LaunchedCommand(entry.Path()), std::vector<std::string>{path});
        EXPECT_EQ(EntryValue(entry.Path(), "Type"), "Application");
        EXPECT_EQ(EntryValue(entry.Path(), "Name"), "Brimlow");
    }
    struct stat status {};
    ASSERT_EQ(stat(entry.Path().c_str(), &status), 0);
    // The mode is checked once, after the last rewrite. 0644 means owner read and write, and read
    // for everyone else.
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(AutostartEntryTest, RemovingTakesTheFileAwayAndWithoutOneChangesNothing) {
    IsolatedHome home;
    const AutostartEntry entry(L"Brimlow");
    // Removing an absent entry counts as success, and it must not create the autostart folder on
    // the way.
    EXPECT_TRUE(entry.Remove()) << "nothing to remove is no failure";
    EXPECT_FALSE(std::filesystem::exists(home.ConfigHome() + "/autostart"));

    ASSERT_TRUE(entry.Write(L"/opt/brimlow/brimlow"));
    // Another program's entry stays.
    home.Folder().WriteFile("config/autostart/other.desktop", "[Desktop Entry]\n");
    EXPECT_TRUE(entry.Remove());
    EXPECT_FALSE(entry.Exists());
    EXPECT_TRUE(std::filesystem::exists(home.ConfigHome() + "/autostart/other.desktop"));
}

TEST(AutostartEntryTest, APathAnEntryCannotCarryOrAnUnwritableFolderLeavesNoEntry) {
    IsolatedHome home;
    const AutostartEntry entry(L"Brimlow");
    // A newline cannot be carried in the Exec value, so Write refuses it and no file appears.
    // DesktopExecValue gives no value for a tab either.
    EXPECT_FALSE(entry.Write(L"/tmp/line\nbreak/brimlow"));
    EXPECT_FALSE(entry.Exists());
    EXPECT_EQ(DesktopExecValue("/tmp/tab\there"), std::nullopt);

    // The program name cannot leave the autostart folder.
    EXPECT_EQ(AutostartEntry(L"../Brimlow").Path(),
              home.ConfigHome() + "/autostart/.._Brimlow.desktop");

    // An autostart "folder" that is a file: nothing is written and an entry is not claimed.
    home.Folder().WriteFile("config/autostart", "not a folder");
    // A plain file stands where the folder should be, so Write fails and Exists stays false.
    EXPECT_FALSE(entry.Write(L"/opt/brimlow/brimlow"));
    EXPECT_FALSE(entry.Exists());
}

}  // namespace
