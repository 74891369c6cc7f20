// Typing a text on a private Xvfb server: another program's clipboard text is kept aside, the
// typed text is what a client pasting (xclip) gets, and once that client has fetched it the
// clipboard holds the other program's text again, well before the waiting time is over.
#include <gtest/gtest.h>

#include <chrono>

#include "lumoui/win/clipboard.h"
#include "softkeys/text_typer.h"
#include "support/input_fakes.h"
#include "support/run_command.h"
#include "support/temp_folder.h"
#include "win/window_test_support.h"

// Xlib's macros would break the test framework's headers: they come last.
#include "lumoui/win/x11/x11_backend.h"
#include "x11/xvfb_server.h"

using namespace LumoUI;

namespace {

std::string PasteWithXclip() {
    return RunCommand("xclip -o -selection clipboard 2>/dev/null").output;
}

TEST(TextTyperX11Test, TheOtherProgramsTextComesBackOnceThePastingClientFetchedOurs) {
    x11test::XvfbServer server;
    if (!server.Running()) {
        GTEST_SKIP() << "Xvfb is not available";
    }
    if (RunCommand("command -v xclip").exitCode != 0) {
        GTEST_SKIP() << "xclip is not installed";
    }
    ScopedEnvironment environment;
    environment.Set("DISPLAY", server.Display());
    std::unique_ptr<X11Backend> backend = X11Backend::Open();
    ASSERT_NE(backend, nullptr);
    ASSERT_TRUE(SetWindowBackend(std::move(backend)));
    ASSERT_EQ(RunCommand("printf earlier | xclip -i -selection clipboard >/dev/null 2>&1").exitCode,
              0);
    // xclip serves the selection from a process of its own, which may take the selection only
    // after the command returned: wait until the other program's text is really there.
    const auto served = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (PasteWithXclip() != "earlier" && std::chrono::steady_clock::now() < served) {
    }
    ASSERT_EQ(PasteWithXclip(), "earlier");

    auto sink = std::make_shared<inputfakes::FakeVirtualSink>();
    VHidev device(sink, nullptr);
    {
        TextTyper typer(device, nullptr);
        const auto start = std::chrono::steady_clock::now();
        typer.TypeText(L"Hello");
        EXPECT_EQ(PasteWithXclip(), "Hello");
        const auto deadline = start + std::chrono::seconds(5);
        while (typer.IsTyping() && std::chrono::steady_clock::now() < deadline) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&msg);
            }
            if (typer.IsTyping()) {
                WaitMessage();
            }
        }
        EXPECT_FALSE(typer.IsTyping());
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(kFetchWaitMs));
        EXPECT_EQ(PasteWithXclip(), "earlier");
        EXPECT_TRUE(sink->Held().empty());
    }
    UseHeadlessBackend();
}

}  // namespace
