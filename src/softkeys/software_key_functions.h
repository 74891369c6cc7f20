// The key functions carried out on the computer: which keys of the current profile the key
// filter takes, what a press or release of one does (another key, a mouse button, a media key,
// a Windows function, a macro, or a function that the main window carries out), and the macro
// playback queue that the main window's worker plays.
//
// Threads: ApplySoftwareKeys and PlayQueuedMacro run on the worker; OnKeyEvent on the key
// filter's monitor thread; ReleaseAndStop on whichever thread leaves the program. The macro
// mode and the stop flag are the only values the monitor thread hands to a playing macro.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>

#include "device/hid/sleeper.h"
#include "lumoui/win/win_types.h"
#include "softkeys/hid_usb_filter.h"
#include "softkeys/vhidev.h"
#include "storage/device_database.h"
#include "storage/key_assignment.h"

class SoftwareKeyFunctions {
public:
    SoftwareKeyFunctions(VHidev& device, HidUsbFilter& filter, std::shared_ptr<Sleeper> sleeper);
    ~SoftwareKeyFunctions();
    SoftwareKeyFunctions(const SoftwareKeyFunctions&) = delete;
    SoftwareKeyFunctions& operator=(const SoftwareKeyFunctions&) = delete;

    // The window that gets kKeyFunctionMessage (keys/key_function_plan.h), posted with the
    // parameter's id as lParam, when a key of types 8 to 11 is pressed.
    void SetMainWindow(HWND window);
    // Called (on the monitor thread) whenever a macro joins the playback queue, so that the
    // worker can wake for it.
    void SetMacroQueuedHandler(std::function<void()> handler);

    // Makes sure the virtual device exists and releases its input; reads the assignments of
    // the profile and layer; maps each key to its assignment and hands the keys to the filter
    // in database order. False when the filter cannot watch the keyboards.
    bool ApplySoftwareKeys(DeviceDatabase& database, int profile, int layer);
    bool ApplySoftwareKeys(std::span<const KeyAssignment> assignments);

    // A table key went down or up (the filter's callback).
    void OnKeyEvent(int keyCode, bool pressed);

    // Plays the first macro of the playback queue through the virtual device and then removes
    // it. False when the queue is empty.
    bool PlayQueuedMacro(DeviceDatabase& database);
    bool HasQueuedMacro() const;
    // 0, or the loop type (16, 32) of the macro playing.
    int MacroMode() const { return macroMode_.load(); }

    // The way out of the program: stops a playing macro, ends the filter's grab and empties
    // its table, then makes sure the virtual device exists and releases all its input.
    void ReleaseAndStop();

private:
    void PlayMacro(DeviceDatabase& database, int macroId);
    void StartMacro(int macroId);
    void ReleaseMacroKey();

    VHidev& device_;
    HidUsbFilter& filter_;
    std::shared_ptr<Sleeper> sleeper_;
    std::atomic<HWND> mainWindow_{nullptr};

    std::mutex mapLock_;
    std::unordered_map<int, KeyAssignment> assignments_;

    // The playback queue and the hand-over to a playing macro. `playing_` marks the queue's
    // first macro as started; a release (or a second press) of its key that comes before it
    // starts is kept in `pendingRelease_` (`pendingPress_`), so a quick tap still stops a
    // macro that plays while its key is held.
    mutable std::mutex queueLock_;
    std::deque<int> queue_;
    bool playing_ = false;
    bool pendingRelease_ = false;
    bool pendingPress_ = false;
    std::function<void()> macroQueued_;
    std::atomic<int> macroMode_{0};
    std::atomic<bool> stop_{false};
};
