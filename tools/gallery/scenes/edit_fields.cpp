// Edit fields: empty with its tip, focused with the caret and a selection, a password, a
// disabled field, one with an inner button, and multi-line text in a field and a rich edit.
#include "lumoui/controls/c_edit_wnd.h"
#include "lumoui/controls/m_edit.h"
#include "lumoui/controls/m_rich_edit.h"
#include "scene.h"

using namespace LumoUI;

GALLERY_SCENE(edit_fields, 870, 330) {
    const gallery::Grid grid = scene.Columns(
        {L"Empty, tip", L"Focused", L"Password", L"Disabled", L"Inner button"}, 150, 38);
    // The texts go to the columns in order; column 0 is empty, so only its "Profile name" tip is
    // left to show.
    const wchar_t* const texts[] = {L"", L"Macro speed", L"hunter2", L"120", L"C:/Music"};
    MEdit* fields[5] = {};
    for (int column = 0; column < 5; ++column) {
        fields[column] = scene.Add<MEdit>(L"MEdit", grid.Cell(column, 0), L"Profile name");
        if (fields[column] == nullptr) {
            return;
        }
        fields[column]->SetImage(L"img_edit.png", 4);
        fields[column]->SetTitle(texts[column]);
    }
    fields[2]->EnablePassWord(1);
    // The password text is cleared and set again once password mode is on.
    fields[2]->SetTitle(L"");
    fields[2]->SetTitle(texts[2]);
    fields[3]->SetEnabled(0);
    // Only column 4 gets an inner button image.
    fields[4]->SetIconImage(L"btn_openfile.png", 4);

    const CRect multi(grid.At(0, 1), CSize(310, 96));
    MEdit* lines = scene.Add<MEdit>(L"MEdit", multi, L"Notes");
    auto* rich = scene.Add<MRichEdit>(L"MRichEdit", CRect(grid.At(2, 1), CSize(310, 96)),
                                      L"A rich edit on the edit window class:\nseveral lines, "
                                      L"wrapped at its width when they are long.");
    if (lines == nullptr || rich == nullptr) {
        return;
    }
    lines->SetImage(L"img_edit.png", 4);
    // Multi-line mode is turned on before the long text is set.
    lines->EnableMultLine(1);
    lines->SetTitle(
        L"A multi-line field shows its text wrapped in the text rectangle while "
        L"nobody types in it.");
    scene.Caption(CRect(grid.At(0, 1, 0, 100), CSize(310, 16)), L"Multi-line field", 11);
    scene.Caption(CRect(grid.At(2, 1, 0, 100), CSize(310, 16)), L"Rich edit", 11);

    MEdit* focused = fields[1];
    // Focus and selection are applied after the scene is shown; the scene is captured by reference
    // and must outlive the callback.
    scene.AfterShow([&scene, focused] {
        scene.Focus(focused);
        // If the field has no edit window, the selection is skipped and only the focus remains.
        if (CEditWnd* window = focused->GetEditWindow()) {
            window->SendMessageW(EM_SETSEL, 6, 11);  // "speed" selected, the caret after it
        }
    });
}
