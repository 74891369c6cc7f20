// HTTP downloads of the update paths, on libcurl: the system's CA store for HTTPS, proxies from
// the environment (http_proxy, https_proxy, no_proxy), HTTP and HTTPS only, at most five
// redirects. Only a 2xx answer counts. Every transfer has a connect limit, a stall limit (no
// byte for so long ends it), a size limit and, where given, a total time limit, and Cancel ends
// it at once from any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include <curl/curl.h>

#include "lumoui/base/cstring.h"
#include "update/download_progress.h"

// As the update steps read it: 0 only when no transfer handle could be made.
enum class DownloadResult { Failed = -1, NoHandle = 0, Done = 1 };

struct TransferLimits {
    std::chrono::milliseconds connect{15'000};
    std::chrono::milliseconds stall{30'000};
    // Zero: no limit on the whole transfer.
    std::chrono::milliseconds total{0};
    std::uint64_t maxBytes = 0;
};

struct DownloadLimits {
    // Version texts: anything longer than a few characters is no version anyway.
    TransferLimits text{.total = std::chrono::milliseconds(60'000), .maxBytes = 4096};
    // A detached signature is 64 bytes.
    TransferLimits signature{.total = std::chrono::milliseconds(60'000), .maxBytes = 4096};
    TransferLimits package{.maxBytes = 512ull << 20};
};

class Downloader {
public:
    static constexpr const char* kUserAgent = "IIC2.0/PC 5.5.0000";

    // `progress` receives the file downloads' progress values, on the downloading thread.
    explicit Downloader(std::function<void(int)> progress = {});
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // The reply body as a version text (UTF-8 up to the first zero byte); empty on failure.
    DownloadResult DownloadText(const CString& address, CString& text,
                                const TransferLimits& limits);
    // The reply body as bytes; empty on failure.
    DownloadResult DownloadBytes(const CString& address, std::string& bytes,
                                 const TransferLimits& limits);
    // Writes the body to `path`, reporting progress. A file already there is replaced once the
    // server has answered; a download that fails after that leaves no file at `path`.
    DownloadResult DownloadFile(const CString& address, const CString& path,
                                const TransferLimits& limits);

    // Ends the transfer in progress and fails every later one. Safe from any thread.
    void Cancel();

private:
    struct Body;
    DownloadResult Transfer(const CString& address, const TransferLimits& limits, Body& body);

    DownloadProgress progress_;
    std::atomic<bool> cancelled_{false};
    std::mutex activeLock_;
    CURLM* active_ = nullptr;  // the transfer in progress
};
