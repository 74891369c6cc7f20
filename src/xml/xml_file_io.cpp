/*
 * Wraps POSIX open and close and the fd_io read and write helpers, turning each failure into its
 * errno value and a short message for a document's results.
 */
#include "xml/xml_file_io.h"

#include <fcntl.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "os/fd_io.h"

namespace {

constexpr size_t kMaxMessageLength = 100;

FileFailure FailureOf(int number) {
    std::array<char, 256> buffer{};
    // The GNU strerror_r, which returns the message (not always in the buffer).
    const std::string text = strerror_r(number, buffer.data(), buffer.size());
    // The message is cut at its first line break and to 100 characters, so it fits one result
    // attribute.
    CString message = Utf8ToWide(text.substr(0, text.find_first_of("\r\n")));
    if (message.size() > kMaxMessageLength) {
        message.resize(kMaxMessageLength);
    }
    return {number, message};
}

}  // namespace

bool ReadWholeFile(const CString& path, size_t maxSize, std::string& bytes, FileFailure& failure) {
    bytes.clear();
    UniqueFd file(open(WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC));
    // Any failed step, close included, reports the errno it left, and bytes is emptied so that no
    // partial content reaches the caller.
    if (!file.IsValid() || !ReadToEnd(file.Get(), bytes, maxSize) || !file.Close()) {
        failure = FailureOf(errno);
        bytes.clear();
        return false;
    }
    return true;
}

bool WritableFile::Create(const CString& path, FileFailure& failure) {
    // O_TRUNC drops earlier content; mode 0666 is narrowed by the process umask.
    file_.Reset(open(WideToUtf8(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file_.IsValid()) {
        failure = FailureOf(errno);
        return false;
    }
    return true;
}

bool WritableFile::Write(std::string_view bytes, FileFailure& failure) {
    if (!WriteAll(file_.Get(), bytes)) {
        failure = FailureOf(errno);
        return false;
    }
    return true;
}

bool WritableFile::Close(FileFailure& failure) {
    if (!file_.Close()) {
        failure = FailureOf(errno);
        return false;
    }
    return true;
}
