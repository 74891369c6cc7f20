// How a window's program is told: the identity rule by what the desktop knows, and reading a
// process's executable the way the kernel shows it.
#include "os/window_identity.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace {

TEST(WindowIdentityTest, TheProcessLeadsToTheExecutableAndTheClassStandsAloneWithoutIt) {
    const auto executableOf = [](pid_t pid) -> std::string {
        return pid == 4242 ? "/usr/bin/editor" : "";  // 77: gone, or not ours to look at
    };
    const struct {
        const char* what;
        pid_t pid;
        const char* wmClass;
        WindowIdentity expected;
    } cases[] = {
        {"process known", 4242, "Editor", {4242, "/usr/bin/editor", "Editor"}},
        {"process known, no class", 4242, "", {4242, "/usr/bin/editor", ""}},
        {"process known but unreadable", 77, "Editor", {77, "", "Editor"}},
        {"process unknown, class known", 0, "Editor", {0, "", "Editor"}},
        {"neither", 0, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowIdentity identity = IdentifyWindow(c.pid, c.wmClass, executableOf);
        EXPECT_EQ(identity, c.expected);
        EXPECT_EQ(identity.IsEmpty(), c.expected.pid == 0 && c.expected.wmClass.empty());
    }
}

TEST(WindowIdentityTest, TheExecutableIsReadFromTheProcessFolder) {
    TempFolder proc;
    std::filesystem::create_directories(proc / "10");
    std::filesystem::create_symlink("/opt/tool/bin/tool", proc / "10/exe");
    // Replaced on disk while it runs (an update): still the same program.
    std::filesystem::create_directories(proc / "11");
    std::filesystem::create_symlink("/usr/bin/editor (deleted)", proc / "11/exe");
    std::filesystem::create_directories(proc / "12");
    std::filesystem::create_symlink("anon_inode:[memfd]", proc / "12/exe");

    EXPECT_EQ(ExecutableOfProcess(10, proc.Path()), "/opt/tool/bin/tool");
    EXPECT_EQ(ExecutableOfProcess(11, proc.Path()), "/usr/bin/editor");
    EXPECT_EQ(ExecutableOfProcess(12, proc.Path()), "") << "not a file path";
    EXPECT_EQ(ExecutableOfProcess(13, proc.Path()), "") << "a process that is gone";
    EXPECT_EQ(ExecutableOfProcess(0, proc.Path()), "");
    EXPECT_EQ(ExecutableOfProcess(-5, proc.Path()), "");

    // This process, through the real /proc.
    EXPECT_EQ(ExecutableOfProcess(getpid()), std::filesystem::canonical("/proc/self/exe").string());
}

}  // namespace
