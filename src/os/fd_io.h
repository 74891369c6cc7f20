// Whole reads and writes on a file descriptor: interrupted calls are retried and short writes
// continued, so callers see only real failures.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

// Reads until the end of the file and appends what it read to `bytes`. False on a read error
// (errno tells which), or with errno EFBIG once more than `maxSize` bytes would be appended;
// `bytes` then holds what was read before.
bool ReadToEnd(int fd, std::string& bytes,
               std::size_t maxSize = std::numeric_limits<std::size_t>::max());

// Writes every byte of `bytes`. False on a write error (errno tells which); part of the bytes
// may then have been written.
bool WriteAll(int fd, std::string_view bytes);
