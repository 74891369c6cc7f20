// gallery: every control of the toolkit in the states it can show, one scene per control
// family, on the program's skin.
//
//   gallery --out DIR [--scene NAME]...   renders the scenes headless into DIR/<name>.png
//           [--scale S]                   at the display scale S (1 to 4; device pixels)
//   gallery [--scene NAME]...             opens them as windows on the display (Esc closes one)
//   gallery --list                        names the scenes
//
// It runs from the program folder, whose skins and fonts it draws with.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lumoui/core/manager.h"
#include "lumoui/core/module_resources.h"
#include "lumoui/win/headless/headless_backend.h"
#include "lumoui/win/win_api.h"
#include "scene.h"

using namespace LumoUI;

namespace {

// Where scene windows go on the screen; pop-ups they open have room around them.
constexpr CPoint kSceneOrigin(40, 40);
constexpr UINT kSettleMs = 100;

struct Options {
    std::string out;
    std::vector<std::string> scenes;
    double scale = 1.0;
    bool list = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--list") {
            options.list = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (flag == "--out") {
            options.out = value;
        } else if (flag == "--scene") {
            options.scenes.push_back(value);
        } else if (flag == "--scale") {
            options.scale = RoundDisplayScale(std::strtod(value.c_str(), nullptr));
        } else {
            return false;
        }
    }
    return true;
}

// The scenes asked for (all when none was named); false when a name is not a scene.
bool ChooseScenes(const Options& options, std::vector<gallery::SceneInfo>& chosen) {
    const std::vector<gallery::SceneInfo> all = gallery::AllScenes();
    if (options.scenes.empty()) {
        chosen = all;
        return true;
    }
    for (const std::string& name : options.scenes) {
        bool found = false;
        for (const gallery::SceneInfo& info : all) {
            if (info.name == name) {
                chosen.push_back(info);
                found = true;
            }
        }
        if (!found) {
            std::fprintf(stderr, "gallery: no scene named %s\n", name.c_str());
            return false;
        }
    }
    return true;
}

HeadlessImage Crop(const HeadlessImage& image, const CRect& rect) {
    HeadlessImage part(rect.Width(), rect.Height());
    for (int y = 0; y < rect.Height(); ++y) {
        for (int x = 0; x < rect.Width(); ++x) {
            part.SetPixel(x, y, image.Pixel(rect.left + x, rect.top + y));
        }
    }
    return part;
}

bool ReportProblems(const gallery::SceneWindow& window) {
    for (const std::string& problem : window.Problems()) {
        std::fprintf(stderr, "gallery: %s\n", problem.c_str());
    }
    return window.Problems().empty();
}

// Each scene on the headless display, shown, posed and settled, then cut out of the screen
// with the pop-ups it opened over it.
int Render(const std::vector<gallery::SceneInfo>& scenes, const std::string& out, double scale) {
    HeadlessOptions screen;
    screen.scale = scale;
    screen.screenWidth = static_cast<int>(screen.screenWidth * scale);
    screen.screenHeight = static_cast<int>(screen.screenHeight * scale);
    HeadlessBackend* display = UseHeadlessBackend(screen);
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (display == nullptr || error) {
        std::fprintf(stderr, "gallery: cannot prepare %s\n", out.c_str());
        return 1;
    }
    bool ok = true;
    for (const gallery::SceneInfo& info : scenes) {
        gallery::SceneWindow window(info);
        if (!window.Open(kSceneOrigin)) {
            std::fprintf(stderr, "gallery: %s: the window cannot be made\n", info.name.c_str());
            ok = false;
            continue;
        }
        HeadlessBackend::Pump();
        window.RunAfterShow();
        display->AdvanceTime(kSettleMs);
        const std::string path = (std::filesystem::path(out) / (info.name + ".png")).string();
        const HeadlessImage picture =
            Crop(display->CaptureScreen(), display->NativeRect(window.GetSafeHwnd()));
        if (!picture.SavePng(Utf8ToWide(path))) {
            std::fprintf(stderr, "gallery: cannot write %s\n", path.c_str());
            ok = false;
        }
        ok = ReportProblems(window) && ok;
        window.DestroyWindow();
        HeadlessBackend::Pump();
    }
    return ok ? 0 : 1;
}

// The scenes as windows on the display, cascaded, until the last one is closed.
int Show(const std::vector<gallery::SceneInfo>& scenes) {
    std::vector<std::unique_ptr<gallery::SceneWindow>> windows;
    int open = 0;
    bool ok = true;
    for (const gallery::SceneInfo& info : scenes) {
        auto window = std::make_unique<gallery::SceneWindow>(info);
        window->onGone = [&open] {
            if (--open == 0) {
                PostQuitMessage(0);
            }
        };
        const int step = static_cast<int>(windows.size()) * 30;
        if (window->Open(CPoint(kSceneOrigin.x + step, kSceneOrigin.y + step))) {
            ++open;
            window->RunAfterShow();
        }
        ok = ReportProblems(*window) && ok;
        windows.push_back(std::move(window));
    }
    if (open > 0) {
        Manager::MessageLoop();
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: gallery [--out DIR] [--scene NAME]... | --list\n");
        return 2;
    }
    if (options.list) {
        for (const gallery::SceneInfo& info : gallery::AllScenes()) {
            std::printf("%s\n", info.name.c_str());
        }
        return 0;
    }
    std::vector<gallery::SceneInfo> scenes;
    if (!ChooseScenes(options, scenes)) {
        return 2;
    }
    Manager::SetInstance(GetProgramModule());
    if (!options.out.empty()) {
        return Render(scenes, options.out, options.scale);
    }
    if (!SelectDefaultWindowBackend(false) ||
        std::string_view(GetWindowBackend().Name()) != "x11") {
        std::fprintf(stderr, "gallery: no display; render the scenes with --out DIR\n");
        return 2;
    }
    return Show(scenes);
}
