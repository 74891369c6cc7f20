// The key filter: keys whose function the program carries out itself are taken from the
// catalogued keyboards before anything else sees them. While its key table is not empty the
// keyboards' input nodes are grabbed and a monitor thread waits on them: a key of the table
// goes to the callbacks (pressed and released), every other event is passed on unchanged
// through the virtual input device, so typing goes on as before. With an empty table nothing
// is grabbed and no thread runs.
//
// A key's release always goes where its press went, whatever the table says by then. Whenever
// the grab ends (empty table, StopMonitor, a keyboard unplugged, a failure of the monitor
// thread) every key still held is released: the keys passed on go up on the virtual device,
// the table keys are reported released to the callbacks. A user is never left with a grabbed
// keyboard or a stuck key.
#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <unordered_map>
#include <vector>

#include "softkeys/key_event_source.h"
#include "softkeys/pass_through_sink.h"

// Control codes: set the key table (1024 bytes, or 256 zero bytes to clear it); the two
// requests made before the monitor starts, which need nothing here.
inline constexpr std::uint32_t kSetKeyTableCode = 0x22A000;
inline constexpr std::uint32_t kPrepareMonitorCode = 0x226008;
inline constexpr std::uint32_t kArmMonitorCode = 0x22600C;

// The key table: 256 entries of 4 bytes, entry i for the i-th key assignment: the key code
// (16-bit, low byte first), 7, 2; the rest zero.
inline constexpr std::size_t kKeyTableEntries = 256;
inline constexpr std::size_t kKeyTableSize = kKeyTableEntries * 4;
using KeyTable = std::array<std::uint8_t, kKeyTableSize>;

// The table of `keyCodes` in order; codes past the 256th are left out.
KeyTable BuildKeyTable(std::span<const int> keyCodes);

class HidUsbFilter {
public:
    // A table key went down or up: `value` (0 here, kept for the callbacks' shape), the key
    // code, pressed. A non-zero answer stops the search for further callbacks.
    using KeyCallback = std::function<int(int value, int keyCode, bool pressed)>;

    HidUsbFilter(std::unique_ptr<KeyEventSource> source, std::shared_ptr<PassThroughSink> sink);
    ~HidUsbFilter();
    HidUsbFilter(const HidUsbFilter&) = delete;
    HidUsbFilter& operator=(const HidUsbFilter&) = delete;

    // Adds a callback unless `owner` has one already.
    bool AddCallback(const void* owner, KeyCallback callback);
    // kSetKeyTableCode: takes the table. A non-empty table grabs the keyboards and starts the
    // monitor unless it runs; a new non-empty table keeps the grab. An empty table ends both.
    // False when the keyboards cannot be watched. The other two codes do nothing; unknown
    // codes and sizes give false.
    bool Control(std::uint32_t code, std::span<const std::uint8_t> input);
    bool SetKeyTable(const KeyTable& table) { return Control(kSetKeyTableCode, table); }
    // Ends the monitor and the grab, releasing what is held; the table stays.
    void StopMonitor();
    // StopMonitor, empty the table, drop the callbacks.
    void ShutdownFilter();
    // Whether the monitor thread runs (and so holds the keyboards).
    bool IsMonitoring() const;
    // Whether the keyboards present now can be opened.
    bool CanOpenKeyboards() const { return source_->CanOpen(); }

private:
    enum Route : std::uint8_t { kNotHeld, kPassedOn, kCarriedOut };
    struct NodeState;

    void Monitor();
    void HandleBatch(SourceBatch& batch);
    void DecideFrame(NodeState& node);
    void ReleaseNode(NodeState& node);
    void ReleaseAllNodes();
    void Dispatch(int keyCode, bool pressed);
    // Ends the frame being passed on, if one is open.
    void CloseFrame();
    void FlushForwarded();
    void StopMonitorLocked();

    std::unique_ptr<KeyEventSource> source_;
    std::shared_ptr<PassThroughSink> sink_;

    std::mutex controlLock_;  // table changes, start and stop
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> alive_{false};

    mutable std::mutex tableLock_;
    std::bitset<256> tableKeys_;

    std::mutex callbackLock_;
    std::vector<std::pair<const void*, KeyCallback>> callbacks_;

    // --- the monitor thread's own ---
    std::unordered_map<int, std::unique_ptr<NodeState>> nodes_;
    std::bitset<256> batchKeys_;
    std::vector<InputEvent> forward_;
    std::vector<InputEvent> lights_;
};
