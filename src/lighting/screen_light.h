// The screen light: while switched on, it takes a picture of the screen at most 30 times a
// second and shrinks it to the key grid, one colour per cell. The worker reads the newest
// cells; they change hands without a lock and are never seen half written. The thread exists
// only while the light is switched on; switched off, the capture is paused (a screen shared by
// the user's leave stays granted, its pictures stop) and it is closed with the light.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "lighting/frame_hand_over.h"
#include "lighting/periodic_thread.h"
#include "lighting/screen_cells.h"
#include "os/screen_capture.h"

class ScreenLight {
public:
    // At most 30 samples a second; a screen that cannot be captured is tried once a second.
    static constexpr std::chrono::microseconds kSamplePeriod{33334};
    static constexpr std::chrono::microseconds kRetryPeriod{1000000};

    explicit ScreenLight(std::unique_ptr<ScreenCapture> capture);
    ~ScreenLight();
    ScreenLight(const ScreenLight&) = delete;
    ScreenLight& operator=(const ScreenLight&) = delete;

    // The key grid's size; the next sample uses it.
    void SetGrid(int columns, int rows);
    void SetEnabled(bool on);
    bool IsEnabled() const { return samples_.IsRunning(); }

    // Whether the desktop lets the light see the screen, as the last connection found.
    ScreenAccess Access() const { return capture_->Access(); }
    // Called on the sampling thread when Access changes.
    void SetAccessListener(std::function<void(ScreenAccess)> listener);

    // The newest cells (black before the first sample). For one reading thread only, the
    // worker; the reference stays valid until that thread's next call.
    const ScreenCells& Cells() { return cells_.Latest(); }

    // One sample on the calling thread; only while switched off (tests, benchmarks). False
    // when the screen could not be captured.
    bool SampleOnce();
    std::uint64_t SampleCount() const;
    bool WaitForSamples(std::uint64_t count, std::chrono::milliseconds limit) const;

private:
    void ReportAccess();

    std::unique_ptr<ScreenCapture> capture_;
    bool open_ = false;
    bool failed_ = false;
    PeriodicThread samples_;
    FrameHandOver<ScreenCells> cells_;

    mutable std::mutex lock_;
    mutable std::condition_variable counted_;
    int columns_ = 0;
    int rows_ = 0;
    std::uint64_t sampleCount_ = 0;
    ScreenAccess reportedAccess_ = ScreenAccess::kAllowed;
    std::function<void(ScreenAccess)> accessListener_;
};
