// The progress values of a file download: 0 before anything happens, 2 once a transfer handle
// exists, 8 once the server has answered, 10 when the length is known, then 10 + 90·k/n after
// the k-th block of 10240 bytes (n = length / 10240; nothing without a length, and more than
// 100 when the server sends more than it announced), and 100 at the end. A value is reported
// only when it differs from the last one reported, also from one download to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class DownloadProgress {
public:
    static constexpr std::size_t kBlockSize = 10240;

    explicit DownloadProgress(std::function<void(int)> sink) : sink_(std::move(sink)) {}

    void Post(int value);
    // The body starts; `length` is the announced length, 0 when none was sent.
    void StartBody(std::int64_t length);
    void AddBytes(std::size_t bytes);
    // Counts a last block shorter than kBlockSize.
    void EndBody();

private:
    void BlockRead();

    std::function<void(int)> sink_;
    int last_ = 0;
    std::int64_t expectedBlocks_ = 0;
    std::int64_t blocksRead_ = 0;
    std::size_t pending_ = 0;
};
