// The controls beside a control, for the buttons that act as a group: the dialog's top-level
// controls when the parent is the dialog, otherwise the parent's children.
#pragma once

#include "lumoui/core/m_control.h"
#include "lumoui/core/m_dialog.h"

namespace LumoUI {

// Calls `visit` with each sibling of `control` (itself included) under the list's lock;
// false when the control has no parent that holds controls.
template <typename Visit>
bool ForEachSibling(MControl& control, Visit visit) {
    MObject* parent = control.GetParantObject();
    const MControl::ControlList* siblings = nullptr;
    MControl::ListLock lock;
    if (parent == nullptr) {
        return false;
    }
    if (parent->IsClass(L"MDialog")) {
        if (auto* dialog = dynamic_cast<MDialog*>(parent)) {
            lock = dialog->GetPaintManager().LockControls();
            siblings = &dialog->GetPaintManager().GetControls();
        }
    } else if (auto* owner = dynamic_cast<MControl*>(parent)) {
        lock = owner->LockControls();
        siblings = &owner->GetControls();
    }
    if (siblings == nullptr) {
        return false;
    }
    // Indexes: what a visit asks for may look at the list.
    for (size_t i = 0; i < siblings->size(); ++i) {
        visit((*siblings)[i].get());
    }
    return true;
}

}  // namespace LumoUI
