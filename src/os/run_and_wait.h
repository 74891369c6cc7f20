// Running another program and waiting for it to end.
#pragma once

#include <string>
#include <vector>

// Starts `application` (a path, or a name looked up in PATH) with `arguments`, inheriting the
// environment, and waits until it ends. False when no application is named or it cannot be
// started. Its exit code, or -1 when a signal ended it, goes to `exitCode` if given.
bool RunAndWait(const std::string& application, const std::vector<std::string>& arguments,
                int* exitCode = nullptr);
