/*
 * Runs queued update jobs one at a time on a thread owned by the service. Queue appends a kind and
 * a callable under lock_ and wakes the thread. Run takes the front job, marks it in running_,
 * calls it with an UpdateContext built from the service's own members, then reports the result to
 * the host. lock_ guards jobs_, running_ and stopping_, and all host callbacks from jobs run on
 * the update thread.
 */
#include "update/update_service.h"

#include <algorithm>

#include "device/hid/real_sleeper.h"

// thread_ is declared last, so it is built last and Run only starts once every other member
// exists. A null starter or sleeper falls back to the real implementations.
UpdateService::UpdateService(UpdateConfig config, UpdateHost& host,
                             std::shared_ptr<ProcessStarter> starter,
                             std::shared_ptr<Sleeper> sleeper)
    : config_(std::move(config)),
      host_(host),
      starter_(starter ? std::move(starter) : std::make_shared<PosixProcessStarter>()),
      sleeper_(sleeper ? std::move(sleeper) : RealSleeper::Shared()),
      downloader_([&host](int progress) { host.PostProgress(progress); }),
      thread_([this] { Run(); }) {}

UpdateService::~UpdateService() {
    Stop();
}

// stopping_ is set under the lock before the notify, so Run's wait predicate sees it and returns.
// Cancel ends a transfer already under way, so a running job comes back soon. The join is skipped
// on the update thread itself, because a thread cannot join itself.
void UpdateService::Stop() {
    {
        const std::lock_guard lock(lock_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    downloader_.Cancel();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

bool UpdateService::Queue(UpdateJob kind, std::function<UpdateResult(UpdateContext&)> run) {
    {
        const std::lock_guard lock(lock_);
        const bool waiting = std::any_of(jobs_.begin(), jobs_.end(),
                                         [kind](const Job& job) { return job.kind == kind; });
        // A kind that is already waiting or is currently running is refused. A repeated command
        // therefore gives false until the first one has finished.
        if (stopping_ || waiting || running_ == kind) {
            return false;
        }
        jobs_.push_back({kind, std::move(run)});
    }
    wake_.notify_one();
    return true;
}

bool UpdateService::QueueCheckProgram() {
    return Queue(UpdateJob::CheckProgram, CheckProgramUpdate);
}

bool UpdateService::QueueCheckFirmware(const FirmwareOffer& firmware, int keyboardVersion) {
    return Queue(UpdateJob::CheckFirmware,
                 [address = firmware.url, keyboardVersion](UpdateContext& c) {
                     return CheckFirmwareUpdate(c, address, keyboardVersion);
                 });
}

bool UpdateService::QueueDownloadProgram() {
    return Queue(UpdateJob::DownloadProgram, InstallProgramUpdate);
}

bool UpdateService::QueueDownloadFirmware(const FirmwareOffer& firmware) {
    return Queue(UpdateJob::DownloadFirmware, [address = firmware.url](UpdateContext& c) {
        return InstallFirmwareUpdater(c, address);
    });
}

bool UpdateService::QueueRunLocalFirmwareUpdater(const FirmwareOffer& firmware) {
    return Queue(UpdateJob::RunLocal, [file = firmware.file](UpdateContext& c) {
        return RunLocalFirmwareUpdater(c, file);
    });
}

void UpdateService::Run() {
    UpdateContext context{config_, downloader_, *starter_, *sleeper_, host_, state_};
    for (;;) {
        Job job;
        {
            std::unique_lock lock(lock_);
            // Stopping takes precedence over waiting jobs: once stopping_ is set, the loop returns
            // even if jobs remain.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            running_ = job.kind;
        }
        // The job runs outside the lock, so Queue and Stop are not held up by a slow download.
        const UpdateResult result = job.run(context);
        {
            const std::lock_guard lock(lock_);
            running_.reset();
        }
        host_.UpdateFinished(job.kind, result);
    }
}
