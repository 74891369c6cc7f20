/*
 * Loads images for a display scale, trying the @2x file above scale 1, and keeps a process-wide
 * list of paths that fell back to the 1x file, guarded by one mutex.
 */
#include "lumoui/gfx/image_variants.h"

#include <algorithm>
#include <mutex>

#include "lumoui/base/debug_log.h"

namespace LumoUI {

namespace {

std::mutex& FallbackLock() {
    static std::mutex lock;
    return lock;
}

std::vector<CString>& Fallbacks() {
    static std::vector<CString> files;
    return files;
}

void RecordFallback(const CString& path) {
    {
        // A path already recorded is neither added nor logged again; the log call runs after the
        // lock is released.
        const std::lock_guard guard(FallbackLock());
        std::vector<CString>& files = Fallbacks();
        if (std::find(files.begin(), files.end(), path) != files.end()) {
            return;
        }
        files.push_back(path);
    }
    DebugLog("no @2x image, scaling up " + WideToUtf8(path));
}

}  // namespace

CString ImageVariantPath(const CString& path) {
    const size_t slash = path.find_last_of(L'/');
    const size_t dot = path.find_last_of(L'.');
    if (dot == CString::npos || (slash != CString::npos && dot < slash) ||
        dot == (slash == CString::npos ? 0 : slash + 1)) {
        return path + L"@2x";
    }
    return path.substr(0, dot) + L"@2x" + path.substr(dot);
}

std::unique_ptr<Image> LoadImageForScale(const CString& path, double scale) {
    if (scale > 1.0) {
        if (std::unique_ptr<Image> variant = Image::FromFile(ImageVariantPath(path))) {
            variant->SetScale(kImageVariantScale);
            return variant;
        }
    }
    std::unique_ptr<Image> image = Image::FromFile(path);
    // Only a decoded 1x file at a scale above 1 counts as a fallback.
    if (image != nullptr && scale > 1.0) {
        RecordFallback(path);
    }
    return image;
}

std::vector<CString> ImageFallbacks() {
    const std::lock_guard guard(FallbackLock());
    return Fallbacks();
}

void ClearImageFallbacks() {
    const std::lock_guard guard(FallbackLock());
    Fallbacks().clear();
}

}  // namespace LumoUI
