/*
 * Turns text numbers into language texts for an OK message box, and reduces a file dialog's
 * outcome to a chosen path or nothing.
 */
#include "pages/page_messages.h"

#include <utility>

#include "app/cui_message_box.h"
#include "macros/exchange_file.h"
#include "os/file_dialog.h"
#include "pages/language_texts.h"

void ShowTextMessage(HWND owner, int text, int caption) {
    const LanguageTexts& texts = LanguageTexts::Instance();
    ShowMessageBox(texts.GetText(text), owner, texts.GetText(caption), kMessageBoxOk);
}

std::optional<CString> ChooseExchangeFile(HWND owner, FileDialogRequest request, int caption) {
    const FileDialogResult chosen = ShowFileDialog(owner, std::move(request));
    // Only a missing dialog is reported; a cancel returns nothing silently, so callers need no
    // message of their own.
    if (chosen.outcome == FileDialogOutcome::kUnavailable) {
        ShowTextMessage(owner, kNoFileDialogText, caption);
    }
    if (chosen.outcome != FileDialogOutcome::kChosen) {
        return std::nullopt;
    }
    return chosen.path;
}
