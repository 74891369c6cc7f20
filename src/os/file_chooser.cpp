#include "os/file_chooser.h"

namespace {

constexpr size_t kMaxFileTitleLength = 256;

}  // namespace

CString FileTitleOf(const CString& path) {
    const size_t slash = path.rfind(L'/');
    CString title = slash == CString::npos ? path : path.substr(slash + 1);
    if (title.size() > kMaxFileTitleLength) {
        title.resize(kMaxFileTitleLength);
    }
    return title;
}

FileDialogResult ChosenFile(const CString& path) {
    return {FileDialogOutcome::kChosen, path, FileTitleOf(path)};
}
