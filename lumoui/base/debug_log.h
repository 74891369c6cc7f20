// Debug log lines: what a developer looking into a problem wants to see, nothing a user must
// act on. They go to standard error when BRIMLOW_DEBUG is set to a non-empty value, or to a
// handler a host or a test installs.
#pragma once

#include <functional>
#include <string>

#include "lumoui/base/lumoui_export.h"

namespace LumoUI {

LUMOUI_API void DebugLog(const std::string& line);
// Replaces where the lines go (none: back to standard error under BRIMLOW_DEBUG).
LUMOUI_API void SetDebugLogHandler(std::function<void(const std::string&)> handler);

}  // namespace LumoUI
