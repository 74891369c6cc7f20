#include "os/file_dialog.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "lumoui/win/win_api.h"
#include "os/desktop_file_chooser.h"

namespace {

struct ProgramChooser {
    std::mutex lock;
    std::unique_ptr<FileChooser> chooser;
};

ProgramChooser& Chooser() {
    static ProgramChooser chooser;
    return chooser;
}

}  // namespace

FileChooser& ProgramFileChooser() {
    ProgramChooser& program = Chooser();
    const std::lock_guard guard(program.lock);
    if (!program.chooser) {
        program.chooser = std::make_unique<DesktopFileChooser>();
    }
    return *program.chooser;
}

void SetProgramFileChooser(std::unique_ptr<FileChooser> chooser) {
    ProgramChooser& program = Chooser();
    const std::lock_guard guard(program.lock);
    program.chooser = std::move(chooser);
}

FileDialogResult ShowFileDialog(HWND owner, FileDialogRequest request) {
    if (owner != nullptr && request.parentWindow.empty()) {
        request.parentWindow = LumoUI::GetWindowBackend().ParentWindowIdentifier(owner);
    }
    FileChooser& chooser = ProgramFileChooser();
    const DWORD thread = GetCurrentThreadId();
    const bool ownerWasDisabled = owner != nullptr && EnableWindow(owner, FALSE) != FALSE;

    FileDialogResult result;
    std::atomic<bool> closed{false};
    bool quit = false;
    int exitCode = 0;
    {
        // The dialog waits on a thread of its own, so that this thread's windows still paint
        // and its timers still run.
        std::jthread dialog([&](std::stop_token stop) {
            result = chooser.Choose(request, stop);
            closed.store(true);
            PostThreadMessageW(thread, WM_NULL, 0, 0);
        });
        MSG msg{};
        while (!closed.load()) {
            if (GetMessageW(&msg, nullptr, 0, 0) == 0) {
                quit = true;
                exitCode = static_cast<int>(msg.wParam);
                dialog.request_stop();
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (quit) {
        PostQuitMessage(exitCode);
        result = {};
    }
    if (owner != nullptr && !ownerWasDisabled && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
        SetForegroundWindow(owner);
    }
    return result;
}
