// Opening a web address or a file with the desktop's opener (xdg-open), which hands it to the
// program the user chose for it. Only what passes the checks below is ever handed over.
#pragma once

#include <optional>
#include <string>

#include "lumoui/base/cstring.h"

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // Starts the opener for `target` (an address or an absolute path) and returns at once;
    // true when it started.
    virtual bool Open(const std::string& target) = 0;
};

// xdg-open, started in the background with its own session, so that a browser it launches
// outlives neither the program's signals nor its descriptors.
class XdgOpener final : public DesktopOpener {
public:
    bool Open(const std::string& target) override;
};

// The address to open for a web address: an http or https address as it stands; an address
// without a scheme gets "http://" in front, and with `wwwRule` also "www." first unless it
// holds "www." already (the rule of the web-address key function). None for an empty
// address, another scheme, or one with blanks or control characters.
std::optional<std::string> WebAddressToOpen(const CString& address, bool wwwRule);

// An absolute path to open; none for an empty or relative path or one with control
// characters.
std::optional<std::string> PathToOpen(const CString& path);
