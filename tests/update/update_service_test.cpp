// The update jobs end to end against a web server on the loopback address: packages built and
// signed here, installers that are shell scripts writing a marker file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/hid/virtual_sleeper.h"
#include "support/loopback_http_server.h"
#include "support/temp_folder.h"
#include "update/update_buttons.h"
#include "update/update_fixtures.h"
#include "update/update_service.h"

namespace {

using std::chrono::milliseconds;

// Command numbers as the worker receives them; the test workers act on these and ignore any other
// number.
constexpr int kWriteKeys = 6;
constexpr int kCheckProgramUpdate = 12;
constexpr int kDownloadProgramUpdate = 14;

// Counts the starts and waits for each started process, so none is left behind.
class RecordingStarter : public ProcessStarter {
public:
    // The path is recorded before the real start, so a start that fails still counts. Waiting on
    // the started process means the script has written its marker before the job reports a result,
    // so a test can read the marker right after NextResult.
    bool Start(const CString& path) override {
        started.push_back(path);
        if (!real_.Start(path)) {
            return false;
        }
        int status = 0;
        ::waitpid(real_.LastStarted(), &status, 0);
        return true;
    }
    // Every path passed to Start, in call order, including starts that failed.
    std::vector<CString> started;

private:
    PosixProcessStarter real_;
};

// The main window's side, as the jobs see it: what happened, in order.
class RecordingHost : public UpdateHost {
public:
    explicit RecordingHost(std::string releasedMarker)
        : releasedMarker_(std::move(releasedMarker)) {}

    void ShowProgramUpdate() override { Note("program badge"); }
    void ShowFirmwareUpdate() override { Note("firmware badge"); }
    // Progress is kept apart from events_ so that Events() compares only the ordered
    // notifications, whatever number of progress steps a download posts.
    void PostProgress(int progress) override {
        const std::lock_guard lock(lock_);
        progress_.push_back(progress);
    }
    void ReleaseForInstaller() override {
        // What the installer can see of the release: a file it checks for.
        TouchReleased();
        // The marker file exists before the event is noted, so any installer started after the
        // release sees it.
        Note("release");
    }
    void EndForInstaller() override { Note("end"); }
    void ResumeAfterFailedStart() override { Note("resume"); }
    // Waking every waiter lets NextResult return as soon as a job ends instead of waiting out its
    // five seconds.
    void UpdateFinished(UpdateJob job, UpdateResult result) override {
        const std::lock_guard lock(lock_);
        finished_.push_back({job, result});
        changed_.notify_all();
    }

    // The result of the next job to finish, waiting for it at most five seconds.
    std::optional<UpdateResult> NextResult() {
        std::unique_lock lock(lock_);
        // The predicate compares the count of finished jobs with taken_, which makes it proof
        // against spurious wakeups and hands each result out once, in finishing order. On timeout
        // the caller gets nullopt.
        if (!changed_.wait_for(lock, milliseconds(5000),
                               [this] { return finished_.size() > taken_; })) {
            return std::nullopt;
        }
        return finished_[taken_++].second;
    }
    std::vector<std::string> Events() const {
        const std::lock_guard lock(lock_);
        return events_;
    }
    std::vector<int> Progress() const {
        const std::lock_guard lock(lock_);
        return progress_;
    }

private:
    void Note(const std::string& event) {
        const std::lock_guard lock(lock_);
        events_.push_back(event);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // when ReleaseForInstaller returns.
    void TouchReleased() const { std::ofstream(releasedMarker_) << "released"; }

    std::string releasedMarker_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
    std::vector<int> progress_;
    std::vector<std::pair<UpdateJob, UpdateResult>> finished_;
    // Index of the next result NextResult will hand out; results before it have been taken.
    size_t taken_ = 0;
};

// A stand-in for the main window's worker: one command at a time, a step every 16 ms, with
// commands 12 to 16 handed to the update service the way the worker hands them over.
class MiniWorker {
public:
    // Members start in declaration order and thread_ is declared last, so the queue, lock and flag
    // exist before Loop runs.
    explicit MiniWorker(std::function<void(int)> run)
        : run_(std::move(run)), thread_([this] { Loop(); }) {}
    // stopping_ is checked before the queue, so commands still queued when the worker is destroyed
    // are dropped. The join waits only for a command that is already running.
    ~MiniWorker() {
        {
            const std::lock_guard lock(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void QueueCommand(int command) {
        {
            const std::lock_guard lock(lock_);
            commands_.push_back(command);
        }
        wake_.notify_all();
    }

private:
    // The lock is released while a command runs, so QueueCommand never waits on a running command.
    // Commands still run strictly one after another, so a command that blocks delays every command
    // queued behind it. The tests measure exactly that delay.
    void Loop() {
        std::unique_lock lock(lock_);
        while (!stopping_) {
            if (commands_.empty()) {
                // Waking every 16 ms even without a notification, then continue rechecks stopping_
                // and the queue.
                wake_.wait_for(lock, milliseconds(16));
                continue;
            }
            const int command = commands_.front();
            commands_.pop_front();
            lock.unlock();
            run_(command);
            lock.lock();
        }
    }

    std::function<void(int)> run_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<int> commands_;
    bool stopping_ = false;
    std::thread thread_;
};

class UpdateServiceTest : public testing::Test {
protected:
    // Without a loopback socket every later expectation would fail for reasons unrelated to
    // updates, so the test stops here.
    void SetUp() override {
        ASSERT_TRUE(server_.IsRunning()) << "no loopback socket";
        // Clearing the proxy variables keeps settings from the environment from standing between
        // the service and the loopback server.
        for (const char* name : {"http_proxy", "all_proxy", "ALL_PROXY"}) {
            environment_.Unset(name);
        }
        // The installer scripts read these two paths. The released path is the same file
        // RecordingHost touches on release.
        environment_.Set("BRIMLOW_TEST_MARKER", Marker());
        environment_.Set("BRIMLOW_TEST_RELEASED", sandbox_ / "released");
        std::filesystem::create_directories(sandbox_ / "program/firmware");
        std::filesystem::create_directories(sandbox_ / "data");
        // The public half of key_ sits in the program folder, so packages signed by key_ verify
        // and those signed by another key do not.
        sandbox_.WriteFile("program/update-key.pub", key_.PublicKeyFile());
        config_.programFolder = Utf8ToWide(sandbox_ / "program/");
        config_.userDataFolder = Utf8ToWide(sandbox_ / "data/");
        config_.programAddress = Utf8ToWide(server_.Url("/program/"));
        config_.programVersion = L"1.0.0";
        // Stalls give up after 400 ms rather than the default limits, so the stalling cases end
        // quickly.
        config_.downloadLimits.text.stall = milliseconds(400);
        config_.downloadLimits.signature.stall = milliseconds(400);
        config_.downloadLimits.package.stall = milliseconds(400);
        // A 1 MiB limit on extracted bytes; the 8 MiB zip bomb used below exceeds it.
        config_.zipLimits.maxTotalBytes = 1 << 20;
    }

    // The service is built on first use, so a test can still change config_ beforehand, as
    // SilentServerNeverHoldsUpKeyWrites does with downloadLimits.
    UpdateService& Service() {
        if (!service_) {
            service_ = std::make_unique<UpdateService>(config_, host_, starter_, sleeper_);
        }
        return *service_;
    }

    std::string Marker() const { return sandbox_ / "installer-ran"; }

    // The layout's firmware offer, with its address on the loopback server.
    FirmwareOffer Firmware() const {
        // The file name here is only used by the local updater test; downloads are named from the
        // version by the service.
        return {.version = L"106",
                .file = L"FirmwareUpdateTool-K201",
                .url = Utf8ToWide(server_.Url("/firmware/"))};
    }

    // An installer that writes whether the program had released what it holds.
    static std::string InstallerScript() {
        // The marker reads "released" only if the program released what it holds before the
        // installer ran, and "held" otherwise.
        return "#!/bin/sh\n"
               "if [ -e \"$BRIMLOW_TEST_RELEASED\" ]; then echo released > "
               "\"$BRIMLOW_TEST_MARKER\"; else echo held > \"$BRIMLOW_TEST_MARKER\"; fi\n";
    }

    // Serves a package built from `entries` at `path` (below /program/ or /firmware/), with a
    // signature by `signer` unless told otherwise.
    void ServePackage(const std::string& path, const std::vector<ZipEntrySpec>& entries,
                      const SigningKey* signer = nullptr) {
        // The zip is built in the sandbox and then removed, so it never shows up in the file lists
        // that tests compare.
        const std::string zip = sandbox_ / "built.zip";
        ASSERT_TRUE(WriteZip(zip, entries));
        const std::string bytes = ReadFileBytes(zip).value_or("");
        std::filesystem::remove(zip);
        server_.Serve(path, {.body = bytes});
        // The signature is served at the package path plus ".sig". It is made by key_ unless
        // another signer is given, and a signature by another key does not match the public key
        // file.
        server_.Serve(path + ".sig", {.body = (signer ? *signer : key_).Sign(bytes)});
    }

    void ServeProgram(const std::string& version, const std::vector<ZipEntrySpec>& entries) {
        server_.Serve("/program/version", {.body = version});
        // The package name carries the same version as the version text, as the service expects.
        ServePackage("/program/Keyboard-Software-" + version + ".zip", entries);
    }

    UpdateResult Check() {
        EXPECT_TRUE(Service().QueueCheckProgram());
        // StartFailed stands for a timeout here. No check in these tests expects it, so a missing
        // result fails the comparison.
        return host_.NextResult().value_or(UpdateResult::StartFailed);
    }

    // Queues the program download the way the worker would, with a key write behind it, and
    // checks that the key write is done within a second whatever the server does.
    UpdateResult DownloadBesideAKeyWrite() {
        UpdateService& service = Service();
        std::promise<void> keysWritten;
        // The worker is declared after the promise and is destroyed first; its destructor joins
        // the thread before keysWritten, which the lambda captures by reference, goes away.
        MiniWorker worker([&](int command) {
            if (command == kDownloadProgramUpdate) {
                service.QueueDownloadProgram();
            } else if (command == kWriteKeys) {
                keysWritten.set_value();
            }
        });
        worker.QueueCommand(kDownloadProgramUpdate);
        worker.QueueCommand(kWriteKeys);
        // The key write sits behind the download in the worker's queue. It is done within a second
        // only if QueueDownloadProgram returns without waiting for the transfer.
        EXPECT_EQ(keysWritten.get_future().wait_for(milliseconds(1000)), std::future_status::ready);
        return host_.NextResult().value_or(UpdateResult::StartFailed);
    }

    // Nothing started, nothing released, and nothing left of the download anywhere: the files
    // are those from before, besides the temp folder itself.
    void ExpectNothingRan(std::vector<std::string> filesBefore) {
        // The marker file is absent only if no installer ran at all, whatever it would have
        // written.
        EXPECT_TRUE(starter_->started.empty());
        EXPECT_FALSE(ReadFileBytes(Marker()));
        for (const std::string& event : host_.Events()) {
            EXPECT_NE(event, "release");
            EXPECT_NE(event, "end");
        }
        std::vector<std::string> now = FilesBelow(sandbox_.Path());
        // The service may create data/temp itself, so the folder is left out of both lists and
        // only its contents are compared.
        std::erase(now, "data/temp");
        std::erase(filesBefore, "data/temp");
        EXPECT_EQ(now, filesBefore);
    }

    LoopbackHttpServer server_;
    TempFolder sandbox_;
    ScopedEnvironment environment_;
    SigningKey key_;
    UpdateConfig config_;
    // Members are built in declaration order, so sandbox_ exists before host_ takes a path inside
    // it. service_ is declared last and destroyed first, before the host, starter and sleeper it
    // holds.
    RecordingHost host_{sandbox_ / "released"};
    std::shared_ptr<RecordingStarter> starter_ = std::make_shared<RecordingStarter>();
    std::shared_ptr<VirtualSleeper> sleeper_ = std::make_shared<VirtualSleeper>();
    std::unique_ptr<UpdateService> service_;
};

TEST_F(UpdateServiceTest, ProgramCheckOnlySetsTheBadge) {
    // The check must not fetch this package; the path list below shows only the version text was
    // asked for.
    ServeProgram("1.0.1", {{"Keyboard-Software-1.0.1", InstallerScript(), S_IFREG | 0755}});
    EXPECT_EQ(Check(), UpdateResult::NewerVersion);
    EXPECT_EQ(host_.Events(), std::vector<std::string>{"program badge"});
    // The check fetched only the version text, not the package or its signature.
    EXPECT_EQ(server_.Paths(), std::vector<std::string>{"/program/version"});
    const UpdateSnapshot known = Service().Snapshot();
    EXPECT_EQ(known.latestProgramVersion, L"1.0.1");
    // Once a newer version is known, the button offers to queue the download.
    EXPECT_EQ(ProgramButtonReply(known).action, UpdateButtonReply::Action::QueueDownload);
}

TEST_F(UpdateServiceTest, ProgramCheckIgnoresWhatIsNoNewerVersion) {
    struct Case {
        HttpReply reply;
        UpdateResult expected;
    };
    // "1.0" counts as 1.0.0 because missing parts read as zero. The trailing newline is accepted
    // but the version is older. A version text of more than ten characters, a path, a non-200
    // status (even with a newer body) or a stall after the headers all fail the check.
    const Case cases[] = {
        {{.body = "1.0.0"}, UpdateResult::NoNewerVersion},
        {{.body = "1.0"}, UpdateResult::NoNewerVersion},
        {{.body = "0.9.9\n"}, UpdateResult::NoNewerVersion},
        {{.body = ""}, UpdateResult::CheckFailed},
        {{.body = "1.0.0.0.0.1"}, UpdateResult::CheckFailed},  // 11 characters
        {{.body = "9/../../ev"}, UpdateResult::CheckFailed},
        {{.status = 404, .body = "Not Found"}, UpdateResult::CheckFailed},
        {{.status = 500, .body = "2.0"}, UpdateResult::CheckFailed},
        {{.body = "2.0", .stallAfterHeaders = true}, UpdateResult::CheckFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body);
        server_.Serve("/program/version", c.reply);
        EXPECT_EQ(Check(), c.expected);
        // The button's text stays the same after each failed or older check.
        EXPECT_EQ(ProgramButtonReply(Service().Snapshot()).text, 175);
    }
    // No case raised a badge.
    EXPECT_EQ(host_.Events(), std::vector<std::string>{});
}

TEST_F(UpdateServiceTest, FirmwareCheckReadsTheKeyboardsVersionAsDecimal) {
    const FirmwareOffer firmware = Firmware();
    server_.Serve("/firmware/version", {.body = "105"});
    // The keyboard's 0x0105 reads as 105, equal to the server's 105.
    ASSERT_TRUE(Service().QueueCheckFirmware(firmware, 0x0105));
    EXPECT_EQ(host_.NextResult(), UpdateResult::NoNewerVersion);
    server_.Serve("/firmware/version", {.body = "106\r\n"});
    // With an unknown keyboard version (-1), even 106 counts as nothing newer.
    ASSERT_TRUE(Service().QueueCheckFirmware(firmware, -1));
    EXPECT_EQ(host_.NextResult(), UpdateResult::NoNewerVersion);
    EXPECT_EQ(FirmwareButtonReply(Service().Snapshot()).text, 178);
    ASSERT_TRUE(Service().QueueCheckFirmware(firmware, 0x0105));
    EXPECT_EQ(host_.NextResult(), UpdateResult::NewerVersion);
    EXPECT_EQ(host_.Events(), std::vector<std::string>{"firmware badge"});
    // Only once a newer firmware is known does the button ask for confirmation before downloading.
    const UpdateButtonReply reply = FirmwareButtonReply(Service().Snapshot());
    EXPECT_EQ(reply.action, UpdateButtonReply::Action::Confirm);
    EXPECT_EQ(reply.text, 176);
    EXPECT_EQ(reply.caption, 157);
}

TEST_F(UpdateServiceTest, VerifiedPackageRunsItsInstallerAfterTheReleaseAndAsksToEnd) {
    // The installer entry is stored without execute bits and still starts.
    ServeProgram("1.0.1", {{"Keyboard-Software-1.0.1", InstallerScript(), S_IFREG | 0644},
                           {"payload/brimlow", std::string(25000, 'b')}});
    ASSERT_EQ(Check(), UpdateResult::NewerVersion);
    EXPECT_EQ(DownloadBesideAKeyWrite(), UpdateResult::Started);
    // The release comes before the installer runs, and the marker line below proves the order.
    EXPECT_EQ(host_.Events(), (std::vector<std::string>{"program badge", "release", "end"}));
    EXPECT_EQ(ReadFileBytes(Marker()), "released\n");
    ASSERT_EQ(starter_->started.size(), 1u);
    const std::string installer = WideToUtf8(starter_->started[0]);
    EXPECT_TRUE(installer.starts_with(sandbox_ / "data/temp/update-")) << installer;
    EXPECT_TRUE(installer.ends_with("/package/Keyboard-Software-1.0.1")) << installer;
    // The zip is gone once extracted; the installer keeps its folder.
    const std::string folder = installer.substr(0, installer.rfind("/package/"));
    // The folder holds only the extracted package; the zip itself has been removed.
    EXPECT_EQ(FilesBelow(folder),
              (std::vector<std::string>{"package", "package/Keyboard-Software-1.0.1",
                                        "package/payload", "package/payload/brimlow"}));
    // The download folder is open to the owner alone.
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // The package is fetched before its signature, and each is fetched once.
    EXPECT_EQ(server_.Paths(),
              (std::vector<std::string>{"/program/version", "/program/Keyboard-Software-1.0.1.zip",
                                        "/program/Keyboard-Software-1.0.1.zip.sig"}));
    const std::vector<int> progress = host_.Progress();
    ASSERT_GE(progress.size(), 4u);
    // Progress starts at the values 2, 8 and 10 and ends at 100; the steps in between vary with
    // the transfer.
    EXPECT_EQ(std::vector<int>(progress.begin(), progress.begin() + 3),
              (std::vector<int>{2, 8, 10}));
    EXPECT_EQ(progress.back(), 100);
}

TEST_F(UpdateServiceTest, FirmwareUpdaterComesTheSameWay) {
    const FirmwareOffer firmware = Firmware();
    server_.Serve("/firmware/version", {.body = "106"});
    // The package name follows InstallerName for firmware with the server's version, under the
    // firmware address.
    ServePackage("/firmware/FirmwareUpdateTool-106.zip",
                 {{"FirmwareUpdateTool-106", InstallerScript()}});
    ASSERT_TRUE(Service().QueueCheckFirmware(firmware, 0x0105));
    ASSERT_EQ(host_.NextResult(), UpdateResult::NewerVersion);
    // The check asked for nothing more; the download starts from the button.
    EXPECT_EQ(server_.Paths(), std::vector<std::string>{"/firmware/version"});
    ASSERT_TRUE(Service().QueueDownloadFirmware(firmware));
    EXPECT_EQ(host_.NextResult(), UpdateResult::Started);
    EXPECT_EQ(ReadFileBytes(Marker()), "released\n");
    EXPECT_EQ(host_.Events(), (std::vector<std::string>{"firmware badge", "release", "end"}));
}

TEST_F(UpdateServiceTest, FailedFirmwareCheckLeavesTheButtonNothingToDownload) {
    const FirmwareOffer firmware = Firmware();
    server_.Serve("/firmware/version", {.body = "106"});
    ASSERT_TRUE(Service().QueueCheckFirmware(firmware, 0x0105));
    ASSERT_EQ(host_.NextResult(), UpdateResult::NewerVersion);
    // The second check fails. The button must then have nothing to download, rather than keep the
    // version from the first check.
    server_.Serve("/firmware/version", {.status = 404, .body = "Not Found"});
    ASSERT_TRUE(Service().QueueCheckFirmware(firmware, 0x0105));
    ASSERT_EQ(host_.NextResult(), UpdateResult::CheckFailed);

    EXPECT_EQ(FirmwareButtonReply(Service().Snapshot()).action, UpdateButtonReply::Action::Inform);
    ASSERT_TRUE(Service().QueueDownloadFirmware(firmware));
    // The download refuses at once. The paths show no request beyond the two version texts.
    EXPECT_EQ(host_.NextResult(), UpdateResult::NoKnownUpdate);
    EXPECT_EQ(server_.Paths(),
              (std::vector<std::string>{"/firmware/version", "/firmware/version"}));
    EXPECT_TRUE(starter_->started.empty());
}

TEST_F(UpdateServiceTest, NothingFromABadPackageRuns) {
    const std::string installer = InstallerScript();
    // The process id keeps this path from clashing with other test runs.
    const std::string outside = "/tmp/brimlow-evil-" + std::to_string(::getpid());
    const std::string package = "/program/Keyboard-Software-1.0.1.zip";
    // 8 MiB of zeros compresses small but extracts beyond the 1 MiB limit set in SetUp.
    const std::string bomb(8 << 20, '\0');
    const SigningKey stranger;
    struct Case {
        const char* what;
        std::function<void()> serve;
        UpdateResult expected;
    };
    const Case cases[] = {
        {"wrong signature",
         [&] {
             ServePackage(package, {{"Keyboard-Software-1.0.1", installer}}, &stranger);
         },
         UpdateResult::SignatureRefused},
        {"no signature",
         [&] {
             ServePackage(package, {{"Keyboard-Software-1.0.1", installer}});
             server_.Serve(package + ".sig", {.status = 404, .body = "Not Found"});
         },
         UpdateResult::DownloadFailed},
        {"truncated package",
         [&] {
             ServePackage(package, {{"Keyboard-Software-1.0.1", installer}});
             // The headers announce 4000 bytes, but only a few bytes are sent.
             HttpReply cut{.body = "PK\3\4 partial", .announcedLength = 4000};
             server_.Serve(package, cut);
         },
         UpdateResult::DownloadFailed},
        {"parent folder entry",
         [&] {
             ServePackage(package, {{"Keyboard-Software-1.0.1", installer}, {"../evil", "x"}});
         },
         UpdateResult::ArchiveRefused},
        {"absolute entry",
         [&] {
             ServePackage(package, {{"Keyboard-Software-1.0.1", installer}, {outside, "x"}});
         },
         UpdateResult::ArchiveRefused},
        {"symbolic link entry",
         [&] {
             ServePackage(package, {{"Keyboard-Software-1.0.1", "/bin/sh", S_IFLNK | 0777}});
         },
         UpdateResult::ArchiveRefused},
        {"zip bomb",
         [&] {
             ServePackage(package, {{"Keyboard-Software-1.0.1", installer}, {"zeros", bomb}});
         },
         UpdateResult::ArchiveRefused},
        {"stall after the headers",
         [&] { server_.Serve(package, {.body = "PK", .stallAfterHeaders = true}); },
         UpdateResult::DownloadFailed},
        {"404", [&] { server_.Serve(package, {.status = 404, .body = "Not Found"}); },
         UpdateResult::DownloadFailed},
        {"500", [&] { server_.Serve(package, {.status = 500, .body = "Error"}); },
         UpdateResult::DownloadFailed},
        {"redirect loop",
         [&] {
             // The redirect points at the same path, so following it never ends.
             server_.Serve(package, {.status = 302, .headers = {{"Location", package}}});
         },
         UpdateResult::DownloadFailed},
        {"stale installer and none in the archive",
         [&] {
             // A leftover installer in data/temp from before must not be run when the new archive
             // holds none.
             sandbox_.WriteFile("data/temp/Keyboard-Software-1.0.1", installer);
             ServePackage(package, {{"readme.txt", "no installer here"}});
         },
         UpdateResult::InstallerMissing},
        {"older signed package announced as newer",
         [&] {
             // A signed package whose installer names another version than the one announced is
             // refused, whether that version is older or newer.
             ServePackage(package, {{"Keyboard-Software-0.9.0", installer}});
         },
         UpdateResult::VersionMismatch},
        {"installer of another version than announced",
         [&] {
             ServePackage(package, {{"Keyboard-Software-1.0.2", installer}});
         },
         UpdateResult::VersionMismatch},
    };
    server_.Serve("/program/version", {.body = "1.0.1"});
    // A single check sets the known version to 1.0.1 for every case.
    ASSERT_EQ(Check(), UpdateResult::NewerVersion);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.serve();
        // Listed after serve() runs, so the stale installer written by that case counts as a file
        // from before.
        const std::vector<std::string> before = FilesBelow(sandbox_.Path());
        EXPECT_EQ(DownloadBesideAKeyWrite(), c.expected);
        ExpectNothingRan(before);
        EXPECT_FALSE(std::filesystem::exists(outside));
        EXPECT_FALSE(std::filesystem::exists(sandbox_ / "data/evil"));
    }
}

TEST_F(UpdateServiceTest, InstallerThatDoesNotStartLeavesTheProgramRunning) {
    // The interpreter line names a program that does not exist, so the installer cannot start.
    ServeProgram("1.0.1", {{"Keyboard-Software-1.0.1", "#!/nonexistent/interpreter\n"}});
    ASSERT_EQ(Check(), UpdateResult::NewerVersion);
    ASSERT_TRUE(Service().QueueDownloadProgram());
    EXPECT_EQ(host_.NextResult(), UpdateResult::StartFailed);
    // After a failed start the program resumes instead of ending.
    EXPECT_EQ(host_.Events(), (std::vector<std::string>{"program badge", "release", "resume"}));
    // The sleeper was asked for one wait of 2000 ms.
    EXPECT_EQ(sleeper_->Waits(), std::vector<milliseconds>{milliseconds(2000)});
    // Nothing of the download is kept.
    EXPECT_EQ(FilesBelow(sandbox_ / "data/temp"), std::vector<std::string>{});
}

TEST_F(UpdateServiceTest, LocalFirmwareUpdaterStartsOnlyFromTheFirmwareFolder) {
    sandbox_.WriteFile("program/firmware/FirmwareUpdateTool-K201", InstallerScript());
    // The updater here is executable by its owner; the three names below must still not reach it
    // or any other file.
    std::filesystem::permissions(sandbox_ / "program/firmware/FirmwareUpdateTool-K201",
                                 std::filesystem::perms::owner_all);
    for (const wchar_t* file : {L"", L"missing", L"../update-key.pub"}) {
        ASSERT_TRUE(
            Service().QueueRunLocalFirmwareUpdater({.version = L"106", .file = file, .url = L""}));
        // Each of these names is refused before any release, so no event is noted.
        EXPECT_EQ(host_.NextResult(), UpdateResult::InstallerMissing) << file;
    }
    EXPECT_EQ(host_.Events(), std::vector<std::string>{});
    ASSERT_TRUE(Service().QueueRunLocalFirmwareUpdater(
        {.version = L"106", .file = L"FirmwareUpdateTool-K201", .url = L""}));
    EXPECT_EQ(host_.NextResult(), UpdateResult::Started);
    EXPECT_EQ(ReadFileBytes(Marker()), "released\n");
    EXPECT_EQ(host_.Events(), (std::vector<std::string>{"release", "end"}));
}

TEST_F(UpdateServiceTest, SilentServerNeverHoldsUpKeyWrites) {
    // Limits as the program has them: the server may stay silent for half a minute.
    config_.downloadLimits = DownloadLimits{};
    server_.Serve("/program/version", {.body = "1.0.1", .stallAfterHeaders = true});
    UpdateService& service = Service();
    std::promise<void> keysWritten;
    MiniWorker worker([&](int command) {
        if (command == kCheckProgramUpdate) {
            service.QueueCheckProgram();
        } else if (command == kWriteKeys) {
            keysWritten.set_value();
        }
    });
    worker.QueueCommand(kCheckProgramUpdate);
    // The version request is known to be in flight before the key write is queued behind the
    // check.
    ASSERT_TRUE(server_.WaitForRequest("/program/version", milliseconds(5000)));
    worker.QueueCommand(kWriteKeys);
    // A worker that blocked in QueueCheckProgram until the stall ended would miss this one-second
    // deadline.
    EXPECT_EQ(keysWritten.get_future().wait_for(milliseconds(1000)), std::future_status::ready);
    // A second check while the first still waits is dropped, and ending the service ends the
    // transfer at once.
    EXPECT_FALSE(service.QueueCheckProgram());
    // Stop ends the waiting check with CheckFailed, and afterwards no job can be queued.
    service.Stop();
    EXPECT_EQ(host_.NextResult(), UpdateResult::CheckFailed);
    EXPECT_FALSE(service.QueueDownloadProgram());
}

}  // namespace
