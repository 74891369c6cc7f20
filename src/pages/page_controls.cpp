/*
 * Builds the controls a page lists and records each one with its row, so later calls can find it
 * by id, move it to its rectangle, show or hide it, and give it the current language's title and
 * tooltip. Make or MakeAll must run first, because Place, ApplyTexts, SetVisible and Get only
 * reach recorded controls.
 */
#include "pages/page_controls.h"

#include "pages/language_texts.h"

void SetUpEntryList(LumoUI::DListBox* list, EntryRenaming renaming) {
    if (list == nullptr) {
        return;
    }
    // The icon strip: frame 1 marks the selected row.
    list->SetImage(L"icon/icon_circle.png", 2);
    // Only a list renamed in place gets the editor frame strip of 4 frames and show-edit switched
    // on; kNone leaves it with just the row icon.
    if (renaming == EntryRenaming::kInPlace) {
        list->SetEditImage(L"img_edit.png", 4);
        list->EnableShowEdit(1);
    }
}

LumoUI::MControlFont* PageControls::Make(LumoUI::MPanel& layout, const PageControl& row) {
    // An area row goes on the layout's area layer and any other row through CreateControl. Both
    // start with an empty rectangle, so nothing sits anywhere until Place runs, and a row marked
    // not visible starts hidden.
    LumoUI::MControl* made =
        row.area
            ? layout.CreateArea(row.className, row.id, CRect(), L"", row.visible ? 1 : 0, 1)
            : layout.CreateControl(row.className, row.id, CRect(), L"", row.visible ? 1 : 0, 1);
    if (made == nullptr) {
        return nullptr;
    }
    // Every made control is recorded, also one without a title or picture, so Place, SetVisible
    // and Get still reach it; only the returned pointer is null then.
    made_.push_back({row, made});
    auto* control = dynamic_cast<LumoUI::MControlFont*>(made);
    if (control != nullptr && row.image != nullptr) {
        control->SetImage(row.image, row.frames);
    }
    return control;
}

void PageControls::MakeAll(LumoUI::MPanel& layout, const std::vector<PageControl>& rows) {
    for (const PageControl& row : rows) {
        Make(layout, row);
    }
}

void PageControls::Place() const {
    for (const Made& made : made_) {
        // An empty rectangle leaves the control where it was created.
        if (!made.row.rect.IsRectEmpty()) {
            made.control->SetControlRect(made.row.rect);
        }
    }
}

void PageControls::ApplyTexts() const {
    const LanguageTexts& texts = LanguageTexts::Instance();
    for (const Made& made : made_) {
        auto* control = dynamic_cast<LumoUI::MControlFont*>(made.control);
        // Text number 0 means no title or no tooltip; a title needs an MControlFont, while a
        // tooltip is set on any control.
        if (made.row.text != 0 && control != nullptr) {
            control->SetTitle(texts.GetText(made.row.text).c_str());
        }
        if (made.row.tip != 0) {
            made.control->SetTooltip(texts.GetText(made.row.tip).c_str());
        }
    }
}

void PageControls::SetVisible(UINT id, bool visible) const {
    for (const Made& made : made_) {
        // Every control with that id changes, whereas Get returns only the first match.
        if (made.row.id == id) {
            made.control->SetVisible(visible ? 1 : 0);
        }
    }
}
