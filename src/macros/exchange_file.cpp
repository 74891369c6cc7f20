/*
 * Reads and writes the XML files that carry macros and profiles. Loading opens the path without
 * blocking, accepts only regular files within the size limit, parses the bytes and enters the
 * expected root, giving each failure its own status. Saving writes into a newly created file in
 * the target's folder and renames it over the target. It writes the target in place instead when
 * the target exists but is not a regular file, or when no new file can be made. The rest derives
 * names from paths and maps statuses to language text numbers.
 */
#include "macros/exchange_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "macros/exchange_values.h"
#include "os/fd_io.h"
#include "os/file_chooser.h"
#include "os/safe_file_name.h"
#include "os/unique_fd.h"

namespace {

// A new file for the export in the target's folder, under a name of its own; none when the
// folder takes no new file.
UniqueFd CreateFileBeside(const std::string& target, std::string& created) {
    // A target without a slash gets an empty folder, so the new file is created relative to the
    // current directory.
    const size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::random_device random;
    // O_EXCL makes open fail with EEXIST when a random name is taken, and only that leads to
    // another try, up to 16 names; any other error ends the search.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string candidate =
            folder + ".brimlow-export-" + std::to_string(random()) + ".tmp";
        // The mode 0666 is reduced by the process umask; an existing target's permissions are
        // copied over later by the caller.
        UniqueFd file(open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.IsValid()) {
            created = candidate;
            return file;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return {};
}

}  // namespace

XmlDocument NewExchangeDocument(std::wstring_view root) {
    XmlDocument document;
    // Without a root yet the text is not well formed; the root follows at once.
    document.SetText(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    document.AddElement(root);
    document.EnterElement();
    return document;
}

ExchangeFileStatus LoadExchangeDocument(const CString& path, std::wstring_view root,
                                        XmlDocument& document) {
    // Not blocking, so that a named pipe chosen by mistake is refused instead of waited on.
    UniqueFd file(open(WideToUtf8(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    // fstat on the opened descriptor checks the very file that will be read, turning away folders,
    // devices and pipes.
    if (!file.IsValid() || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return ExchangeFileStatus::kUnreadable;
    }
    // Large files are refused before any byte is read; the limit passed to ReadToEnd also bounds
    // the read itself.
    if (static_cast<uint64_t>(info.st_size) > kMaxExchangeFileSize) {
        return ExchangeFileStatus::kTooLarge;
    }
    std::string bytes;
    if (!ReadToEnd(file.Get(), bytes, kMaxExchangeFileSize)) {
        // An EFBIG errno after a failed read is reported as too large; any other read failure as
        // unreadable.
        return errno == EFBIG ? ExchangeFileStatus::kTooLarge : ExchangeFileStatus::kUnreadable;
    }
    file.Reset();
    if (!document.LoadBytes(bytes)) {
        return ExchangeFileStatus::kMalformed;
    }
    // Parsed XML whose root is not `root`, or which cannot be entered, is reported as foreign
    // rather than malformed.
    if (!document.FindElement(root) || !document.EnterElement()) {
        return ExchangeFileStatus::kForeign;
    }
    return ExchangeFileStatus::kDone;
}

ExchangeFileStatus SaveExchangeDocument(XmlDocument& document, const CString& path) {
    const std::string target = WideToUtf8(path);
    const auto writeInPlace = [&] {
        return document.SaveFile(path) ? ExchangeFileStatus::kDone
                                       : ExchangeFileStatus::kWriteFailed;
    };

    struct stat existing {};
    // lstat, not stat, so a symbolic link is seen as a link rather than as the file it names.
    const bool exists = lstat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        // A link keeps naming its file; anything else that is no file refuses by itself.
        return writeInPlace();
    }
    std::string created;
    UniqueFd file = CreateFileBeside(target, created);
    if (!file.IsValid()) {
        // A folder that takes no new file may still let the file itself be rewritten.
        return writeInPlace();
    }
    if (exists) {
        // Only the mode bits under 07777 (permissions plus set-ID and sticky bits) of the file
        // being replaced are copied.
        fchmod(file.Get(), existing.st_mode & 07777);
    }
    file.Reset();
    // Rename replaces the target in one step within its folder; if writing or renaming fails, the
    // new file is removed and the target is left as it was.
    if (!document.SaveFile(Utf8ToWide(created)) || rename(created.c_str(), target.c_str()) != 0) {
        unlink(created.c_str());
        return ExchangeFileStatus::kWriteFailed;
    }
    return ExchangeFileStatus::kDone;
}

CString ExchangeNameFromPath(const CString& path) {
    const CString title = FileTitleOf(path);
    // Without a dot, find gives npos and substr takes the whole title. A title such as ".xml"
    // gives an empty part, so the whole title is used.
    CString name = ExchangeText(title.substr(0, title.find(L'.')));
    if (name.empty()) {
        name = ExchangeText(title);
    }
    return name;
}

CString SuggestedExchangeFileName(const CString& name) {
    return name.empty() ? CString() : SafeFileNameComponent(name) + L".xml";
}

// Malformed and foreign files share one message, chosen by kind. Database and write failures, and
// any value outside the enum, end in the not-stored message.
ExchangeMessage ImportFailureMessage(ExchangeFileKind kind, ExchangeFileStatus status) {
    switch (status) {
        case ExchangeFileStatus::kDone:
            return {};
        case ExchangeFileStatus::kUnreadable:
            return {kFileUnreadableText, kImportCaptionText};
        case ExchangeFileStatus::kTooLarge:
            return {kFileTooLargeText, kImportCaptionText};
        case ExchangeFileStatus::kMalformed:
        case ExchangeFileStatus::kForeign:
            return {kind == ExchangeFileKind::kMacro ? kNotMacroFileText : kNotProfileFileText,
                    kImportCaptionText};
        case ExchangeFileStatus::kDatabaseFailed:
        case ExchangeFileStatus::kWriteFailed:
            break;
    }
    return {kImportNotStoredText, kImportCaptionText};
}

ExchangeMessage ExportFailureMessage(ExchangeFileStatus status) {
    // Every failure status gives the same not-written message.
    if (status == ExchangeFileStatus::kDone) {
        return {};
    }
    return {kFileNotWrittenText, kExportCaptionText};
}
