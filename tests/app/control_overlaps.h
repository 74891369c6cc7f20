// The controls of a composed window that are seen together and overlap.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/keyboard_dlg.h"

namespace mainwindow {

// The control's class as the code names it, without the toolkit's namespace.
inline std::string ClassOf(const LumoUI::MControl& control) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(control).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name != nullptr ? name : typeid(control).name();
    std::free(name);
    const std::string prefix = "LumoUI::";
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}

// The controls that count for overlaps: those of the window's control layer and of the page
// layouts that are shown with every parent, are placed, and are neither backgrounds (CArea,
// MPicture) nor the page layouts themselves.
inline void CollectShown(const LumoUI::MControl::ControlList& list,
                         std::vector<const LumoUI::MControl*>& shown) {
    for (const auto& child : list) {
        if (child->IsVisible() == 0 || child->GetRect().IsRectEmpty()) {
            continue;
        }
        const std::string name = ClassOf(*child);
        if (name == "MTabLayout") {
            CollectShown(child->GetControls(), shown);
        } else if (name != "CArea" && name != "MPicture") {
            shown.push_back(child.get());
        }
    }
}

// Each overlapping pair as "id and id".
inline std::vector<std::string> Overlaps(KeyboardDlg& window) {
    std::vector<const LumoUI::MControl*> shown;
    CollectShown(window.GetControls(), shown);
    std::vector<std::string> found;
    for (size_t a = 0; a < shown.size(); ++a) {
        for (size_t b = a + 1; b < shown.size(); ++b) {
            CRect common;
            if (common.IntersectRect(shown[a]->GetRect(), shown[b]->GetRect())) {
                found.push_back(std::to_string(shown[a]->GetControlID()) + " and " +
                                std::to_string(shown[b]->GetControlID()));
            }
        }
    }
    return found;
}

}  // namespace mainwindow
