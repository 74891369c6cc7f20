// The controls of one page of the main window: made by class name inside the page's layout,
// each at a fixed client rectangle (an empty one: never placed, so never seen), with the
// language texts they show read again whenever the language changes.
#pragma once

#include <vector>

#include "lumoui/base/geometry.h"
#include "lumoui/controls/d_list_box.h"
#include "lumoui/core/m_control_font.h"
#include "lumoui/core/m_panel.h"

struct PageControl {
    UINT id = 0;
    const wchar_t* className = L"";
    CRect rect;                      // client rectangle; empty: not placed
    const wchar_t* image = nullptr;  // skin image, a strip of `frames` frames
    int frames = 1;
    int text = 0;         // language text shown as the title
    int tip = 0;          // language text shown as the tooltip
    bool area = false;    // on the layout's area layer
    bool visible = true;  // shown from the start (while its page shows)
};

// The rectangle of a control that is made but never placed.
inline constexpr CRect kNotPlaced{};

// A 30 x 30 button of a row that starts at (x, y), `index` buttons of 35 pixels on.
constexpr CRect RowButton(int x, int y, int index) {
    return CRect(x + 35 * index, y, x + 35 * index + 30, y + 30);
}

// An entry list of a page (profiles, light modes, macros): the round row icon, and for a list
// whose entries are renamed in place the editor's frame, with renaming switched on.
enum class EntryRenaming { kNone, kInPlace };
void SetUpEntryList(LumoUI::DListBox* list, EntryRenaming renaming);

class PageControls {
public:
    // Makes the control of `row` inside `layout`; none when the class is not built (or, for
    // the return value, when it carries no title or picture).
    LumoUI::MControlFont* Make(LumoUI::MPanel& layout, const PageControl& row);
    void MakeAll(LumoUI::MPanel& layout, const std::vector<PageControl>& rows);

    // Every control made at its rectangle.
    void Place() const;
    // The titles and tooltips of the current language.
    void ApplyTexts() const;

    // The control made with that id, as a T; none when it was not made or is no T.
    template <typename T>
    T* Get(UINT id) const {
        for (const Made& made : made_) {
            if (made.row.id == id) {
                return dynamic_cast<T*>(made.control);
            }
        }
        return nullptr;
    }
    void SetVisible(UINT id, bool visible) const;

private:
    struct Made {
        PageControl row;
        LumoUI::MControl* control = nullptr;
    };
    std::vector<Made> made_;
};
