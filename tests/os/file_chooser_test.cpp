// The desktop's file dialog: the FileChooser portal against a stand-in portal on a bus of the
// test's own, and the zenity fallback against a stand-in zenity on PATH.
#include "os/file_chooser.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "os/desktop_file_chooser.h"
#include "os/portal_file_chooser.h"
#include "os/stand_in_portal.h"
#include "os/zenity_file_chooser.h"
#include "support/private_session_bus.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// A save request that fills every field Choose forwards: one filter, a suggested name and a parent
// string that must reach the portal unchanged.
FileDialogRequest SaveRequest() {
    FileDialogRequest request;
    request.kind = FileDialogKind::kSave;
    request.title = L"Save As";
    request.filters = {{L"Macro (*.xml)", L"*.xml"}};
    request.suggestedName = L"Jump.xml";
    request.parentWindow = L"x11:4a00003";
    return request;
}

// The kind is left at its default, which the portal test shows becomes an OpenFile call, with no
// parent and no suggested name.
FileDialogRequest OpenRequest() {
    FileDialogRequest request;
    request.title = L"Ouvrir";
    request.filters = {{L"Custom Key (*.xml)", L"*.xml"}};
    return request;
}

// Runs a dialog on a thread of its own, as the program does, so that the test can stop it.
class RunningDialog {
public:
    // The task captures the chooser by reference, so the chooser must outlive this object. The
    // jthread passes its own stop token to the task, and that is how Stop reaches Choose.
    RunningDialog(FileChooser& chooser, FileDialogRequest request) {
        std::packaged_task<FileDialogResult(std::stop_token)> task(
            [&chooser, request](std::stop_token stop) { return chooser.Choose(request, stop); });
        result_ = task.get_future();
        thread_ = std::jthread(std::move(task));
    }
    void Stop() { thread_.request_stop(); }
    // The answer, or none when it did not come within the time limit.
    std::optional<FileDialogResult> Result() {
        // The wait is bounded, so a Choose that ignores its stop token fails the test instead of
        // hanging it.
        if (result_.wait_for(10s) != std::future_status::ready) {
            return std::nullopt;
        }
        return result_.get();
    }

private:
    std::future<FileDialogResult> result_;
    // It is declared after result_, so it is destroyed first. Its destructor requests stop and
    // joins while the future still exists.
    std::jthread thread_;
};

class PortalFileChooserTest : public ::testing::Test {
protected:
    // Every test in this fixture needs a bus of its own; without one the test is skipped rather
    // than failed.
    void SetUp() override {
        if (!bus_.IsRunning()) {
            GTEST_SKIP() << bus_.Failure();
        }
    }

    PrivateSessionBus bus_;
};

TEST_F(PortalFileChooserTest, SaveAndOpenCarryTitleFiltersAndNameAndReturnTheChosenPath) {
    StandInPortal portal(bus_.Address());
    ASSERT_TRUE(portal.Ready());
    PortalFileChooser chooser(bus_.Address());

    // Answer sets the response code and URIs for the next request. The percent-encoded file URI
    // comes back as a decoded path, and its last component as the name.
    portal.Answer(0, {"file:///home/user/My%20keys.xml"});
    EXPECT_EQ(
        chooser.Choose(SaveRequest(), {}),
        (FileDialogResult{FileDialogOutcome::kChosen, L"/home/user/My keys.xml", L"My keys.xml"}));
    // With two URIs only the first is used, and its escapes are decoded as UTF-8 into the accented
    // name.
    portal.Answer(0, {"file:///tmp/%C3%A9t%C3%A9.xml", "file:///tmp/second.xml"});
    EXPECT_EQ(chooser.Choose(OpenRequest(), {}),
              (FileDialogResult{FileDialogOutcome::kChosen, L"/tmp/\u00e9t\u00e9.xml",
                                L"\u00e9t\u00e9.xml"}));

    const std::vector<StandInPortal::Call> calls = portal.Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The portal's filter form is a label plus (kind, pattern) pairs, where kind 0 is a glob
    // pattern in the FileChooser portal interface.
    const StandInPortal::Filter macroFilter{"Macro (*.xml)", {{0, "*.xml"}}};
    EXPECT_EQ(calls[0].method, "SaveFile");
    EXPECT_EQ(calls[0].parent, "x11:4a00003");
    EXPECT_EQ(calls[0].title, "Save As");
    EXPECT_TRUE(calls[0].modal);
    EXPECT_EQ(calls[0].filters, std::vector<StandInPortal::Filter>{macroFilter});
    EXPECT_EQ(calls[0].currentFilter, macroFilter);
    EXPECT_EQ(calls[0].currentName, "Jump.xml");
    // Each request carries a handle token, non-empty and different from the previous request's.
    EXPECT_FALSE(calls[0].token.empty());
    EXPECT_EQ(calls[1].method, "OpenFile");
    EXPECT_EQ(calls[1].parent, "");
    EXPECT_EQ(calls[1].title, "Ouvrir");
    EXPECT_EQ(calls[1].currentName, "");
    EXPECT_NE(calls[1].token, calls[0].token);
}

TEST_F(PortalFileChooserTest, CancelledOrEmptyAnswersChooseNothing) {
    StandInPortal portal(bus_.Address());
    ASSERT_TRUE(portal.Ready());
    PortalFileChooser chooser(bus_.Address());
    const struct {
        uint32_t response;
        std::vector<std::string> uris;
    } cases[] = {{1, {}}, {2, {}}, {0, {}}, {1, {"file:///tmp/x.xml"}}, {0, {"https://x/y.xml"}}};
    // Only response 0 with a file URI counts as chosen. Response 1 or 2, success with no URIs, a
    // file URI under a non-zero response, and an https URI all give kCancelled.
    for (const auto& c : cases) {
        portal.Answer(c.response, c.uris);
        EXPECT_EQ(chooser.Choose(OpenRequest(), {}).outcome, FileDialogOutcome::kCancelled)
            << c.response;
    }
}

TEST_F(PortalFileChooserTest, StoppingClosesTheOpenDialog) {
    StandInPortal portal(bus_.Address());
    ASSERT_TRUE(portal.Ready());
    // KeepOpen holds back the reply, so Choose stays blocked. WaitForCalls makes sure the request
    // reached the portal before the stop, so the stop hits an open dialog.
    portal.KeepOpen();
    PortalFileChooser chooser(bus_.Address());
    RunningDialog dialog(chooser, OpenRequest());
    ASSERT_TRUE(portal.WaitForCalls(1));
    dialog.Stop();
    const auto result = dialog.Result();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, FileDialogOutcome::kCancelled);
    // The request is also closed on the bus, not just abandoned by the caller.
    EXPECT_TRUE(portal.WaitForClosed(1));
}

TEST_F(PortalFileChooserTest, WithoutAPortalOrWhenItLeavesNoDialogCanBeShown) {
    PortalFileChooser chooser(bus_.Address());
    // With nothing answering on the bus, the outcome is kUnavailable, not kCancelled; the desktop
    // chooser test below falls back to zenity in this case.
    EXPECT_EQ(chooser.Choose(OpenRequest(), {}).outcome, FileDialogOutcome::kUnavailable);

    StandInPortal portal(bus_.Address());
    ASSERT_TRUE(portal.Ready());
    portal.KeepOpen();
    RunningDialog dialog(chooser, OpenRequest());
    ASSERT_TRUE(portal.WaitForCalls(1));
    // A portal that leaves mid-dialog also gives kUnavailable.
    portal.Stop();
    const auto result = dialog.Result();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, FileDialogOutcome::kUnavailable);
}

// The environment variable wins. Otherwise only a socket named bus in XDG_RUNTIME_DIR counts, and
// anything else gives an empty address, with which a default-constructed chooser is unavailable.
TEST(SessionBusAddressTest, ComesFromTheEnvironmentOrTheRuntimeFolderOnly) {
    TempFolder runtime;
    ScopedEnvironment environment;
    environment.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/bus");
    EXPECT_EQ(PortalFileChooser::SessionBusAddress(), "unix:path=/run/bus");
    environment.Unset("DBUS_SESSION_BUS_ADDRESS");
    environment.Set("XDG_RUNTIME_DIR", runtime.Path());
    EXPECT_EQ(PortalFileChooser::SessionBusAddress(), "");
    // A file that is no socket is no bus either.
    runtime.WriteFile("bus", "");
    EXPECT_EQ(PortalFileChooser::SessionBusAddress(), "");
    EXPECT_EQ(PortalFileChooser().Choose(OpenRequest(), {}).outcome,
              FileDialogOutcome::kUnavailable);
}

// A zenity that logs its arguments and answers as the environment tells it.
class ZenityFileChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The script logs each argument on its own line. When ZENITY_SLEEP is set, exec replaces
        // the script with sleep, so the process Choose started is the one that sleeps. Otherwise
        // it prints ZENITY_ANSWER and exits with ZENITY_EXIT, which defaults to 0.
        folder_.WriteFile("bin/zenity",
                          "#!/bin/sh\n"
                          "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$ZENITY_LOG\"; done\n"
                          "if [ -n \"$ZENITY_SLEEP\" ]; then exec sleep \"$ZENITY_SLEEP\"; fi\n"
                          "printf '%s' \"$ZENITY_ANSWER\"\n"
                          "exit \"${ZENITY_EXIT:-0}\"\n");
        ASSERT_EQ(chmod((folder_ / "bin/zenity").c_str(), 0755), 0);
        // The script's folder comes first on PATH, ahead of any installed zenity. DISPLAY is set
        // because, as a later test shows, without a display zenity is never tried.
        environment_.Set("PATH", folder_ / "bin:" + std::string(std::getenv("PATH")));
        environment_.Set("ZENITY_LOG", folder_ / "log");
        environment_.Set("DISPLAY", ":42");
    }

    // The log is split at newlines, and a final part with no newline is dropped. A missing log
    // gives no lines.
    std::vector<std::string> LoggedArguments() const {
        std::vector<std::string> lines;
        const std::string log = ReadFileBytes(folder_ / "log").value_or("");
        size_t start = 0;
        for (size_t end = log.find('\n'); end != std::string::npos; end = log.find('\n', start)) {
            lines.push_back(log.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    TempFolder folder_;
    ScopedEnvironment environment_;
};

TEST_F(ZenityFileChooserTest, SaveDialogAsksBeforeOverwritingAndReturnsThePrintedPath) {
    // The trailing newline zenity prints is stripped from the path.
    environment_.Set("ZENITY_ANSWER", "/home/user/Jump.xml\n");
    ZenityFileChooser chooser;
    EXPECT_EQ(chooser.Choose(SaveRequest(), {}),
              (FileDialogResult{FileDialogOutcome::kChosen, L"/home/user/Jump.xml", L"Jump.xml"}));
    // The flags come in this order, with the filter written as 'label | pattern' and the overwrite
    // question added only for saving.
    EXPECT_EQ(LoggedArguments(),
              (std::vector<std::string>{"--file-selection", "--title=Save As", "--save",
                                        "--confirm-overwrite", "--filename=Jump.xml",
                                        "--file-filter=Macro (*.xml) | *.xml"}));
}

// Exit 0 with a path means chosen. Exit 1, or exit 0 with empty output, means cancelled. Other
// statuses such as 5 or 255 mean unavailable.
TEST_F(ZenityFileChooserTest, ExitStatusesAndMissingPartsDecideTheOutcome) {
    const struct {
        const char* exit;
        const char* answer;
        FileDialogOutcome outcome;
    } cases[] = {
        {"0", "/tmp/a.xml\n", FileDialogOutcome::kChosen},
        {"1", "", FileDialogOutcome::kCancelled},
        {"0", "", FileDialogOutcome::kCancelled},
        {"5", "", FileDialogOutcome::kUnavailable},
        {"255", "", FileDialogOutcome::kUnavailable},
    };
    ZenityFileChooser chooser;
    for (const auto& c : cases) {
        environment_.Set("ZENITY_EXIT", c.exit);
        environment_.Set("ZENITY_ANSWER", c.answer);
        EXPECT_EQ(chooser.Choose(OpenRequest(), {}).outcome, c.outcome) << c.exit;
    }
    environment_.Set("ZENITY_EXIT", "0");
    // A zenity that cannot be started is unavailable.
    EXPECT_EQ(ZenityFileChooser("no-such-zenity").Choose(OpenRequest(), {}).outcome,
              FileDialogOutcome::kUnavailable);
    // With neither DISPLAY nor WAYLAND_DISPLAY set, there is no display to show a dialog on.
    environment_.Unset("DISPLAY");
    environment_.Unset("WAYLAND_DISPLAY");
    EXPECT_EQ(chooser.Choose(OpenRequest(), {}).outcome, FileDialogOutcome::kUnavailable);
}

TEST_F(ZenityFileChooserTest, StoppingEndsZenity) {
    environment_.Set("ZENITY_SLEEP", "60");
    ZenityFileChooser chooser;
    RunningDialog dialog(chooser, OpenRequest());
    // Wait until it runs, with a time limit.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The log appears once the script has started, so the stop below reaches a running zenity.
    while (!std::filesystem::exists(folder_ / "log") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    dialog.Stop();
    const auto result = dialog.Result();
    ASSERT_TRUE(result.has_value());
    // The sleep would last 60 seconds, so getting a result within Result's bound shows that
    // stopping ended the process.
    EXPECT_EQ(result->outcome, FileDialogOutcome::kCancelled);
}

TEST_F(ZenityFileChooserTest, DesktopChooserFallsBackToZenityWhereNoPortalAnswers) {
    environment_.Set("ZENITY_ANSWER", "/tmp/from zenity.xml\n");
    PrivateSessionBus bus;
    if (!bus.IsRunning()) {
        GTEST_SKIP() << bus.Failure();
    }
    // A fresh bus has no portal, so the answer comes from zenity.
    DesktopFileChooser chooser{PortalFileChooser(bus.Address()), ZenityFileChooser()};
    EXPECT_EQ(chooser.Choose(OpenRequest(), {}).path, L"/tmp/from zenity.xml");

    // With a portal on the bus, zenity is not asked.
    StandInPortal portal(bus.Address());
    ASSERT_TRUE(portal.Ready());
    portal.Answer(0, {"file:///tmp/from%20portal.xml"});
    EXPECT_EQ(chooser.Choose(OpenRequest(), {}).path, L"/tmp/from portal.xml");
    // Three logged arguments are exactly one run of OpenRequest's flags, so zenity ran only the
    // first time.
    EXPECT_EQ(LoggedArguments().size(), 3u);
}

}  // namespace
