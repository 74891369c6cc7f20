// What sway itself tells of its windows (`swaymsg -t subscribe '["window"]'`, one event a line):
// a check of the focus that does not go through the code under test.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "support/background_process.h"
#include "support/run_command.h"
#include "support/temp_folder.h"
#include "wayland/sway_session.h"

class SwayWindowEvents {
public:
    explicit SwayWindowEvents(const SwaySession& session) : log_(folder_ / "window-events") {
        listening_ = session.IsRunning() &&
                     // (Line by line: swaymsg would hold its output back in a buffer.) The tick
                     // events' first one comes at once: the subscription holds from then on.
                     process_.Start(session.AsUser({"stdbuf", "-oL", "swaymsg", "-m", "-t",
                                                    "subscribe", "[\"window\", \"tick\"]"}),
                                    {}, log_) &&
                     WaitUntil([&] { return Text().find("\"first\": true") != std::string::npos; },
                               std::chrono::seconds(10));
        seen_ = Text().size();
    }

    bool IsListening() const { return listening_; }

    // Waits until sway tells of the focus going to a window whose `key` ("app_id", or "class"
    // for X11 windows) is `value`, among the events not looked at yet; those up to it are
    // looked at.
    bool WaitForFocus(const std::string& key, const std::string& value,
                      std::chrono::milliseconds limit) {
        const std::string name = "\"" + key + "\": \"" + value + "\"";
        return WaitUntil(
            [&] {
                const std::string text = Text();
                for (std::size_t end = text.find('\n', seen_); end != std::string::npos;
                     end = text.find('\n', seen_)) {
                    const std::string line = text.substr(seen_, end - seen_);
                    seen_ = end + 1;
                    if (line.find("\"change\": \"focus\"") != std::string::npos &&
                        line.find(name) != std::string::npos) {
                        return true;
                    }
                }
                return false;
            },
            limit);
    }

private:
    std::string Text() const {
        const auto text = ReadFileBytes(log_);
        return text ? *text : std::string();
    }

    TempFolder folder_;
    std::string log_;
    BackgroundProcess process_;
    bool listening_ = false;
    std::size_t seen_ = 0;
};
