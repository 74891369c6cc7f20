/*
 * Turns a download's byte counts into progress values: StartBody fixes the number of whole blocks,
 * AddBytes and EndBody count blocks, and Post forwards a value only when it changes. Example:
 * length 30720 gives 3 blocks, posting 40, 70 and 100.
 */
#include "update/download_progress.h"

void DownloadProgress::Post(int value) {
    if (value == last_) {
        return;
    }
    last_ = value;
    if (sink_) {
        sink_(value);
    }
}

void DownloadProgress::StartBody(std::int64_t length) {
    expectedBlocks_ = length > 0 ? length / static_cast<std::int64_t>(kBlockSize) : 0;
    blocksRead_ = 0;
    pending_ = 0;
    Post(10);
}

void DownloadProgress::AddBytes(std::size_t bytes) {
    pending_ += bytes;
    while (pending_ >= kBlockSize) {
        pending_ -= kBlockSize;
        BlockRead();
    }
}

void DownloadProgress::EndBody() {
    if (pending_ > 0) {
        pending_ = 0;
        BlockRead();
    }
}

void DownloadProgress::BlockRead() {
    ++blocksRead_;
    if (expectedBlocks_ > 0) {
        Post(static_cast<int>(10 + (90 * blocksRead_) / expectedBlocks_));
    }
}
