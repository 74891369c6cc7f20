/*
 * Drives screen sampling from a PeriodicThread: each step opens the capture if needed, takes a
 * picture, shrinks it into the back cell buffer and publishes it. failed_ switches the period to
 * the one-second retry; the sample count and a condition variable let callers wait for new
 * samples.
 */
#include "lighting/screen_light.h"

#include <utility>

#include "lighting/screen_sampling.h"

ScreenLight::ScreenLight(std::unique_ptr<ScreenCapture> capture) : capture_(std::move(capture)) {}

ScreenLight::~ScreenLight() {
    SetEnabled(false);
    capture_->Close();
}

void ScreenLight::SetAccessListener(std::function<void(ScreenAccess)> listener) {
    std::lock_guard guard(lock_);
    accessListener_ = std::move(listener);
}

void ScreenLight::SetGrid(int columns, int rows) {
    std::lock_guard guard(lock_);
    columns_ = columns;
    rows_ = rows;
}

void ScreenLight::SetEnabled(bool on) {
    if (on) {
        // The period lambda runs on the sampling thread right after each step, so it reads failed_
        // as that step left it.
        samples_.Start([this] { return failed_ ? kRetryPeriod : kSamplePeriod; },
                       [this] { SampleOnce(); });
        return;
    }
    // A question to the user that is still open must not hold the caller.
    capture_->Interrupt();
    samples_.Stop();
    capture_->Pause();
    open_ = false;
    failed_ = false;
}

bool ScreenLight::SampleOnce() {
    if (!open_) {
        open_ = capture_->Open();
        ReportAccess();
    }
    ScreenImage image;
    if (!open_ || !capture_->Capture(image)) {
        // Connect again on the next try: the screen may have gone and come back.
        if (open_) {
            capture_->Close();
            open_ = false;
        }
        failed_ = true;
        return false;
    }
    failed_ = false;
    int columns = 0;
    int rows = 0;
    {
        // The grid is copied under the lock, so a SetGrid from another thread never gives a column
        // count and row count from different calls.
        std::lock_guard guard(lock_);
        columns = columns_;
        rows = rows_;
    }
    SampleScreenGrid(image, columns, rows, cells_.Back());
    cells_.Publish();
    {
        std::lock_guard guard(lock_);
        ++sampleCount_;
    }
    counted_.notify_all();
    return true;
}

std::uint64_t ScreenLight::SampleCount() const {
    std::lock_guard guard(lock_);
    return sampleCount_;
}

bool ScreenLight::WaitForSamples(std::uint64_t count, std::chrono::milliseconds limit) const {
    std::unique_lock guard(lock_);
    return counted_.wait_for(guard, limit, [&] { return sampleCount_ >= count; });
}

void ScreenLight::ReportAccess() {
    const ScreenAccess access = capture_->Access();
    std::function<void(ScreenAccess)> listener;
    {
        std::lock_guard guard(lock_);
        // The listener is called outside the lock and only when access changes.
        if (access == reportedAccess_) {
            return;
        }
        reportedAccess_ = access;
        listener = accessListener_;
    }
    if (listener) {
        listener(access);
    }
}
