/*
 * Grabs the keyboards of a KeyEventSource and, on a monitor thread, splits their input frame by
 * frame. Presses of keys in the control table go to the registered callbacks; all other input is
 * forwarded to the PassThroughSink. Control with kSetKeyTableCode sets the table and starts the
 * grab and the thread. An empty table, StopMonitor or ShutdownFilter stops them, and on leaving
 * the thread releases keys still held. controlLock_ orders starting and stopping, tableLock_
 * guards the table and callbackLock_ the callbacks; nodes_, forward_ and lights_ are used only by
 * the monitor thread.
 */
#include "softkeys/hid_usb_filter.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <utility>

#include "os/linux_key_codes.h"

namespace {

constexpr std::uint8_t kKeyboardPage = 7;
constexpr std::uint8_t kReportedKey = 2;

constexpr InputEvent kFrameEnd{EV_SYN, SYN_REPORT, 0};

bool IsFrameEnd(const InputEvent& event) {
    return event.type == EV_SYN && event.code == SYN_REPORT;
}

}  // namespace

// A key's release takes the route its press took, even when the table changes while the key is
// held.
struct HidUsbFilter::NodeState {
    std::vector<InputEvent> frame;  // since the last SYN_REPORT
    std::array<Route, KEY_CNT> routes{};
    bool dropping = false;  // the node lost events: its frame up to the next SYN_REPORT goes
};

// Four bytes per key: the code's low and high byte, page 7, then 2. For example, code 0x104 gives
// 04 01 07 02. At most kKeyTableEntries codes are written, and the rest stays zero.
KeyTable BuildKeyTable(std::span<const int> keyCodes) {
    KeyTable table{};
    const std::size_t count = std::min(keyCodes.size(), kKeyTableEntries);
    for (std::size_t i = 0; i < count; ++i) {
        table[i * 4] = static_cast<std::uint8_t>(keyCodes[i] & 0xFF);
        table[i * 4 + 1] = static_cast<std::uint8_t>((keyCodes[i] >> 8) & 0xFF);
        table[i * 4 + 2] = kKeyboardPage;
        table[i * 4 + 3] = kReportedKey;
    }
    return table;
}

HidUsbFilter::HidUsbFilter(std::unique_ptr<KeyEventSource> source,
                           std::shared_ptr<PassThroughSink> sink)
    : source_(std::move(source)), sink_(std::move(sink)) {}

HidUsbFilter::~HidUsbFilter() {
    ShutdownFilter();
}

// One callback per owner; a second one for the same owner is refused.
bool HidUsbFilter::AddCallback(const void* owner, KeyCallback callback) {
    std::lock_guard guard(callbackLock_);
    for (const auto& [known, unused] : callbacks_) {
        if (known == owner) {
            return false;
        }
    }
    callbacks_.emplace_back(owner, std::move(callback));
    return true;
}

// The two monitor codes are accepted and do nothing. Only each entry's first two bytes are read.
// Codes 0 and 256 and above are ignored: entry 1E 00 07 02 sets key 0x1E.
bool HidUsbFilter::Control(std::uint32_t code, std::span<const std::uint8_t> input) {
    if (code == kPrepareMonitorCode || code == kArmMonitorCode) {
        return true;
    }
    if (code != kSetKeyTableCode ||
        (input.size() != kKeyTableSize && input.size() != kKeyTableEntries)) {
        return false;
    }
    std::bitset<256> keys;
    for (std::size_t entry = 0; entry + 4 <= input.size(); entry += 4) {
        const int keyCode = input[entry] | (input[entry + 1] << 8);
        if (keyCode > 0 && keyCode < 256) {
            keys.set(static_cast<std::size_t>(keyCode));
        }
    }
    // Holding controlLock_ for the whole decision keeps two calls from both starting a thread.
    std::lock_guard control(controlLock_);
    {
        std::lock_guard guard(tableLock_);
        tableKeys_ = keys;
    }
    if (keys.none()) {
        StopMonitorLocked();
        return true;
    }
    if (alive_.load() && !stop_.load()) {
        return true;  // the new keys take effect with the next frame; the grab stays
    }
    StopMonitorLocked();  // a monitor that ended by itself
    // A failed grab still calls Release, so keyboards already grabbed are handed back.
    if (!source_->Grab()) {
        source_->Release();
        return false;
    }
    // stop_ is cleared before the thread starts, so Monitor does not leave at once. alive_ is set
    // first, so the next Control sees the thread as running.
    stop_.store(false);
    alive_.store(true);
    thread_ = std::thread([this] { Monitor(); });
    return true;
}

void HidUsbFilter::StopMonitor() {
    std::lock_guard control(controlLock_);
    StopMonitorLocked();
}

void HidUsbFilter::StopMonitorLocked() {
    if (!thread_.joinable()) {
        return;
    }
    stop_.store(true);
    // Wake makes a blocked Wait return so that the loop sees stop_.
    source_->Wake();
    if (thread_.get_id() == std::this_thread::get_id()) {
        // A callback stopped the monitor: the thread ends after this event, and the next
        // change of the table or the shutdown joins it.
        return;
    }
    thread_.join();
}

void HidUsbFilter::ShutdownFilter() {
    {
        std::lock_guard control(controlLock_);
        StopMonitorLocked();
        std::lock_guard guard(tableLock_);
        tableKeys_.reset();
    }
    std::lock_guard guard(callbackLock_);
    callbacks_.clear();
}

bool HidUsbFilter::IsMonitoring() const {
    return alive_.load();
}

void HidUsbFilter::Monitor() {
    SourceBatch batch;
    try {
        while (!stop_.load()) {
            batch.Clear();
            source_->Wait(batch, sink_->LightsFd());
            // A batch that arrives together with a stop request is not handled.
            if (stop_.load()) {
                break;
            }
            HandleBatch(batch);
        }
    } catch (...) {
        // However the loop ends, the keyboards are handed back below.
    }
    // After the source is released, a half-built forward is dropped. Held keys are then released:
    // the ones passed on get value-0 events and the ones carried out get callbacks. nodes_ is
    // emptied so a restart begins fresh, and alive_ turns false only after all of this.
    source_->Release();
    try {
        forward_.clear();
        ReleaseAllNodes();
        FlushForwarded();
    } catch (...) {
    }
    nodes_.clear();
    alive_.store(false);
}

void HidUsbFilter::HandleBatch(SourceBatch& batch) {
    {
        std::lock_guard guard(tableLock_);
        // The table is copied once per batch, so every frame of a batch sees the same keys.
        batchKeys_ = tableKeys_;
    }
    forward_.clear();
    // Light changes from the desktop go to the grabbed keyboards as one frame that ends with
    // SYN_REPORT.
    if (batch.extraReady) {
        lights_.clear();
        sink_->TakeLightChanges(lights_);
        if (!lights_.empty()) {
            lights_.push_back(kFrameEnd);
            source_->WriteToGrabbed(lights_);
        }
    }
    // Keys held on a node that vanished are released before its state is dropped.
    for (const int gone : batch.removedNodes) {
        if (const auto it = nodes_.find(gone); it != nodes_.end()) {
            ReleaseNode(*it->second);
            nodes_.erase(it);
        }
    }
    int lastNode = 0;
    NodeState* node = nullptr;
    for (const SourceEvent& e : batch.events) {
        // Consecutive events of one node reuse the pointer; a node not seen before gets a fresh
        // state.
        if (node == nullptr || e.node != lastNode) {
            std::unique_ptr<NodeState>& slot = nodes_[e.node];
            if (!slot) {
                slot = std::make_unique<NodeState>();
            }
            node = slot.get();
            lastNode = e.node;
        }
        if (IsFrameEnd(e.event)) {
            if (!node->dropping) {
                DecideFrame(*node);
            }
            node->frame.clear();
            node->dropping = false;
        } else if (e.event.type == EV_SYN && e.event.code == SYN_DROPPED) {
            node->frame.clear();
            node->dropping = true;
        } else {
            node->frame.push_back(e.event);
        }
    }
    FlushForwarded();
}

// For a frame of MSC_SCAN, KEY_A press and SYN: if A is a table key, the press is dispatched and
// the scan is dropped. Otherwise both the scan and the key are forwarded, then a frame end.
void HidUsbFilter::DecideFrame(NodeState& node) {
    const InputEvent* scan = nullptr;
    for (const InputEvent& e : node.frame) {
        switch (e.type) {
            case EV_MSC:
                // The scan code goes with the key that follows it.
                if (e.code == MSC_SCAN) {
                    scan = &e;
                }
                continue;
            case EV_REL:
                forward_.push_back(e);
                continue;
            case EV_KEY:
                break;
            default:
                continue;  // lights and repeat settings stay with the keyboard
        }
        // Codes at KEY_CNT or above fall outside `routes` and are dropped.
        if (e.code >= KEY_CNT) {
            continue;
        }
        Route& route = node.routes[e.code];
        // A scan code goes only with the next key event, whatever its route.
        const InputEvent* keyScan = std::exchange(scan, nullptr);
        if (e.value == 1) {
            const int keyCode = KeyCodeOfLinuxKey(e.code);
            if (route != kCarriedOut && keyCode != 0 && batchKeys_.test(keyCode)) {
                route = kCarriedOut;
                Dispatch(keyCode, true);
                continue;
            }
            if (route == kCarriedOut) {
                continue;
            }
            route = kPassedOn;
        } else if (e.value == 0) {
            // A release follows the press's route: a carried-out key dispatches its release even
            // after it has left the table.
            const Route was = std::exchange(route, kNotHeld);
            if (was == kCarriedOut) {
                Dispatch(KeyCodeOfLinuxKey(e.code), false);
                continue;
            }
        } else if (route == kCarriedOut) {
            continue;  // the repeats of a table key
        }
        if (keyScan != nullptr) {
            forward_.push_back(*keyScan);
        }
        forward_.push_back(e);
    }
    CloseFrame();
}

// Forwarded releases carry no scan codes. Every route ends as kNotHeld.
void HidUsbFilter::ReleaseNode(NodeState& node) {
    for (std::size_t code = 0; code < node.routes.size(); ++code) {
        const Route was = std::exchange(node.routes[code], kNotHeld);
        if (was == kPassedOn) {
            forward_.push_back({EV_KEY, static_cast<std::uint16_t>(code), 0});
        } else if (was == kCarriedOut) {
            Dispatch(KeyCodeOfLinuxKey(static_cast<int>(code)), false);
        }
    }
    CloseFrame();
    node.frame.clear();
}

void HidUsbFilter::ReleaseAllNodes() {
    for (auto& [id, node] : nodes_) {
        ReleaseNode(*node);
    }
}

// Runs on the monitor thread with keyCode from KeyCodeOfLinuxKey. Callbacks are called in order of
// adding until one returns non-zero.
void HidUsbFilter::Dispatch(int keyCode, bool pressed) {
    // What was passed on before this key reaches the desktop first, as a frame of its own: a
    // Shift held on the keyboard comes before the key that a table key types.
    FlushForwarded();
    std::lock_guard guard(callbackLock_);
    for (const auto& [owner, callback] : callbacks_) {
        if (callback(0, keyCode, pressed) != 0) {
            break;
        }
    }
}

void HidUsbFilter::CloseFrame() {
    // A frame end is added only when the forwarded events do not already end with one.
    if (!forward_.empty() && !IsFrameEnd(forward_.back())) {
        forward_.push_back(kFrameEnd);
    }
}

// The sink always gets whole frames, and forward_ is empty afterwards.
void HidUsbFilter::FlushForwarded() {
    CloseFrame();
    if (!forward_.empty()) {
        sink_->Forward(forward_);
        forward_.clear();
    }
}
