// idle_wakeups [--seconds N] [--gif FILE [--still]]: shows a toolkit dialog on the X display in
// $DISPLAY with its animation timer started at 10 ms, as the program's main window starts it,
// and with FILE (an animated GIF) registered for the timer and playing when given (registered
// and stopped with --still); runs its messages for N seconds (30 by default) and then reports
// how often each thread of the process woke meanwhile: its voluntary context switches, read
// from /proc. For checking that an idle window keeps the process asleep.
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "lumoui/core/c_gif_picture.h"
#include "lumoui/core/m_dialog.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/win/win_api.h"
#include "lumoui/win/window_backend.h"

namespace {

struct ThreadCounts {
    std::string name;
    long voluntary = 0;
    long involuntary = 0;
};

// Every thread of this process by its id.
std::map<int, ThreadCounts> ReadThreads() {
    std::map<int, ThreadCounts> threads;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return threads;
    }
    while (const dirent* entry = readdir(tasks)) {
        const int tid = std::atoi(entry->d_name);
        if (tid <= 0) {
            continue;
        }
        const std::string folder = std::string("/proc/self/task/") + entry->d_name;
        ThreadCounts& counts = threads[tid];
        std::ifstream comm(folder + "/comm");
        std::getline(comm, counts.name);
        std::ifstream status(folder + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                counts.voluntary = std::atol(line.c_str() + line.find(':') + 1);
            } else if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                counts.involuntary = std::atol(line.c_str() + line.find(':') + 1);
            }
        }
    }
    closedir(tasks);
    return threads;
}

// Runs the calling thread's messages for `ms` milliseconds.
void RunMessagesFor(HWND hwnd, UINT ms) {
    constexpr UINT kEndTimer = 1;
    ::SetTimer(hwnd, kEndTimer, ms, nullptr);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == kEndTimer) {
            ::KillTimer(hwnd, kEndTimer);
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

class ProbeDialog : public LumoUI::MDialog {
public:
    explicit ProbeDialog(bool withGif) : withGif_(withGif) {}
    void InitUI(CRect) override {
        if (withGif_) {
            gif = static_cast<LumoUI::CGifPicture*>(
                CreateControl(L"CGifPicture", 1, CRect(20, 20, 120, 120), L"", 1, 1));
        }
    }
    LumoUI::CGifPicture* gif = nullptr;

private:
    bool withGif_;
};

}  // namespace

int main(int argc, char** argv) {
    int seconds = 30;
    std::string gifPath;
    bool still = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--gif") == 0 && i + 1 < argc) {
            gifPath = argv[++i];
        } else if (std::strcmp(argv[i], "--still") == 0) {
            still = true;
        } else {
            std::fprintf(stderr, "usage: idle_wakeups [--seconds N] [--gif FILE [--still]]\n");
            return 2;
        }
    }
    if (seconds <= 0 || !LumoUI::SelectDefaultWindowBackend(false) ||
        std::strcmp(LumoUI::GetWindowBackend().Name(), "x11") != 0) {
        std::fprintf(stderr, "idle_wakeups: needs an X display in DISPLAY\n");
        return 1;
    }
    // The picture is read from a skin folder of its own.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("idle_wakeups." + std::to_string(getpid()));
    if (!gifPath.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder / "skins/theme1", error);
        std::filesystem::copy_file(gifPath, folder / "skins/theme1/probe.gif",
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "idle_wakeups: cannot read %s\n", gifPath.c_str());
            return 1;
        }
        LumoUI::SetApplicationFolder(Utf8ToWide(folder.string() + "/"));
    }

    ProbeDialog dlg(!gifPath.empty());
    const HWND hwnd =
        dlg.Create(nullptr, L"Idle", WS_POPUP | WS_VISIBLE, 0, CRect(100, 100, 500, 400));
    if (hwnd == nullptr) {
        std::fprintf(stderr, "idle_wakeups: cannot create the window\n");
        return 1;
    }
    dlg.SetMTimer(10);
    if (dlg.gif != nullptr) {
        if (dlg.gif->SetImage(L"probe.gif", 4) == 0 ||
            dlg.gif->SetRunState(still ? 0 : 1, 0) == 0) {
            std::fprintf(stderr, "idle_wakeups: %s is not an animated picture\n", gifPath.c_str());
            return 1;
        }
        dlg.gif->AddMTimer();
    }
    RunMessagesFor(hwnd, 1000);  // shown, painted and settled

    const std::map<int, ThreadCounts> before = ReadThreads();
    RunMessagesFor(hwnd, static_cast<UINT>(seconds) * 1000);
    const std::map<int, ThreadCounts> after = ReadThreads();
    dlg.DestroyWindow();
    std::filesystem::remove_all(folder);

    std::printf("%-8s %-16s %12s %12s %10s\n", "thread", "name", "voluntary", "involuntary",
                "per second");
    long total = 0;
    for (const auto& [tid, now] : after) {
        const auto it = before.find(tid);
        const long voluntary = now.voluntary - (it != before.end() ? it->second.voluntary : 0);
        const long involuntary =
            now.involuntary - (it != before.end() ? it->second.involuntary : 0);
        total += voluntary;
        std::printf("%-8d %-16s %12ld %12ld %10.2f\n", tid, now.name.c_str(), voluntary,
                    involuntary, static_cast<double>(voluntary) / seconds);
    }
    std::printf("%-25s %12ld %23.2f\n", "all threads", total, static_cast<double>(total) / seconds);
    return 0;
}
