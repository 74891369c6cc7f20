// Extracting an update package into a folder of its own, all or nothing: an archive holding
// an entry that could leave the folder (an absolute name, a ".." component), a link or other
// special file, an encrypted or damaged entry, or more than the size and entry limits allow is
// refused, and a refused archive leaves nothing behind in the folder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lumoui/base/cstring.h"

struct ZipLimits {
    // The sum of the entries' sizes once extracted.
    std::uint64_t maxTotalBytes = 1ull << 30;
    std::size_t maxEntries = 10'000;
};

enum class ZipExtractResult { CannotOpen, Refused, Extracted };

// Extracts every entry of the archive below `folder`, which must exist, under its stored name.
// Files are made readable and writable by the owner only, and also executable by the owner
// when the archive marks them executable; folders are the owner's only.
ZipExtractResult ExtractZip(const CString& zipPath, const CString& folder,
                            const ZipLimits& limits = {});
