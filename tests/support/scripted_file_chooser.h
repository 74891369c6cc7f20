// A file chooser that answers from a script instead of showing a dialog, for tests of what
// the pages do with the answer; it keeps the requests it was given.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "os/file_chooser.h"

class ScriptedFileChooser final : public FileChooser {
public:
    // The answers of the next dialogs, in order; once they are used up, dialogs are cancelled.
    void Add(FileDialogResult answer) {
        const std::lock_guard guard(lock_);
        answers_.push_back(std::move(answer));
    }
    // Dialogs stay open until they are stopped.
    void KeepOpen() {
        const std::lock_guard guard(lock_);
        keepOpen_ = true;
    }
    // Runs on the dialog's thread as each dialog opens.
    void OnOpen(std::function<void()> opened) {
        const std::lock_guard guard(lock_);
        opened_ = std::move(opened);
    }
    std::vector<FileDialogRequest> Requests() const {
        const std::lock_guard guard(lock_);
        return requests_;
    }

    FileDialogResult Choose(const FileDialogRequest& request, std::stop_token stop) override {
        std::function<void()> opened;
        {
            const std::lock_guard guard(lock_);
            requests_.push_back(request);
            opened = opened_;
        }
        if (opened) {
            opened();
        }
        std::unique_lock lock(lock_);
        if (keepOpen_) {
            std::condition_variable_any never;
            never.wait(lock, stop, [] { return false; });
            return {};
        }
        if (answers_.empty()) {
            return {};
        }
        FileDialogResult answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

private:
    mutable std::mutex lock_;
    std::deque<FileDialogResult> answers_;
    std::vector<FileDialogRequest> requests_;
    std::function<void()> opened_;
    bool keepOpen_ = false;
};
