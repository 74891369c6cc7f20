// The Debian package as the fixture test built it: what it holds, its control fields, what
// lintian and desktop-file-validate say of it, and an install into a scratch root.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_help.h"
#include "app/command_line.h"
#include "device/catalogue/catalogue_reader.h"
#include "device/catalogue/match_entry_collector.h"
#include "device/catalogue/udev_rules.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The package file, the only one in the fixture's folder.
std::string PackagePath() {
    // Gathers every .deb in the fixture folder and returns one only when it is alone. With no
    // package or several, the result is empty, so the assertion in SetUp fails instead of testing
    // whichever file the directory listing gave first.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(BRIMLOW_TEST_PACKAGE_DIR)) {
        if (entry.path().extension() == ".deb") {
            found.push_back(entry.path().string());
        }
    }
    return found.size() == 1 ? found.front() : "";
}

// Reads the version fact from the built config.xml catalogue and gives it as UTF-8. The match
// entries the reader collects are dropped. This one value is what the tests expect to find in the
// control fields, the file name, the changelog, the manual page and the output of --version.
std::string CatalogueVersion() {
    DeviceCatalogue catalogue;
    MatchEntryCollector ignored;
    LoadCatalogue(Utf8ToWide(BRIMLOW_OUT_DIR "/config.xml"), catalogue, ignored);
    return WideToUtf8(catalogue.facts.version);
}

// The text with every run of white space made one space.
std::string Flattened(const std::string& text) {
    // Stream extraction splits on any run of spaces, tabs or newlines, so "a\n  b\tc" becomes "a b
    // c". Both the man output and the expected text go through this, so wrapping and indentation
    // cannot break a match.
    std::istringstream words(text);
    std::string flat;
    std::string word;
    while (words >> word) {
        flat += (flat.empty() ? "" : " ") + word;
    }
    return flat;
}

// The sizes of the images in the program's icon file (a Windows icon directory).
std::vector<int> IconSizes(const std::string& path) {
    // A missing file reads as empty and gives no sizes. The icon directory has a 6-byte header
    // with the image count at bytes 4 and 5, then one 16-byte entry per image whose first byte is
    // the width. A width byte of 0 stands for 256. For example, count bytes 03 00 and widths 16,
    // 32 and 0 give {16, 32, 256}.
    const std::string bytes = ReadFileBytes(path).value_or("");
    std::vector<int> sizes;
    if (bytes.size() < 6) {
        return sizes;
    }
    // The shift binds tighter than the '|', so this is bytes[4] + 256 * bytes[5], a little-endian
    // count. Bytes 02 01, for example, give 258.
    const int count = static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5])
                                                                 << 8;
    // The count comes from the file itself, so the loop also stops at the first entry whose width
    // byte would lie past the end of the data.
    for (int i = 0; i < count && 6 + 16 * i < static_cast<int>(bytes.size()); ++i) {
        const int width = static_cast<unsigned char>(bytes[6 + 16 * i]);
        sizes.push_back(width == 0 ? 256 : width);
    }
    return sizes;
}

// One line of the dpkg-deb listing. The mode looks like "-rwxr-xr-x" and the owner like
// "root/root". linkTarget stays empty unless the entry is a symbolic link.
struct Entry {
    std::string mode;
    std::string owner;
    std::string linkTarget;
};

class PackageTest : public testing::Test {
protected:
    // Unpacks the package's files into root_ and its control files and maintainer scripts into
    // control_/DEBIAN. Each test reads one tree or the other. The 2>&1 puts dpkg-deb's complaints
    // into the output shown when the exit code is not 0. A fatal failure here makes gtest skip the
    // test body.
    void SetUp() override {
        package_ = PackagePath();
        ASSERT_FALSE(package_.empty()) << "no single package in " BRIMLOW_TEST_PACKAGE_DIR;
        const CommandResult extract =
            RunCommand("dpkg-deb -x " + ShellQuote(package_) + " " + ShellQuote(root_.Path()) +
                       " 2>&1 && dpkg-deb -e " + ShellQuote(package_) + " " +
                       ShellQuote(control_.Path() + "/DEBIAN") + " 2>&1");
        ASSERT_EQ(extract.exitCode, 0) << extract.output;
    }

    // Path below the package's root ("./usr/bin/brimlow"; folders end in '/') to its entry.
    std::map<std::string, Entry> Contents() const {
        // Each line holds mode, owner/group, size, date, time and path, and a link adds "->
        // target". The map is keyed by path, so a path listed twice keeps its last entry.
        const CommandResult listing = RunCommand("dpkg-deb -c " + ShellQuote(package_));
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_EQ(listing.exitCode, 0);
        std::map<std::string, Entry> contents;
        std::istringstream lines(listing.output);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            Entry entry;
            std::string size, date, time, path;
            fields >> entry.mode >> entry.owner >> size >> date >> time >> path;
            std::string arrow;
            // Only a link's line has more text after the path. For any other entry this read
            // fails, and linkTarget stays empty.
            if (fields >> arrow && arrow == "->") {
                fields >> entry.linkTarget;
            }
            contents[path] = entry;
        }
        return contents;
    }

    // The .deb under test. root_ holds its unpacked files and control_ its control files, both
    // filled once per test by SetUp.
    std::string package_;
    TempFolder root_;
    TempFolder control_;
};

TEST_F(PackageTest, HoldsTheProgramFolderAndWhatTheDesktopNeeds) {
    // The fixed paths use the listing's own form: a leading "./", and a '/' at the end of each
    // folder.
    std::set<std::string> expected = {
        "./usr/",
        "./usr/bin/",
        "./usr/bin/brimlow",
        "./usr/lib/",
        "./usr/lib/brimlow/",
        "./usr/lib/modules-load.d/",
        "./usr/lib/modules-load.d/brimlow.conf",
        "./usr/lib/udev/",
        "./usr/lib/udev/rules.d/",
        "./usr/lib/udev/rules.d/70-brimlow.rules",
        "./usr/share/",
        "./usr/share/applications/",
        "./usr/share/applications/brimlow.desktop",
        "./usr/share/doc/",
        "./usr/share/doc/brimlow/",
        "./usr/share/doc/brimlow/changelog.gz",
        "./usr/share/doc/brimlow/copyright",
        "./usr/share/icons/",
        "./usr/share/icons/hicolor/",
        "./usr/share/man/",
        "./usr/share/man/man1/",
        "./usr/share/man/man1/brimlow.1.gz",
    };
    // Each size in the built icon needs a hicolor folder, its apps folder and a png. Sizes {16,
    // 48}, for example, add 16x16/, 16x16/apps/ and 16x16/apps/brimlow.png, and the same three for
    // 48x48.
    const std::vector<int> iconSizes = IconSizes(BRIMLOW_OUT_DIR "/skins/theme1/Brimlow.ico");
    // An empty list means the icon file was missing or unreadable. The expected set would then
    // lack every icon path.
    ASSERT_FALSE(iconSizes.empty());
    for (const int size : iconSizes) {
        const std::string folder =
            "./usr/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/";
        expected.insert({folder, folder + "apps/", folder + "apps/brimlow.png"});
    }
    // The program folder, every file and folder of it as the build assembled it, but for the
    // developers' control gallery and window renderer.
    for (const auto& entry : fs::recursive_directory_iterator(BRIMLOW_OUT_DIR)) {
        const std::string relative = fs::relative(entry.path(), BRIMLOW_OUT_DIR).string();
        // Only the top-level entries named exactly gallery or screens are left out of the expected
        // set.
        if (relative == "gallery" || relative == "screens") {
            continue;
        }
        // Folders get a '/' at the end so they compare equal to the dpkg listing's form.
        expected.insert("./usr/lib/brimlow/" + relative + (entry.is_directory() ? "/" : ""));
    }

    const std::map<std::string, Entry> contents = Contents();
    std::set<std::string> paths;
    for (const auto& [path, entry] : contents) {
        paths.insert(path);
        // The build tree's own owners do not matter: every entry in the package must belong to
        // root.
        EXPECT_EQ(entry.owner, "root/root") << path;
    }
    // A set comparison, so a file the package has but the build lacks fails just as one it is
    // missing does.
    EXPECT_EQ(paths, expected);

    // Asserted first because map::at throws on a missing key and would abort the rest of the test.
    ASSERT_TRUE(contents.contains("./usr/bin/brimlow"));
    // The command on PATH is a relative link into the program folder, so it still resolves under
    // another root, such as the scratch root used for installing.
    EXPECT_EQ(contents.at("./usr/bin/brimlow").linkTarget, "../lib/brimlow/brimlow");
    // The program is executable, while the shared library is installed without execute bits.
    EXPECT_EQ(contents.at("./usr/lib/brimlow/brimlow").mode, "-rwxr-xr-x");
    EXPECT_EQ(contents.at("./usr/lib/brimlow/liblumoui.so").mode, "-rw-r--r--");
    EXPECT_EQ(contents.at("./usr/lib/brimlow/driver/install-udev-rules").mode, "-rwxr-xr-x");
    // Files the build copies from other packages are links to those packages' files.
    int links = 0;
    // For each link except the command's, the link is resolved against its own folder on the
    // machine running the test. The file there must match the build's copy. Example:
    // "./usr/lib/brimlow/fonts/x.ttf" pointing to "../../../share/fonts/x.ttf" resolves to
    // "/usr/share/fonts/x.ttf".
    for (const auto& [path, entry] : contents) {
        if (entry.linkTarget.empty() || path == "./usr/bin/brimlow") {
            continue;
        }
        ++links;
        // substr(1) drops the leading '.', turning "./usr/..." into an absolute "/usr/...".
        const fs::path installed = fs::path(path.substr(1));
        const fs::path target = (installed.parent_path() / entry.linkTarget).lexically_normal();
        EXPECT_EQ(
            ReadFileBytes(target.string()),
            ReadFileBytes(BRIMLOW_OUT_DIR + path.substr(std::string("./usr/lib/brimlow").size())))
            << path << " -> " << target;
    }
    // Exactly two files are taken from other packages. A new copied file, or a copy that stopped
    // being a link, changes this count.
    EXPECT_EQ(links, 2);
}

TEST_F(PackageTest, ControlFieldsNameTheCataloguedVersionAndTheLibrariesItLinks) {
    // dpkg-deb -f prints "Field: value" lines. A line starting with a space continues the previous
    // field and is appended after a newline, which is how the Description's long text builds up.
    const CommandResult fields = RunCommand("dpkg-deb -f " + ShellQuote(package_));
    ASSERT_EQ(fields.exitCode, 0);
    std::map<std::string, std::string> control;
    std::istringstream lines(fields.output);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (line.starts_with(" ")) {
            control[last] += "\n" + line;
        } else if (const size_t colon = line.find(": "); colon != std::string::npos) {
            last = line.substr(0, colon);
            control[last] = line.substr(colon + 2);
        }
    }
    const std::string version = CatalogueVersion();
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(control["Package"], "brimlow");
    EXPECT_EQ(control["Version"], version);
    // The shell command's output ends in a newline, hence the one added here. A match means the
    // package was built for the architecture of the machine running the test.
    EXPECT_EQ(control["Architecture"] + "\n", RunCommand("dpkg --print-architecture").output);
    // dpkg's usual file name is name_version_architecture.deb.
    EXPECT_EQ(fs::path(package_).filename().string(),
              "brimlow_" + version + "_" + control["Architecture"] + ".deb");
    // The summary line must be followed by a continuation line, so the Description also has a long
    // part.
    EXPECT_TRUE(control["Description"].starts_with(std::string(kCommandSummary) + "\n "));
    EXPECT_EQ(control["Homepage"], "https://brimlow.example/");
    // operator[] inserts an empty value for an absent field, so a missing field and an empty one
    // fail alike.
    for (const char* field : {"Maintainer", "Section", "Priority", "Installed-Size"}) {
        EXPECT_FALSE(control[field].empty()) << field;
    }
    // From the libraries the program and its toolkit link, the faces the folder links to, and
    // the certificates that HTTPS downloads are checked against.
    const std::string depends = ", " + control["Depends"];
    for (const char* dependency : {"libc6 ", "libstdc++6 ", "libhidapi-hidraw0 ", "libudev1 ",
                                   "libcairo2 ", "fonts-open-sans", "ca-certificates"}) {
        EXPECT_NE(depends.find(", " + std::string(dependency)), std::string::npos)
            << dependency << " missing from " << control["Depends"];
    }

    // The changelog's latest entry is this version.
    const CommandResult changelog =
        RunCommand("zcat " + ShellQuote(root_ / "usr/share/doc/brimlow/changelog.gz"));
    // A changelog's first line is "name (version) distribution; urgency", so the newest entry must
    // carry the catalogued version.
    EXPECT_TRUE(changelog.output.starts_with("brimlow (" + version + ") ")) << changelog.output;
}

TEST_F(PackageTest, LintianFindsNoErrors) {
    // --fail-on error makes lintian's exit status depend only on errors, so warnings and
    // informational tags pass. The search for "\nE: " catches error tags printed in its output.
    const CommandResult lintian = RunCommand("lintian --fail-on error --no-tag-display-limit " +
                                             ShellQuote(package_) + " 2>&1");
    EXPECT_EQ(lintian.exitCode, 0) << lintian.output;
    EXPECT_EQ(lintian.output.find("\nE: "), std::string::npos) << lintian.output;
}

TEST_F(PackageTest, DesktopEntryIsValidAndStartsTheCommandWithItsIcon) {
    const std::string desktop = root_ / "usr/share/applications/brimlow.desktop";
    const CommandResult validate =
        RunCommand("desktop-file-validate " + ShellQuote(desktop) + " 2>&1");
    EXPECT_EQ(validate.exitCode, 0) << validate.output;
    // Empty output means the validator printed no warnings or hints either, not just no errors.
    EXPECT_EQ(validate.output, "");
    const std::string text = ReadFileBytes(desktop).value_or("");
    // The newlines around each key make these whole-line matches, so a line like "Exec=brimlow %U"
    // would not count.
    EXPECT_NE(text.find("\nExec=brimlow\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=brimlow\n"), std::string::npos) << text;
    EXPECT_TRUE(fs::is_symlink(root_ / "usr/bin/brimlow"));
    // This holds only while the built icon includes a 48-pixel image, since the icon folders come
    // from the icon file's sizes.
    EXPECT_TRUE(fs::exists(root_ / "usr/share/icons/hicolor/48x48/apps/brimlow.png"));
}

TEST_F(PackageTest, ManualPageSaysWhatTheHelpSays) {
    // A fixed width of 100, ASCII output, no hyphenation and no justification keep words whole.
    // Flattened then removes the line breaks. The -l option makes man read the packaged page file
    // rather than search its manual path.
    const CommandResult page =
        RunCommand("MANWIDTH=100 man -E ascii --nh --nj -l " +
                   ShellQuote(root_ / "usr/share/man/man1/brimlow.1.gz") + " 2>&1");
    ASSERT_EQ(page.exitCode, 0) << page.output;
    const std::string flat = Flattened(page.output);
    // Both sides are flattened, so a help text's own line breaks do not matter either.
    const auto expectHas = [&](const std::string& text) {
        EXPECT_NE(flat.find(Flattened(text)), std::string::npos) << text << "\n" << page.output;
    };
    expectHas("brimlow - " + std::string(kCommandSummary));
    expectHas("brimlow " + std::string(kCommandUsage));
    for (const std::string_view paragraph : CommandDescription()) {
        expectHas(std::string(paragraph));
    }
    for (const CommandLineOption& option : CommandLineOptions()) {
        // Builds the form the page should use, such as "-h, --help" when there is a short name. An
        // argument is joined with a space ("--file FILE") unless it opens with '[', which attaches
        // it ("--name[=X]").
        std::string names = option.shortName.empty()
                                ? std::string(option.name)
                                : std::string(option.shortName) + ", " + std::string(option.name);
        if (!option.arguments.empty()) {
            names += (option.arguments.starts_with("[") ? "" : " ") + std::string(option.arguments);
        }
        expectHas(names + " " + std::string(option.description));
    }
    for (const CommandExitStatus& status : CommandExitStatuses()) {
        expectHas(std::to_string(status.code) + " " + std::string(status.description));
    }
    for (const CommandFile& file : CommandFiles()) {
        expectHas(std::string(file.path) + " " + std::string(file.description));
    }
    // The page has to name the same catalogued version that --version prints.
    expectHas("Brimlow " + CatalogueVersion());
}

// A stand-in for a system command that only notes how it was called.
void WriteStandIn(const TempFolder& folder, const std::string& name, const std::string& log) {
    // Writes a shell script that appends its own name and arguments to the log, such as "modprobe
    // uinput". owner_all makes it executable, so placing its folder first on PATH intercepts the
    // real command.
    folder.WriteFile(name, "#!/bin/sh\necho \"" + name + " $*\" >> " + ShellQuote(log) + "\n");
    fs::permissions(folder / name, fs::perms::owner_all, fs::perm_options::add);
}

TEST_F(PackageTest, InstallsIntoAScratchRootAndLeavesUserDataAlone) {
    // What the program's own rule installer may have left in /etc, and rules of others.
    const std::string header(kUdevRulesHeader);
    // The two files that open with the program's rules header count as the program's own and
    // should be removed, whatever their names. The third has the header only on its second line
    // and must be kept.
    root_.WriteFile("etc/udev/rules.d/70-brimlow.rules", header + "\nSUBSYSTEM==\"hidraw\"\n");
    root_.WriteFile("etc/udev/rules.d/60-renamed.rules", header + "\n");
    root_.WriteFile("etc/udev/rules.d/80-other.rules", "# Other rules\n" + header + "\n");
    // A user's settings and database.
    const std::string settings = "home/user/.config/Brimlow/settings.ini";
    const std::string database = "home/user/.local/share/Brimlow Files/db/Brimlow K201_data_v1.db";
    // A settings file and a database under a home inside the scratch root. Removing and purging
    // the package must leave both untouched.
    root_.WriteFile(settings, "LCID=1036\n");
    root_.WriteFile(database, "SQLite format 3");

    TempFolder bin;
    const std::string log = bin / "calls.log";
    WriteStandIn(bin, "udevadm", log);
    WriteStandIn(bin, "modprobe", log);
    const std::string environment = "DPKG_ROOT=" + ShellQuote(root_.Path()) +
                                    " HOME=" + ShellQuote(root_ / "home/user") +
                                    " PATH=" + ShellQuote(bin.Path()) + ":\"$PATH\" ";
    // Runs one unpacked maintainer script with sh and the argument dpkg would pass it. Output is
    // shown on a non-zero exit.
    const auto runScript = [&](const std::string& script, const std::string& argument) {
        const CommandResult run =
            RunCommand(environment + "sh " + ShellQuote(control_ / ("DEBIAN/" + script)) + " " +
                       argument + " 2>&1");
        EXPECT_EQ(run.exitCode, 0) << script << " " << argument << ": " << run.output;
    };

    runScript("postinst", "configure");
    EXPECT_FALSE(fs::exists(root_ / "etc/udev/rules.d/70-brimlow.rules"));
    EXPECT_FALSE(fs::exists(root_ / "etc/udev/rules.d/60-renamed.rules"));
    EXPECT_TRUE(fs::exists(root_ / "etc/udev/rules.d/80-other.rules"));
    // The exact log: the rules are reloaded once, a change event is triggered for the hidraw,
    // input and misc subsystems, and uinput is loaded. Nothing else may be called.
    EXPECT_EQ(ReadFileBytes(log),
              "udevadm control --reload-rules\n"
              "udevadm trigger --action=change --subsystem-match=hidraw --subsystem-match=input "
              "--subsystem-match=misc\n"
              "modprobe uinput\n");
    // uinput is loaded at every boot too.
    EXPECT_TRUE(ReadFileBytes(root_ / "usr/lib/modules-load.d/brimlow.conf")
                    .value_or("")
                    .ends_with("\nuinput\n"));

    // Running the command through the link in the scratch root shows that the unpacked program
    // starts and reports its version.
    const CommandResult version =
        RunCommand(environment + ShellQuote(root_ / "usr/bin/brimlow") + " --version 2>&1");
    EXPECT_EQ(version.exitCode, 0) << version.output;
    EXPECT_EQ(version.output, "Brimlow " + CatalogueVersion() + "\n");

    // The log is cleared so that only calls made by removal and purge are checked.
    fs::remove(log);
    runScript("postrm", "remove");
    runScript("postrm", "purge");
    // Across remove and purge together, udevadm reloads and triggers once, and modprobe is never
    // called.
    EXPECT_EQ(ReadFileBytes(log),
              "udevadm control --reload-rules\n"
              "udevadm trigger --action=change --subsystem-match=hidraw --subsystem-match=input "
              "--subsystem-match=misc\n");
    EXPECT_EQ(ReadFileBytes(root_ / settings), "LCID=1036\n");
    EXPECT_EQ(ReadFileBytes(root_ / database), "SQLite format 3");
    // Every path under the fake home is listed, so a file added or removed there by the scripts
    // shows up as a difference.
    std::set<std::string> home;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "home")) {
        home.insert(fs::relative(entry.path(), root_.Path()).string());
    }
    EXPECT_EQ(home,
              (std::set<std::string>{"home/user", "home/user/.config", "home/user/.config/Brimlow",
                                     settings, "home/user/.local", "home/user/.local/share",
                                     "home/user/.local/share/Brimlow Files",
                                     "home/user/.local/share/Brimlow Files/db", database}));
}

}  // namespace
