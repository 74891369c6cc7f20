// What the main window needs from the key functions carried out on the computer (the virtual
// input device, the key filter and the macro player): arming them for a profile, playing the
// queued macros on the worker, typing a text, and releasing everything on the way out.
#pragma once

#include <functional>
#include <vector>

#include "device/catalogue/match_entry.h"

#include "lumoui/base/cstring.h"
#include "lumoui/win/win_types.h"
#include "storage/device_database.h"

class SoftwareKeys {
public:
    virtual ~SoftwareKeys() = default;

    // Prepares the virtual input device and the key filter of the catalogued `keyboards` at
    // start (the window thread). Presses of keys with functions of types 8 to 11 are posted to
    // `mainWindow`; `macroQueued` runs whenever a macro joins the playback queue, so the worker
    // can wake for it. When the devices cannot be used, `showFailure` runs once and the
    // result is false: the functions stay off this run.
    virtual bool Prepare(HWND mainWindow, const std::vector<MatchEntry>& keyboards,
                         std::function<void()> macroQueued, std::function<void()> showFailure) = 0;
    // Puts the key assignments of a profile and layer into effect.
    virtual bool ApplySoftwareKeys(DeviceDatabase& database, int profile, int layer) = 0;
    // The worker plays the first queued macro; false when there is none.
    virtual bool PlayQueuedMacro(DeviceDatabase& database) = 0;
    virtual bool HasQueuedMacro() const = 0;
    // Types a text into the window that has the keyboard focus.
    virtual void TypeText(const CString& text) = 0;
    // The way out: stops a playing macro and the key filter and releases every injected key.
    // Safe from any thread, more than once.
    virtual void ReleaseAndStop() = 0;
};

// The key functions switched off: nothing is carried out on the computer.
class NoSoftwareKeys final : public SoftwareKeys {
public:
    bool Prepare(HWND, const std::vector<MatchEntry>&, std::function<void()>,
                 std::function<void()>) override {
        return false;
    }
    bool ApplySoftwareKeys(DeviceDatabase&, int, int) override { return false; }
    bool PlayQueuedMacro(DeviceDatabase&) override { return false; }
    bool HasQueuedMacro() const override { return false; }
    void TypeText(const CString&) override {}
    void ReleaseAndStop() override {}
};
