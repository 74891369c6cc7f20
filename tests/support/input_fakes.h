// Stand-ins for the kernel's input interfaces, for the tests and benchmarks of the key
// functions carried out on the computer: a virtual device that keeps its reports and shows
// which keys the system sees held, a keyboard source fed by the test, and a pass-through sink
// that keeps what it was sent.
#pragma once

#include <linux/input-event-codes.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "os/uinput_report_decoder.h"
#include "softkeys/key_event_source.h"
#include "softkeys/pass_through_sink.h"
#include "softkeys/virtual_input_sink.h"

namespace inputfakes {

using Report = std::array<std::uint8_t, kVirtualReportSize>;

// Applies key events to a set of held keys, as the system tracks them.
inline void Apply(std::set<int>& held, std::span<const InputEvent> events) {
    for (const InputEvent& e : events) {
        if (e.type == EV_KEY && e.value == 1) {
            held.insert(e.code);
        } else if (e.type == EV_KEY && e.value == 0) {
            held.erase(e.code);
        }
    }
}

// The virtual device: keeps every report, and like the kernel releases what the device held
// when it is removed.
class FakeVirtualSink : public VirtualInputSink {
public:
    bool Open() override {
        std::lock_guard guard(lock_);
        if (!open_) {
            if (!openable_) {
                return false;
            }
            open_ = true;
            ++creations_;
            decoder_.Reset();
        }
        return true;
    }
    void Close() override {
        std::lock_guard guard(lock_);
        open_ = false;
        held_.clear();
    }
    bool IsOpen() const override {
        std::lock_guard guard(lock_);
        return open_;
    }
    bool Write(VirtualReport report) override {
        std::lock_guard guard(lock_);
        if (!open_ || std::exchange(failNextWrite_, false)) {
            return false;
        }
        reports_.emplace_back();
        std::copy(report.begin(), report.end(), reports_.back().begin());
        std::vector<InputEvent> events;
        decoder_.Decode(report, events);
        Apply(held_, events);
        for (const InputEvent& e : events) {
            if (e.type == EV_KEY) {
                keys_.push_back(e);
            }
        }
        return true;
    }

    void SetOpenable(bool openable) {
        std::lock_guard guard(lock_);
        openable_ = openable;
    }
    void FailNextWrite() {
        std::lock_guard guard(lock_);
        failNextWrite_ = true;
    }
    std::vector<Report> Reports() const {
        std::lock_guard guard(lock_);
        return reports_;
    }
    void ClearReports() {
        std::lock_guard guard(lock_);
        reports_.clear();
        keys_.clear();
    }
    // The key and button events the reports made, in order.
    std::vector<InputEvent> KeyEvents() const {
        std::lock_guard guard(lock_);
        return keys_;
    }
    // The Linux keys and buttons the system sees held down through the device.
    std::set<int> Held() const {
        std::lock_guard guard(lock_);
        return held_;
    }
    int Creations() const {
        std::lock_guard guard(lock_);
        return creations_;
    }

private:
    mutable std::mutex lock_;
    bool open_ = false;
    bool openable_ = true;
    bool failNextWrite_ = false;
    int creations_ = 0;
    std::vector<Report> reports_;
    std::vector<InputEvent> keys_;
    UinputReportDecoder decoder_;
    std::set<int> held_;
};

// What the key filter passes on.
class FakePassThrough : public PassThroughSink {
public:
    bool Forward(std::span<const InputEvent> events) override {
        std::lock_guard guard(lock_);
        if (keep_) {
            events_.insert(events_.end(), events.begin(), events.end());
            Apply(held_, events);
        }
        count_ += events.size();
        changed_.notify_all();
        return true;
    }
    void TakeLightChanges(std::vector<InputEvent>& events) override {
        std::lock_guard guard(lock_);
        events.insert(events.end(), lights_.begin(), lights_.end());
        lights_.clear();
    }

    // The desktop set the keyboard lights on the device.
    void SetLights(std::vector<InputEvent> lights) {
        std::lock_guard guard(lock_);
        lights_ = std::move(lights);
    }
    std::vector<InputEvent> Events() const {
        std::lock_guard guard(lock_);
        return events_;
    }
    void Clear() {
        std::lock_guard guard(lock_);
        events_.clear();
    }
    std::set<int> Held() const {
        std::lock_guard guard(lock_);
        return held_;
    }
    // Forgets the events but keeps counting; for benchmarks.
    void KeepNothing() {
        std::lock_guard guard(lock_);
        events_.clear();
        events_.shrink_to_fit();
        keep_ = false;
    }
    // Waits until `count` events in all have been passed on, five seconds at most.
    bool WaitForCount(std::size_t count) {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return count_ >= count; });
    }

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<InputEvent> events_;
    std::vector<InputEvent> lights_;
    std::set<int> held_;
    std::size_t count_ = 0;
    bool keep_ = true;
};

// A keyboard source that the test feeds. Settle() waits until the monitor has handled all
// that was fed and waits again.
class FakeKeySource : public KeyEventSource {
public:
    bool Grab() override {
        std::lock_guard guard(lock_);
        ++grabs_;
        grabbed_ = grabWorks_;
        return grabWorks_;
    }
    void Release() override {
        std::lock_guard guard(lock_);
        if (grabbed_) {
            ++releases_;
        }
        grabbed_ = false;
        changed_.notify_all();
    }
    void Wait(SourceBatch& batch, int extraFd) override {
        (void)extraFd;
        std::unique_lock lock(lock_);
        enteredAfter_ = taken_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return has_pending_ || woken_ || fail_; });
        if (std::exchange(fail_, false)) {
            throw std::runtime_error("the keyboard source failed");
        }
        woken_ = false;
        if (has_pending_) {
            batch.events.insert(batch.events.end(), pending_.events.begin(), pending_.events.end());
            batch.removedNodes.insert(batch.removedNodes.end(), pending_.removedNodes.begin(),
                                      pending_.removedNodes.end());
            batch.extraReady = pending_.extraReady;
            pending_.Clear();
            has_pending_ = false;
            ++taken_;
        }
    }
    void Wake() override {
        std::lock_guard guard(lock_);
        woken_ = true;
        changed_.notify_all();
    }
    void WriteToGrabbed(std::span<const InputEvent> events) override {
        std::lock_guard guard(lock_);
        written_.insert(written_.end(), events.begin(), events.end());
    }

    // --- the test's side ---
    void Push(int node, std::span<const InputEvent> events) {
        std::lock_guard guard(lock_);
        for (const InputEvent& e : events) {
            pending_.events.push_back({node, e});
        }
        has_pending_ = true;
        changed_.notify_all();
    }
    // One key going down or up on `node`, with its scan code, as one frame.
    void Key(int node, int code, int value) {
        const InputEvent frame[] = {{EV_MSC, MSC_SCAN, 0x70000 + code},
                                    {EV_KEY, static_cast<std::uint16_t>(code), value},
                                    {EV_SYN, SYN_REPORT, 0}};
        Push(node, frame);
    }
    void Unplug(int node) {
        std::lock_guard guard(lock_);
        pending_.removedNodes.push_back(node);
        has_pending_ = true;
        changed_.notify_all();
    }
    void LightsChanged() {
        std::lock_guard guard(lock_);
        pending_.extraReady = true;
        has_pending_ = true;
        changed_.notify_all();
    }
    void FailNextWait() {
        std::lock_guard guard(lock_);
        fail_ = true;
        changed_.notify_all();
    }
    void SetGrabWorks(bool works) {
        std::lock_guard guard(lock_);
        grabWorks_ = works;
    }
    // Waits (five seconds at most) until the monitor took everything fed and is waiting again.
    bool Settle() {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, std::chrono::seconds(5),
                                 [&] { return !has_pending_ && enteredAfter_ == taken_; });
    }
    bool Grabbed() const {
        std::lock_guard guard(lock_);
        return grabbed_;
    }
    int Grabs() const {
        std::lock_guard guard(lock_);
        return grabs_;
    }
    int Releases() const {
        std::lock_guard guard(lock_);
        return releases_;
    }
    std::vector<InputEvent> Written() const {
        std::lock_guard guard(lock_);
        return written_;
    }

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    SourceBatch pending_;
    bool has_pending_ = false;
    bool woken_ = false;
    bool fail_ = false;
    bool grabbed_ = false;
    bool grabWorks_ = true;
    int grabs_ = 0;
    int releases_ = 0;
    long taken_ = 0;          // batches the monitor took
    long enteredAfter_ = -1;  // taken_ when the monitor last began to wait
    std::vector<InputEvent> written_;
};

}  // namespace inputfakes
