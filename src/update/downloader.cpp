/*
 * Fetches one address with libcurl into a caller-supplied Body. Transfer puts an easy handle into
 * a multi handle and drives it with a poll loop that enforces the stall limit, the total limit and
 * Cancel. The write and header callbacks share a TransferState with that loop, which judges the
 * answer once and hands the bytes on. DownloadBytes gathers the body in memory, DownloadText
 * decodes those bytes, and DownloadFile streams them into a new file while feeding
 * DownloadProgress. The multi handle in use is published in active_ under activeLock_ so that
 * Cancel can wake the poll from another thread.
 */
#include "update/downloader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string_view>

#include "os/unique_fd.h"
#include "update/curl_handles.h"
#include "update/version_text.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 5;
constexpr std::chrono::milliseconds kLongestPoll{1000};

// curl_global_init is not thread-safe, so call_once runs it a single time for every Downloader in
// the process.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Loops because write may store fewer bytes than asked. An interrupted call is retried, and a zero
// or negative result returns false so the loop cannot spin.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

// Where a transfer's body goes. Begin runs once a 2xx answer is in, before its first byte
// (or at the end for an empty body), with the announced length (-1 when none was sent).
struct Downloader::Body {
    // Runs once the transfer's handles exist, before anything is sent.
    std::function<void()> started;
    std::function<bool(std::int64_t)> begin;
    std::function<bool(std::string_view)> data;
};

namespace {

// What the callbacks of one transfer share with its loop.
struct TransferState {
    CURL* easy = nullptr;
    // Zero means no size limit.
    std::uint64_t maxBytes = 0;
    // These point into the caller's Body, which Transfer holds by reference for the whole
    // transfer.
    std::function<bool(std::int64_t)>* begin = nullptr;
    std::function<bool(std::string_view)>* data = nullptr;
    bool begun = false;
    std::uint64_t received = 0;
    Clock::time_point lastActivity;

    bool Begin() {
        // Set before anything is checked so the answer is judged once, whether it passes or not.
        // The end of Transfer reads it to tell an empty body from one already judged.
        begun = true;
        long status = 0;
        // With redirects followed, this is the code of the last answer, so a 3xx that led on is
        // not judged.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299) {
            return false;
        }
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // An announced length over the limit is refused before any byte reaches the body. Length
        // is -1 when none was sent; the received tally in OnWrite catches those bodies.
        if (maxBytes > 0 && length > 0 && static_cast<std::uint64_t>(length) > maxBytes) {
            return false;
        }
        return (*begin)(length);
    }
};

size_t OnHeader(char* /*bytes*/, size_t size, size_t count, void* user) {
    // Header lines count as activity for the stall limit. Returning the full size lets libcurl go
    // on.
    static_cast<TransferState*>(user)->lastActivity = Clock::now();
    return size * count;
}

// Returning anything but the full length makes libcurl abort with a write error. That is how a
// refused answer, an oversize body or a failed body write ends the transfer.
size_t OnWrite(char* bytes, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    const size_t length = size * count;
    state->lastActivity = Clock::now();
    if (!state->begun && !state->Begin()) {
        return 0;
    }
    state->received += length;
    // Example: maxBytes 4096 with chunks of 4000 and then 200 bytes. The tally reaches 4200, so
    // the second chunk is refused before it reaches data.
    if (state->maxBytes > 0 && state->received > state->maxBytes) {
        return 0;
    }
    return (*state->data)(std::string_view(bytes, length)) ? length : 0;
}

}  // namespace

Downloader::Downloader(std::function<void(int)> progress) : progress_(std::move(progress)) {
    InitialiseCurlOnce();
}

void Downloader::Cancel() {
    // The flag is set before the lock so a Transfer that has not yet published its multi handle
    // still sees it at its next check. The wakeup only cuts short the current poll.
    cancelled_ = true;
    const std::lock_guard lock(activeLock_);
    if (active_ != nullptr) {
        curl_multi_wakeup(active_);
    }
}

DownloadResult Downloader::Transfer(const CString& address, const TransferLimits& limits,
                                    Body& body) {
    const CurlEasy easy(curl_easy_init());
    const CurlMulti multi(curl_multi_init());
    // Both handles are made before the cancel check, so NoHandle means only that a handle could
    // not be made.
    if (!easy || !multi) {
        return DownloadResult::NoHandle;
    }
    if (cancelled_) {
        return DownloadResult::Failed;
    }
    curl_slist* list = nullptr;
    for (const char* header : {"Accept: */*", "Pragma: no-cache", "Cache-Control: no-cache"}) {
        curl_slist* longer = curl_slist_append(list, header);
        // No CurlList owns the list yet, so the entries appended so far are freed here.
        if (longer == nullptr) {
            curl_slist_free_all(list);
            return DownloadResult::Failed;
        }
        list = longer;
    }
    const CurlList headers(list);
    // Runs only once handles and headers exist, so progress 2 is never posted for a transfer
    // without a handle.
    if (body.started) {
        body.started();
    }
    // Lives on this frame. Both callbacks get its address, and they run only inside
    // curl_multi_perform below.
    TransferState state;
    state.easy = easy.get();
    state.maxBytes = limits.maxBytes;
    state.begin = &body.begin;
    state.data = &body.data;

    const std::string url = WideToUtf8(address);
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same two schemes as the first address.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    // Keeps libcurl from using signals for its timeouts, as it requires when more than one thread
    // uses it.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    if (limits.maxBytes > 0) {
        // libcurl also refuses a transfer whose announced size is over this.
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(limits.maxBytes));
    }
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &state);

    if (curl_multi_add_handle(multi.get(), handle) != CURLM_OK) {
        return DownloadResult::Failed;
    }
    {
        const std::lock_guard lock(activeLock_);
        // Published only after the handle is added, so any Cancel from here on wakes this poll.
        active_ = multi.get();
    }
    const Clock::time_point start = Clock::now();
    state.lastActivity = start;
    bool abandoned = false;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            abandoned = true;
            break;
        }
        if (running == 0) {
            break;
        }
        const Clock::time_point now = Clock::now();
        // The stall clock restarts with each header line or body chunk. Example: stall 30000 ms
        // and last activity 29500 ms ago leave 500 ms.
        const auto stallLeft = limits.stall - (now - state.lastActivity);
        const auto totalLeft =
            limits.total.count() > 0 ? limits.total - (now - start) : kLongestPoll;
        if (cancelled_ || stallLeft <= Clock::duration::zero() ||
            totalLeft <= Clock::duration::zero()) {
            abandoned = true;
            break;
        }
        // Rounding up keeps a fraction of a millisecond from becoming a zero wait that spins.
        // kLongestPoll caps each wait at one second, so cancelled_ is read again at least that
        // often. Example: 500 ms of stall left and no total limit wait min(500, 1000, 1000) = 500
        // ms.
        const auto wait =
            std::min({std::chrono::ceil<std::chrono::milliseconds>(stallLeft),
                      std::chrono::ceil<std::chrono::milliseconds>(totalLeft), kLongestPoll});
        curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }
    {
        const std::lock_guard lock(activeLock_);
        // Cleared while the multi handle still exists, so Cancel can only wake a live handle.
        active_ = nullptr;
    }
    CURLcode code = CURLE_OK;
    int queued = 0;
    // Drains every queued message. Without a DONE message, code stays CURLE_OK and only abandoned
    // decides.
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE) {
            code = message->data.result;
        }
    }
    curl_multi_remove_handle(multi.get(), handle);
    if (abandoned || code != CURLE_OK) {
        return DownloadResult::Failed;
    }
    // An empty body never reached the write callback: its answer is judged now.
    if (!state.begun && !state.Begin()) {
        return DownloadResult::Failed;
    }
    return DownloadResult::Done;
}

DownloadResult Downloader::DownloadBytes(const CString& address, std::string& bytes,
                                         const TransferLimits& limits) {
    // Cleared first and filled only on Done, so any failure leaves bytes empty.
    bytes.clear();
    std::string received;
    // begin accepts every answer that TransferState lets through; the 2xx and size checks are all
    // made there.
    Body body{.started = {},
              .begin = [](std::int64_t) { return true; },
              .data =
                  [&received](std::string_view piece) {
                      received.append(piece);
                      return true;
                  }};
    const DownloadResult result = Transfer(address, limits, body);
    if (result == DownloadResult::Done) {
        bytes = std::move(received);
    }
    return result;
}

DownloadResult Downloader::DownloadText(const CString& address, CString& text,
                                        const TransferLimits& limits) {
    text.clear();
    std::string bytes;
    const DownloadResult result = DownloadBytes(address, bytes, limits);
    if (result == DownloadResult::Done) {
        text = DecodeVersionText(bytes);
    }
    return result;
}

DownloadResult Downloader::DownloadFile(const CString& address, const CString& path,
                                        const TransferLimits& limits) {
    const std::string file = WideToUtf8(path);
    // Post drops a value equal to the last one sent, so this 0 reaches the sink only after an
    // earlier download left a different value.
    progress_.Post(0);
    UniqueFd fd;
    bool created = false;
    Body body{.started = [this] { progress_.Post(2); },
              .begin =
                  [&](std::int64_t length) {
                      // Runs once, after a 2xx answer. The old file is removed first. O_CREAT with
                      // O_EXCL and O_NOFOLLOW then fails if anything, a symbolic link included, is
                      // at the path again, so the body goes only into a file this call made,
                      // readable by its owner alone.
                      progress_.Post(8);
                      ::unlink(file.c_str());
                      fd.Reset(::open(file.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
                      // Tells the failure path whether the file at the path belongs to this call
                      // and may be removed.
                      created = fd.IsValid();
                      if (created) {
                          // An unannounced length arrives as -1. Clamped to 0, it makes StartBody
                          // count no blocks, so only 10 and the final 100 are posted.
                          progress_.StartBody(std::max<std::int64_t>(length, 0));
                      }
                      return created;
                  },
              .data =
                  [&](std::string_view piece) {
                      // A write that fails would leave a damaged file behind a success.
                      if (!WriteAll(fd.Get(), piece)) {
                          return false;
                      }
                      progress_.AddBytes(piece.size());
                      return true;
                  }};
    const DownloadResult result = Transfer(address, limits, body);
    // The file is closed before it is removed or reported done.
    fd.Reset();
    if (result != DownloadResult::Done) {
        if (created) {
            ::unlink(file.c_str());
        }
        return result;
    }
    // The short last block is counted and 100 is posted only on success.
    progress_.EndBody();
    progress_.Post(100);
    return result;
}
