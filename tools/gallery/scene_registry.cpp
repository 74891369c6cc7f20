#include <algorithm>
#include <map>

#include "scene.h"

namespace gallery {

namespace {

// Made on first use: scenes register while the program's static objects are built.
std::map<std::string, SceneInfo>& Registry() {
    static std::map<std::string, SceneInfo> scenes;
    return scenes;
}

}  // namespace

bool RegisterScene(const SceneInfo& info) {
    return Registry().emplace(info.name, info).second;
}

std::vector<SceneInfo> AllScenes() {
    std::vector<SceneInfo> scenes;
    for (const auto& [name, info] : Registry()) {
        scenes.push_back(info);
    }
    return scenes;
}

CRect Grid::Cell(int column, int row) const {
    return CRect(At(column, row), cell);
}

CPoint Grid::At(int column, int row, int dx, int dy) const {
    return CPoint(origin.x + column * (cell.cx + gap.cx) + dx,
                  origin.y + row * (cell.cy + gap.cy) + dy);
}

}  // namespace gallery
