#include "update/update_service.h"

#include <algorithm>

#include "device/hid/real_sleeper.h"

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

bool UpdateService::QueueCheckFirmware(const CString& firmwareAddress, int keyboardVersion) {
    return Queue(UpdateJob::CheckFirmware, [firmwareAddress, keyboardVersion](UpdateContext& c) {
        return CheckFirmwareUpdate(c, firmwareAddress, keyboardVersion);
    });
}

bool UpdateService::QueueDownloadProgram() {
    return Queue(UpdateJob::DownloadProgram, InstallProgramUpdate);
}

bool UpdateService::QueueDownloadFirmware(const CString& firmwareAddress) {
    return Queue(UpdateJob::DownloadFirmware, [firmwareAddress](UpdateContext& c) {
        return InstallFirmwareUpdater(c, firmwareAddress);
    });
}

bool UpdateService::QueueRunLocalFirmwareUpdater(const CString& firmwareFile) {
    return Queue(UpdateJob::RunLocal, [firmwareFile](UpdateContext& c) {
        return RunLocalFirmwareUpdater(c, firmwareFile);
    });
}

void UpdateService::Run() {
    UpdateContext context{config_, downloader_, *starter_, *sleeper_, host_, state_};
    for (;;) {
        Job job;
        {
            std::unique_lock lock(lock_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            running_ = job.kind;
        }
        const UpdateResult result = job.run(context);
        {
            const std::lock_guard lock(lock_);
            running_.reset();
        }
        host_.UpdateFinished(job.kind, result);
    }
}
