// Hands finished pictures from one writing thread to one reading thread without a lock and
// without torn pictures: three slots, one being written, one being read and one holding the
// newest finished picture, swapped through an atomic index.
#pragma once

#include <array>
#include <atomic>

template <typename Frame>
class FrameHandOver {
public:
    // Writer: the slot to fill; it belongs to the writer until Publish.
    Frame& Back() { return slots_[back_]; }
    // Writer: makes the back slot the newest finished picture and takes another to fill.
    void Publish() { back_ = ready_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kIndex; }

    // Reader: the newest finished picture (all zero before the first). The reference stays
    // valid and unchanged until the reader's next call.
    const Frame& Latest() {
        if ((ready_.load(std::memory_order_acquire) & kFresh) != 0) {
            front_ = ready_.exchange(front_, std::memory_order_acq_rel) & kIndex;
        }
        return slots_[front_];
    }

private:
    static constexpr int kIndex = 3;
    static constexpr int kFresh = 4;

    std::array<Frame, 3> slots_{};
    int back_ = 0;
    int front_ = 1;
    std::atomic<int> ready_{2};
};
