/*
 * Registers private font files with fontconfig's application font set and keeps a table of face
 * aliases. One process-wide mutex serialises fontconfig work. A map from canonical path to family
 * name makes a repeated FromFile return the cached family without adding the file again. FromFile
 * checks the file, canonicalises the path, registers it, reads the family names of its first face,
 * picks the name that fontconfig resolves back to this file, caches it and notifies the text
 * engine. The aliases use their own lock and lower-case keys, so they can be read while fonts are
 * registered.
 */
#include "lumoui/gfx/font_family.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cwctype>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "lumoui/gfx/cairo_handles.h"
#include "lumoui/gfx/text_engine.h"

namespace LumoUI {

namespace {

// Font registration and look-up go through fontconfig one at a time.
std::mutex& FontConfigMutex() {
    static std::mutex mutex;
    return mutex;
}

// Registered files (by canonical path) and the family each gave.
std::map<std::string, CString>& RegisteredFiles() {
    static std::map<std::string, CString> files;
    return files;
}

// Resolving symlinks and relative segments makes different spellings of one file share a cache
// entry. The given path is used when realpath fails.
std::string CanonicalPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// An empty result on a missing value or an index past the end also ends the family loop below.
std::string PatternString(FcPattern* pattern, const char* object, int index) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || value == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

// The family names of the first face of `file` among the registered fonts.
std::vector<std::string> FamiliesOfFile(FcConfig* config, const std::string& file) {
    std::vector<std::string> families;
    FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
    // Only application fonts are scanned. The loop stops at the first face whose names were
    // collected; a matching face with no family names is skipped.
    for (int i = 0; set != nullptr && i < set->nfont && families.empty(); ++i) {
        FcPattern* face = set->fonts[i];
        int index = 0;
        // The result is ignored: when no index is stored, `index` keeps 0.
        FcPatternGetInteger(face, FC_INDEX, 0, &index);
        if (index != 0 || PatternString(face, FC_FILE, 0) != file) {
            continue;
        }
        for (int n = 0;; ++n) {
            std::string family = PatternString(face, FC_FAMILY, n);
            if (family.empty()) {
                break;
            }
            families.push_back(std::move(family));
        }
    }
    return families;
}

// A face can carry several family names (a typographic one shared with its siblings and a
// legacy one of its own). The chosen name is the first one that, asked for in the regular
// style, selects this very file, so text drawn by it shows this face.
std::string FamilySelectingFile(FcConfig* config, const std::vector<std::string>& families,
                                const std::string& file) {
    // Both substitutions fill in the default style and weight the way a text look-up would, so the
    // match checks the regular face. The fallback relies on `families` being non-empty, which
    // FromFile checks first.
    for (const std::string& family : families) {
        gfx::FcPatternPtr pattern(FcPatternCreate());
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.c_str()));
        FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        gfx::FcPatternPtr match(FcFontMatch(config, pattern.get(), &result));
        if (match && PatternString(match.get(), FC_FILE, 0) == file) {
            return family;
        }
    }
    return families.front();
}

struct FaceAliases {
    std::mutex lock;
    std::map<CString, CString> byFace;  // lower-case face -> family
};

FaceAliases& Aliases() {
    static FaceAliases aliases;
    return aliases;
}

// Case is folded one wide character at a time with towlower.
CString Lower(const CString& text) {
    CString lower = text;
    for (wchar_t& c : lower) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return lower;
}

}  // namespace

void FontFamily::SetFaceAlias(const CString& face, const CString& family) {
    FaceAliases& aliases = Aliases();
    std::lock_guard guard(aliases.lock);
    // An empty family removes the alias, and a new family replaces an existing one.
    if (family.empty()) {
        aliases.byFace.erase(Lower(face));
    } else {
        aliases.byFace.insert_or_assign(Lower(face), family);
    }
}

CString FontFamily::ResolveFace(const CString& face) {
    FaceAliases& aliases = Aliases();
    std::lock_guard guard(aliases.lock);
    const auto it = aliases.byFace.find(Lower(face));
    // Resolution is one step: an alias's target is not itself looked up again. Unaliased faces
    // come back in their original case.
    return it != aliases.byFace.end() ? it->second : face;
}

std::optional<FontFamily> FontFamily::FromFile(const CString& path) {
    struct stat info {};
    const std::string given = WideToUtf8(path);
    // Missing paths and non-regular files, such as directories, are rejected before fontconfig is
    // touched.
    if (given.empty() || stat(given.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const std::string file = CanonicalPath(given);
    std::lock_guard lock(FontConfigMutex());
    auto& registered = RegisteredFiles();
    // A file already registered returns its cached family without being added to fontconfig again.
    if (auto it = registered.find(file); it != registered.end()) {
        return FontFamily(it->second);
    }
    FcConfig* config = FcConfigGetCurrent();
    if (config == nullptr ||
        !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()))) {
        return std::nullopt;
    }
    const std::vector<std::string> families = FamiliesOfFile(config, file);
    if (families.empty()) {
        return std::nullopt;
    }
    CString name = Utf8ToWide(FamilySelectingFile(config, families, file));
    // Only successful registrations are cached, and only they notify the text engine.
    registered.emplace(file, name);
    gfx::NoteFontsChanged();
    return FontFamily(std::move(name));
}

std::optional<FontFamily> FontFamily::Installed(const CString& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    const std::string family = WideToUtf8(name);
    std::lock_guard lock(FontConfigMutex());
    gfx::FcPatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Only FC_FAMILY is listed, since all that matters is whether any font matches. The name is
    // returned as the caller spelled it.
    gfx::FcObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    gfx::FcFontSetPtr fonts(FcFontList(FcConfigGetCurrent(), pattern.get(), objects.get()));
    if (!fonts || fonts->nfont == 0) {
        return std::nullopt;
    }
    return FontFamily(name);
}

}  // namespace LumoUI
