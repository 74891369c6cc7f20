// The update jobs behind worker commands 12 to 16, run one at a time on a thread of their own
// so that a slow or silent update server never holds up the worker and its keyboard commands.
//
// How the worker calls it: each Queue… call only appends a job and returns at once, so the
// worker runs commands 12 to 16 like any other command and goes on with the next. Command 13
// reads the keyboard's firmware version on the worker (a device transfer) and hands it over;
// the firmware offer (address and updater file) is the key model's at the time the command
// runs. Jobs run in the order queued; a job of a kind already waiting or running is dropped
// (false).
//
// Everything a job reports goes through the UpdateHost, on the update thread. Stop (also run
// by the destructor) drops waiting jobs, ends a transfer in progress at once and waits for the
// thread; it must not be called from a host callback.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "keys/layout_settings.h"
#include "update/update_steps.h"

class UpdateService {
public:
    // The real process start (posix_spawn) and real sleeps unless given.
    UpdateService(UpdateConfig config, UpdateHost& host,
                  std::shared_ptr<ProcessStarter> starter = nullptr,
                  std::shared_ptr<Sleeper> sleeper = nullptr);
    ~UpdateService();
    UpdateService(const UpdateService&) = delete;
    UpdateService& operator=(const UpdateService&) = delete;

    // CMD_CHECK_PROGRAM_UPDATE (12).
    bool QueueCheckProgram();
    // CMD_CHECK_FIRMWARE_UPDATE (13): `keyboardVersion` as ReadFirmwareVersion gave it, -1
    // when it could not be read.
    bool QueueCheckFirmware(const FirmwareOffer& firmware, int keyboardVersion);
    // CMD_DOWNLOAD_PROGRAM_UPDATE (14).
    bool QueueDownloadProgram();
    // CMD_DOWNLOAD_FIRMWARE_UPDATE (15).
    bool QueueDownloadFirmware(const FirmwareOffer& firmware);
    // CMD_RUN_FIRMWARE_UPDATER (16).
    bool QueueRunLocalFirmwareUpdater(const FirmwareOffer& firmware);

    // What the checks have learnt, for the update buttons.
    UpdateSnapshot Snapshot() const { return state_.Get(); }

    void Stop();

private:
    struct Job {
        UpdateJob kind = UpdateJob::CheckProgram;
        std::function<UpdateResult(UpdateContext&)> run;
    };

    bool Queue(UpdateJob kind, std::function<UpdateResult(UpdateContext&)> run);
    void Run();

    const UpdateConfig config_;
    UpdateHost& host_;
    std::shared_ptr<ProcessStarter> starter_;
    std::shared_ptr<Sleeper> sleeper_;
    UpdateState state_;
    Downloader downloader_;

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::optional<UpdateJob> running_;
    bool stopping_ = false;
    std::thread thread_;
};
