/*
 * Extracts a zip archive with minizip in two passes. ReadEntries first reads and checks every
 * entry header without writing anything: the limits, names, types and compression. Only if all of
 * them pass does ExtractZip walk the archive again in the same order, handing each entry to
 * Extraction, which creates folders and files relative to a descriptor of the target folder.
 * Extraction records each item it creates, and any failure removes them in reverse order before
 * Refused is returned. The byte limit is enforced both on the declared sizes and on the bytes
 * actually inflated.
 */
#include "update/zip_extractor.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "os/unique_fd.h"

namespace {

// The high byte of an entry's version-made-by field is 3 for archives made on Unix. Their external
// attributes then hold the file mode in the upper 16 bits.
constexpr std::uint32_t kCreatedOnUnix = 3;
// The directory bit of the MS-DOS attributes, which sit in the low byte of the external
// attributes.
constexpr std::uint32_t kDosDirectory = 0x10;
// Bit 0 of the general-purpose flag marks an encrypted entry.
constexpr std::uint32_t kEncrypted = 0x1;
constexpr std::size_t kMaxNameLength = 4096;
constexpr std::size_t kMaxComponentLength = 255;
constexpr std::size_t kReadSize = 64 * 1024;

// unzClose runs when the ZipHandle goes out of scope, on every return of ExtractZip.
struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

struct Entry {
    std::vector<std::string> components;
    bool directory = false;
    bool executable = false;
};

// The entry's name split into plain components; none when the name is unsafe. Backslashes
// count as separators, as archives made on Windows use them.
std::optional<std::vector<std::string>> SplitName(std::string name) {
    if (name.empty() || name.size() > kMaxNameLength) {
        return std::nullopt;
    }
    for (char& c : name) {
        if (c == '\\') {
            c = '/';
        }
        // Control characters and DEL anywhere in the name refuse the whole entry.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return std::nullopt;
        }
    }
    // Absolute names, also with a drive letter.
    if (name.front() == '/' || (name.size() >= 2 && name[1] == ':')) {
        return std::nullopt;
    }
    std::vector<std::string> components;
    size_t start = 0;
    // The condition start <= size lets the last component be taken when the name has no trailing
    // slash. A trailing slash yields an empty component, which is skipped. For example, a/./b/
    // gives a and b, while a/../b is refused.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) {
            slash = name.size();
        }
        const std::string component = name.substr(start, slash - start);
        start = slash + 1;
        if (component.empty() || component == ".") {
            continue;
        }
        if (component == ".." || component.size() > kMaxComponentLength) {
            return std::nullopt;
        }
        components.push_back(component);
    }
    return components;
}

// Reads the current entry's header into `entry`; false when the entry may not be extracted.
bool ReadEntry(unzFile zip, Entry& entry, std::uint64_t& size) {
    unz_file_info64 info{};
    // The buffer is zero-filled and minizip is given one byte less than its size, so the
    // string_view below always finds a zero inside the array.
    std::array<char, 65536 + 1> name{};
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size() - 1, nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
        return false;
    }
    // A zero byte inside the stored name would hide what follows it.
    if (info.size_filename == 0 || std::string_view(name.data()).size() != info.size_filename) {
        return false;
    }
    // Encrypted entries are refused, as is any compression method other than stored (0) and
    // deflate.
    if ((info.flag & kEncrypted) != 0 ||
        (info.compression_method != 0 && info.compression_method != Z_DEFLATED)) {
        return false;
    }
    const std::string stored(name.data(), info.size_filename);
    // An entry is a directory when its name ends with a separator or its DOS attributes say so; a
    // Unix mode below can also mark it as one.
    bool directory =
        stored.back() == '/' || stored.back() == '\\' || (info.external_fa & kDosDirectory) != 0;
    bool executable = false;
    if ((info.version >> 8) == kCreatedOnUnix) {
        const auto mode = static_cast<mode_t>(info.external_fa >> 16);
        // A zero mode carries no type, so the entry keeps the directory decision above and is not
        // executable.
        if (mode != 0) {
            if (S_ISDIR(mode)) {
                directory = true;
            } else if (!S_ISREG(mode)) {
                return false;  // links, devices, pipes, sockets
            }
            // Only the owner execute bit is read; it later chooses between 0700 and 0600.
            executable = (mode & S_IXUSR) != 0;
        }
    }
    std::optional<std::vector<std::string>> components = SplitName(stored);
    // A name that reduces to no components, such as ./, is accepted only for a directory, and then
    // stands for the extraction folder itself.
    if (!components || (components->empty() && !directory)) {
        return false;
    }
    entry.components = std::move(*components);
    entry.directory = directory;
    entry.executable = executable && !directory;
    // The declared uncompressed size is checked here against the limits; WriteFile separately
    // counts the bytes actually read.
    size = info.uncompressed_size;
    return true;
}

// What extraction made so far, undone in reverse order when the archive is refused.
class Extraction {
public:
    explicit Extraction(UniqueFd base) : base_(std::move(base)) {}

    bool IsValid() const { return base_.IsValid(); }

    // The folder of the entry's parent, made where missing; invalid on failure.
    UniqueFd ParentOf(const Entry& entry, size_t depth) {
        // Starting from a duplicate of base_ lets each step replace folder with the opened child
        // without closing the base.
        UniqueFd folder(::fcntl(base_.Get(), F_DUPFD_CLOEXEC, 0));
        std::string relative;
        for (size_t i = 0; i < depth && folder.IsValid(); ++i) {
            const std::string& name = entry.components[i];
            relative += (relative.empty() ? "" : "/") + name;
            // Only folders created here are recorded, so Undo never removes a folder that was
            // already there. An existing name is opened instead, and O_NOFOLLOW makes the open
            // fail if it is a symlink.
            if (::mkdirat(folder.Get(), name.c_str(), 0700) == 0) {
                made_.push_back({relative, true});
            } else if (errno != EEXIST) {
                return UniqueFd();
            }
            // If openat fails, folder becomes invalid and the loop ends, so failure is returned as
            // an invalid descriptor.
            folder.Reset(::openat(folder.Get(), name.c_str(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        }
        return folder;
    }

    bool WriteFile(unzFile zip, const Entry& entry, std::uint64_t& total, std::uint64_t limit) {
        // components is never empty for a file entry, because ReadEntry refuses that case, so
        // size() - 1 does not wrap.
        const UniqueFd folder = ParentOf(entry, entry.components.size() - 1);
        if (!folder.IsValid()) {
            return false;
        }
        const std::string& name = entry.components.back();
        // O_EXCL refuses any name that already exists, including a duplicate entry of the same
        // archive. A symlink in its place is refused as well.
        const UniqueFd file(::openat(folder.Get(), name.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                     entry.executable ? 0700 : 0600));
        if (!file.IsValid()) {
            return false;
        }
        // The file is recorded before any data is read, so Undo also removes a partly written
        // file.
        made_.push_back({Relative(entry), false});
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
            return false;
        }
        std::vector<char> buffer(kReadSize);
        bool written = true;
        for (;;) {
            const int read = unzReadCurrentFile(zip, buffer.data(), buffer.size());
            // A negative return is a minizip error; zero means the entry has been read to its end.
            if (read <= 0) {
                written = read == 0;
                break;
            }
            // total accumulates across all entries, so the limit bounds the real output of the
            // whole archive.
            total += static_cast<std::uint64_t>(read);
            if (total > limit || !WriteAll(file.Get(), buffer.data(), static_cast<size_t>(read))) {
                written = false;
                break;
            }
        }
        // Closing checks the entry's checksum once everything was read.
        const bool checked = unzCloseCurrentFile(zip) == UNZ_OK;
        return written && checked;
    }

    bool MakeFolder(const Entry& entry) {
        return ParentOf(entry, entry.components.size()).IsValid();
    }

    void Undo() {
        // Reverse order removes files before the folders that hold them. A folder that still
        // contains something not made here stays, as unlinkat with AT_REMOVEDIR fails on a
        // non-empty folder.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            ::unlinkat(base_.Get(), it->relative.c_str(), it->folder ? AT_REMOVEDIR : 0);
        }
        made_.clear();
    }

private:
    struct Made {
        std::string relative;
        bool folder = false;
    };

    static std::string Relative(const Entry& entry) {
        std::string relative;
        for (const std::string& name : entry.components) {
            relative += (relative.empty() ? "" : "/") + name;
        }
        return relative;
    }

    static bool WriteAll(int fd, const char* bytes, size_t length) {
        while (length > 0) {
            const ssize_t written = ::write(fd, bytes, length);
            // An interrupted write is retried and a partial write advances through the buffer. A
            // zero or failed write returns false.
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return false;
            }
            bytes += written;
            length -= static_cast<size_t>(written);
        }
        return true;
    }

    UniqueFd base_;
    std::vector<Made> made_;
};

// Every entry's header, checked before anything is written; none when one is refused.
std::optional<std::vector<Entry>> ReadEntries(unzFile zip, const ZipLimits& limits) {
    unz_global_info64 global{};
    // The entry count from the central directory is checked against maxEntries before any header
    // is read.
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK || global.number_entry > limits.maxEntries) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    if (global.number_entry == 0) {
        return entries;
    }
    std::uint64_t declared = 0;
    for (int status = unzGoToFirstFile(zip); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(zip)) {
        Entry entry;
        std::uint64_t size = 0;
        // The entries.size() check also stops an archive whose walk lists more entries than its
        // global count.
        if (status != UNZ_OK || entries.size() >= limits.maxEntries ||
            !ReadEntry(zip, entry, size)) {
            return std::nullopt;
        }
        declared += size;
        // Each entry's size and the running sum are both bounded by maxTotalBytes, so an oversized
        // archive is refused before anything is written.
        if (size > limits.maxTotalBytes || declared > limits.maxTotalBytes) {
            return std::nullopt;
        }
        entries.push_back(std::move(entry));
    }
    // The walk must end with exactly the count that the central directory gave.
    if (entries.size() != global.number_entry) {
        return std::nullopt;
    }
    return entries;
}

}  // namespace

ZipExtractResult ExtractZip(const CString& zipPath, const CString& folder,
                            const ZipLimits& limits) {
    const std::string path = WideToUtf8(zipPath);
    const ZipHandle zip(unzOpen64(path.c_str()));
    if (!zip) {
        return ZipExtractResult::CannotOpen;
    }
    const std::optional<std::vector<Entry>> entries = ReadEntries(zip.get(), limits);
    if (!entries) {
        return ZipExtractResult::Refused;
    }
    // The target folder is opened once; every later path is resolved relative to this descriptor.
    Extraction extraction(
        UniqueFd(::open(WideToUtf8(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    if (!extraction.IsValid()) {
        return ZipExtractResult::Refused;
    }
    std::uint64_t total = 0;
    size_t index = 0;
    // The second pass follows the same order as ReadEntries, so index pairs each position with its
    // checked header.
    for (int status = entries->empty() ? UNZ_END_OF_LIST_OF_FILE : unzGoToFirstFile(zip.get());
         status == UNZ_OK && index < entries->size();
         status = unzGoToNextFile(zip.get()), ++index) {
        const Entry& entry = (*entries)[index];
        const bool done = entry.directory
                              ? extraction.MakeFolder(entry)
                              : extraction.WriteFile(zip.get(), entry, total, limits.maxTotalBytes);
        if (!done) {
            extraction.Undo();
            return ZipExtractResult::Refused;
        }
    }
    // If unzGoToNextFile fails before all checked entries are written, the loop ends early, and
    // that too undoes everything.
    if (index != entries->size()) {
        extraction.Undo();
        return ZipExtractResult::Refused;
    }
    return ZipExtractResult::Extracted;
}
