// What macro and profile exchange files share: how one is read into a document and checked,
// how one is written so that a failed write never leaves a half file in place of the old one,
// how a file's name names what it brings, and what the user is told when it goes wrong.
#pragma once

#include <cstddef>
#include <string_view>

#include "lumoui/base/cstring.h"
#include "xml/xml_document.h"

// Exchange files hold a few keys and macros; anything larger is refused unread.
inline constexpr size_t kMaxExchangeFileSize = 16u << 20;

enum class ExchangeFileStatus {
    kDone,
    // The file cannot be opened or read, or is no regular file.
    kUnreadable,
    // The file is larger than kMaxExchangeFileSize.
    kTooLarge,
    // The text is not well-formed XML.
    kMalformed,
    // Well-formed XML, but not the kind of exchange file asked for.
    kForeign,
    // The database refused a step of the import; nothing of it was stored.
    kDatabaseFailed,
    // The export could not be written; a file that was there before is unchanged.
    kWriteFailed,
};

// The start of an exchange file: the declaration line and CR LF, then the empty root element,
// with the position inside the root.
XmlDocument NewExchangeDocument(std::wstring_view root);

// Reads an exchange file whose root element is `root` and leaves the position inside it.
ExchangeFileStatus LoadExchangeDocument(const CString& path, std::wstring_view root,
                                        XmlDocument& document);

// Writes the document to `path`: into a new file beside it first, which then takes the
// place of the old one, so that a failed write leaves what was there. A file that was there
// keeps its permissions; a symbolic link is written through.
ExchangeFileStatus SaveExchangeDocument(XmlDocument& document, const CString& path);

// The name an imported macro or profile takes from its file: the file title (FileTitleOf) up
// to its first "." ("Jump.macro.xml" names "Jump"), the whole title when that leaves nothing,
// as an exchange text (ExchangeText).
CString ExchangeNameFromPath(const CString& path);

// The file name a save dialog offers for what is named `name`: the name as one path component
// with ".xml" after it; empty for an empty name.
CString SuggestedExchangeFileName(const CString& name);

// The message box that tells the user of a failure: text and caption numbers of the language
// file, both 0 for kDone.
struct ExchangeMessage {
    int text = 0;
    int caption = 0;

    bool operator==(const ExchangeMessage&) const = default;
};

enum class ExchangeFileKind { kMacro, kProfile };

ExchangeMessage ImportFailureMessage(ExchangeFileKind kind, ExchangeFileStatus status);
ExchangeMessage ExportFailureMessage(ExchangeFileStatus status);

// Language texts of the exchange files.
inline constexpr int kImportCaptionText = 26;
inline constexpr int kExportCaptionText = 27;
inline constexpr int kFileUnreadableText = 560;
inline constexpr int kFileTooLargeText = 561;
inline constexpr int kNotMacroFileText = 562;
inline constexpr int kNotProfileFileText = 563;
inline constexpr int kImportNotStoredText = 564;
inline constexpr int kFileNotWrittenText = 565;
// The titles of the save and open dialogs, and the message when no file dialog can be shown
// (with the caption of the operation).
inline constexpr int kSaveDialogTitleText = 566;
inline constexpr int kOpenDialogTitleText = 567;
inline constexpr int kNoFileDialogText = 568;
