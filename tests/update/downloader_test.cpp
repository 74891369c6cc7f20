/*
 * Checks Downloader against a LoopbackHttpServer: the request headers it sends, which answers
 * count as success, progress values for sized and unsized files, that a failed file download
 * leaves no file, proxy choice from the environment, and Cancel. Each test gets a new server, a
 * temporary folder and an environment with proxy variables unset, and the downloader's progress
 * callback appends to progress_. kLimits keeps the stall limit at 400 ms so the failing cases end
 * quickly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_http_server.h"
#include "support/temp_folder.h"
#include "update/downloader.h"

namespace {

using std::chrono::milliseconds;

// Short limits, so that the stalling cases end quickly.
constexpr TransferLimits kLimits{.connect = milliseconds(2000),
                                 .stall = milliseconds(400),
                                 .total = milliseconds(0),
                                 .maxBytes = 1 << 20};

class DownloaderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.IsRunning()) << "no loopback socket";
        // The loopback server is never reached through a proxy the machine may name.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                 "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
            environment_.Unset(name);
        }
    }

    CString Url(const std::string& path) const { return Utf8ToWide(server_.Url(path)); }

    LoopbackHttpServer server_;
    TempFolder sandbox_;
    ScopedEnvironment environment_;
    std::vector<int> progress_;
    // Declared last, so it is destroyed before the server and folder it uses.
    Downloader downloader_{[this](int value) { progress_.push_back(value); }};
};

TEST_F(DownloaderTest, TextComesWithTheProgramsUserAgentAndNoCaching) {
    server_.Serve("/version", {.body = "1.0.4"});
    CString text;
    EXPECT_EQ(downloader_.DownloadText(Url("/version"), text, kLimits), DownloadResult::Done);
    EXPECT_EQ(text, L"1.0.4");
    const std::vector<HttpRequest> requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].headers.at("user-agent"), "IIC2.0/PC 5.5.0000");
    EXPECT_EQ(requests[0].headers.at("accept"), "*/*");
    EXPECT_EQ(requests[0].headers.at("pragma"), "no-cache");
}

TEST_F(DownloaderTest, OnlyASuccessfulAnswerCounts) {
    server_.Serve("/error", {.status = 500, .body = "Oops"});
    server_.Serve("/loop", {.status = 302, .headers = {{"Location", "/loop"}}});
    server_.Serve("/moved", {.status = 301, .headers = {{"Location", "/version"}}});
    server_.Serve("/version", {.body = "1.0.4"});
    server_.Serve("/stall", {.body = "1.0.4", .stallAfterHeaders = true});
    server_.Serve("/short", {.body = "1.0.4", .announcedLength = 500});
    server_.Serve("/large", {.body = std::string(5000, '1')});
    struct Case {
        const char* path;
        DownloadResult expected;
        const wchar_t* text;
    };
    for (const Case& c :
         {Case{"/missing", DownloadResult::Failed, L""},
          Case{"/error", DownloadResult::Failed, L""}, Case{"/loop", DownloadResult::Failed, L""},
          Case{"/moved", DownloadResult::Done, L"1.0.4"},
          Case{"/stall", DownloadResult::Failed, L""}, Case{"/short", DownloadResult::Failed, L""},
          Case{"/large", DownloadResult::Failed, L""}}) {
        // Starting from "previous" shows that a failure empties the text rather than leaving it.
        CString text = L"previous";
        TransferLimits limits = kLimits;
        // With a 4096-byte cap /large (5000 bytes) is too big; /short announces 500 bytes but
        // sends 5, /stall sends no body within 400 ms, and /loop redirects to itself.
        limits.maxBytes = 4096;
        EXPECT_EQ(downloader_.DownloadText(Url(c.path), text, limits), c.expected) << c.path;
        EXPECT_EQ(text, c.text) << c.path;
    }
    // Nothing answers on a closed port, and only web addresses are fetched.
    CString text;
    EXPECT_EQ(downloader_.DownloadText(L"http://127.0.0.1:1/version", text, kLimits),
              DownloadResult::Failed);
    EXPECT_EQ(downloader_.DownloadText(L"file:///etc/passwd", text, kLimits),
              DownloadResult::Failed);
}

// The body is 102500 bytes; the expected list includes 109 before the final 100, so it pins the
// exact reporting steps.
TEST_F(DownloaderTest, FileProgressFollowsTheAnnouncedLengthInBlocks) {
    // 10 blocks of 10240 bytes and 100 bytes more: an eleventh read passes 100.
    server_.Serve("/package.zip", {.body = std::string(10 * 10240 + 100, 'p')});
    server_.Serve("/unsized.zip", {.body = std::string(30000, 'u'), .sendLength = false});
    const std::string path = sandbox_ / "package.zip";
    ASSERT_EQ(downloader_.DownloadFile(Url("/package.zip"), Utf8ToWide(path), kLimits),
              DownloadResult::Done);
    EXPECT_EQ(ReadFileBytes(path)->size(), 10u * 10240 + 100);
    // 0 is the value a new downloader starts from, so the first download does not repeat it.
    EXPECT_EQ(progress_,
              (std::vector<int>{2, 8, 10, 19, 28, 37, 46, 55, 64, 73, 82, 91, 100, 109, 100}));

    // Cleared so the second list holds only the unsized download, which unlike the first begins
    // with 0.
    progress_.clear();
    ASSERT_EQ(downloader_.DownloadFile(Url("/unsized.zip"), Utf8ToWide(path), kLimits),
              DownloadResult::Done);
    EXPECT_EQ(ReadFileBytes(path)->size(), 30000u);
    EXPECT_EQ(progress_, (std::vector<int>{0, 2, 8, 10, 100}));
}

TEST_F(DownloaderTest, FailedFileDownloadLeavesNoFile) {
    server_.Serve("/truncated.zip", {.body = std::string(20000, 't'), .announcedLength = 40000});
    server_.Serve("/stall.zip", {.body = "zip", .stallAfterHeaders = true});
    server_.Serve("/huge.zip", {.body = std::string(100, 'h'), .announcedLength = 2 << 20});
    server_.Serve("/growing.zip", {.body = std::string((1 << 20) + 1, 'g'), .sendLength = false});
    server_.Serve("/error.zip", {.status = 500, .body = "Oops"});
    const std::string path = sandbox_ / "package.zip";
    // Failures: 20000 of 40000 announced bytes; a stall past 400 ms; 2 MiB announced against the 1
    // MiB cap; 1 MiB plus one byte with no length; a 500; and a 404.
    for (const char* address :
         {"/truncated.zip", "/stall.zip", "/huge.zip", "/growing.zip", "/error.zip", "/none"}) {
        EXPECT_EQ(downloader_.DownloadFile(Url(address), Utf8ToWide(path), kLimits),
                  DownloadResult::Failed)
            << address;
        // The same path is used every time, so each case also shows nothing is left there.
        EXPECT_FALSE(ReadFileBytes(path)) << address;
    }
}

TEST_F(DownloaderTest, ProxiesComeFromTheEnvironment) {
    LoopbackHttpServer proxy;
    proxy.Serve("/version", {.body = "2.0"});
    // proxy.Url("") gives the proxy's bare address for http_proxy.
    environment_.Set("http_proxy", proxy.Url(""));
    CString text;
    // The .invalid domain never resolves, so success can only come through the proxy, which
    // records the full address as its target.
    EXPECT_EQ(downloader_.DownloadText(L"http://updates.invalid/version", text, kLimits),
              DownloadResult::Done);
    EXPECT_EQ(text, L"2.0");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(proxy.Requests()[0].target, "http://updates.invalid/version");

    // The proxy would answer /version too, with 2.0, so getting 1.0 proves the request went
    // straight to server_.
    environment_.Set("no_proxy", "127.0.0.1");
    server_.Serve("/version", {.body = "1.0"});
    EXPECT_EQ(downloader_.DownloadText(Url("/version"), text, kLimits), DownloadResult::Done);
    EXPECT_EQ(text, L"1.0");
}

TEST_F(DownloaderTest, CancelEndsAStalledTransferAtOnce) {
    server_.Serve("/stall", {.body = "1.0", .stallAfterHeaders = true});
    TransferLimits patient = kLimits;
    // A one-minute stall limit means only Cancel can end the transfer within the five-second wait
    // below.
    patient.stall = milliseconds(60'000);
    auto transfer = std::async(std::launch::async, [&] {
        CString text;
        return downloader_.DownloadText(Url("/stall"), text, patient);
    });
    // Cancel is called only once the server has the request, so it hits a transfer in progress.
    ASSERT_TRUE(server_.WaitForRequest("/stall", milliseconds(5000)));
    downloader_.Cancel();
    ASSERT_EQ(transfer.wait_for(milliseconds(5000)), std::future_status::ready);
    EXPECT_EQ(transfer.get(), DownloadResult::Failed);
    // And every later transfer fails without asking the server.
    CString text;
    // The count staying at 1 shows the later call never reached the server.
    EXPECT_EQ(downloader_.DownloadText(Url("/stall"), text, kLimits), DownloadResult::Failed);
    EXPECT_EQ(server_.Requests().size(), 1u);
}

}  // namespace
