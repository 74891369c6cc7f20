// What the desktop's opener is given, and that it gets it as one argument.
#include "os/desktop_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/temp_folder.h"

namespace {

// Each address goes through WebAddressToOpen with its www flag, and the result must equal the
// exact string handed to the opener, or be no value where refused.
TEST(DesktopOpenerTest, WebAddressesOfHttpAndHttpsOnly) {
    const struct {
        const wchar_t* address;
        bool www;
        const char* opened;  // none: refused
    } cases[] = {
        {L"https://brimlow.example/", false, "https://brimlow.example/"},
        {L"HTTP://Example.org", false, "HTTP://Example.org"},
        {L"example.org/page", true, "http://www.example.org/page"},
        {L"www.example.org", true, "http://www.example.org"},
        {L"example.org", false, "http://example.org"},
        {L"https://example.org", true, "https://example.org"},
        {L"localhost:8080/x", true, "http://www.localhost:8080/x"},
        {L"javascript:alert(1)", true, nullptr},
        {L"file:///etc/passwd", true, nullptr},
        {L"mailto:someone@example.org", true, nullptr},
        {L"ftp://example.org", false, nullptr},
        {L"https://", false, nullptr},
        {L"-example.org", false, nullptr},
        {L"example.org/a b", false, nullptr},
        {L"example.org/\n", false, nullptr},
        {L"", true, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> opened = WebAddressToOpen(c.address, c.www);
        if (c.opened == nullptr) {
            EXPECT_FALSE(opened.has_value()) << WideToUtf8(c.address);
        } else {
            EXPECT_EQ(opened.value_or("<refused>"), c.opened) << WideToUtf8(c.address);
        }
    }
    // PathToOpen passes an absolute path through with its spaces. It refuses a relative path, a
    // leading '-' and a newline.
    EXPECT_EQ(PathToOpen(L"/home/user/My Files/a.txt").value_or(""), "/home/user/My Files/a.txt");
    EXPECT_FALSE(PathToOpen(L"relative/a.txt").has_value());
    EXPECT_FALSE(PathToOpen(L"-rf").has_value());
    EXPECT_FALSE(PathToOpen(L"/tmp/a\nb").has_value());
}

TEST(DesktopOpenerTest, TheOpenerGetsTheTargetAsOneArgument) {
    TempFolder folder;
    // A stand-in xdg-open that writes its arguments, one per line.
    folder.WriteFile("bin/xdg-open",
                     "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                         (folder / "args.tmp") + "\"\nmv \"" + (folder / "args.tmp") + "\" \"" +
                         (folder / "args") + "\"\n");
    // The script writes to args.tmp and then renames it, so the loop below sees args only once it
    // is complete.
    std::filesystem::permissions(folder / "bin/xdg-open", std::filesystem::perms::owner_all);
    ScopedEnvironment environment;
    environment.Set("PATH", folder / "bin" + ":/usr/bin:/bin");
    XdgOpener opener;
    // The target holds a space, ';', '$(...)' and backticks. Had a shell interpreted it, the log
    // would show several arguments or a 'pwned' file would appear in the working directory.
    const std::string target = "/tmp/a file; $(touch pwned) `x`";
    ASSERT_TRUE(opener.Open(target));
    // The opener runs in the background: wait for what it wrote.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polling stops at the deadline, so a silent opener makes the comparison below fail rather
    // than hang the test.
    while (!std::filesystem::exists(folder / "args") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ReadFileBytes(folder / "args"), target + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

}  // namespace
