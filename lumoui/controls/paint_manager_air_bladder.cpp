// PaintManager: the window's speech bubble, made on first use. (Kept with the bubble's own
// code: the paint manager itself knows it only as a window it owns.)
#include "lumoui/controls/m_air_bladder.h"
#include "lumoui/core/paint_manager.h"

namespace LumoUI {

int PaintManager::SetAirBladderMsg(const wchar_t* text, int x, int y, AIRBLADDER_TYPE type,
                                   AIRBLADDER_MODE mode) {
    if (hwnd_ == nullptr) {
        return 0;
    }
    if (airBladder_ == nullptr) {
        auto bubble = std::make_unique<MAirBladder>();
        if (!bubble->CreateBubble(hwnd_)) {
            return 0;
        }
        airBladder_ = std::move(bubble);
    }
    return static_cast<MAirBladder*>(airBladder_.get())
        ->SetAirBladderMsg(text != nullptr ? text : L"", CPoint(x, y), type, mode);
}

int PaintManager::ShowAirBladder(int show, UINT ownerId) {
    if (airBladder_ == nullptr) {
        return 0;
    }
    return static_cast<MAirBladder*>(airBladder_.get())->ShowAirBladder(show, ownerId);
}

}  // namespace LumoUI
