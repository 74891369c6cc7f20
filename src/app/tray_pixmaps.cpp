/*
 * Pulls the PNG images out of a Windows icon container and turns each into a tray pixmap of
 * row-major pixels. LoadIconPixmaps reads the file, capped at 4 MiB, and hands the bytes to
 * DecodeIconPixmaps. DecodeIconPixmaps walks the header's entry table and decodes each entry
 * through the toolkit's image loader.
 */
#include "app/tray_pixmaps.h"

#include <fcntl.h>

#include <cstdint>
#include <string>

#include "lumoui/gfx/image.h"
#include "os/fd_io.h"
#include "os/unique_fd.h"

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kMaxIconFile = 4u << 20;

// Reads `count` bytes at `at` as a little-endian number: the bytes 0x01 0x02 give 0x0201, which is
// 513.
std::uint32_t Little(std::string_view bytes, size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

}  // namespace

std::vector<TrayPixmap> DecodeIconPixmaps(std::string_view bytes, int maxSize) {
    std::vector<TrayPixmap> pixmaps;
    // The header needs a zero reserved word and type 1, the icon type.
    if (bytes.size() < kHeaderSize || Little(bytes, 0, 2) != 0 || Little(bytes, 2, 2) != 1) {
        return pixmaps;
    }
    const size_t count = Little(bytes, 4, 2);
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = kHeaderSize + i * kEntrySize;
        // A table cut short by the data ends the walk, since no later entry can lie inside it.
        if (entry + kEntrySize > bytes.size()) {
            break;
        }
        const size_t size = Little(bytes, entry + 8, 4);
        const size_t offset = Little(bytes, entry + 12, 4);
        // Comparing size with the room left after offset keeps the sum from wrapping; only entries
        // that start with the eight-byte PNG signature are decoded.
        if (offset > bytes.size() || size > bytes.size() - offset || size < 8 ||
            bytes.substr(offset, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) {
            continue;
        }
        const auto image = LumoUI::Image::FromMemory(bytes.data() + offset, size);
        if (image == nullptr) {
            continue;
        }
        const LumoUI::Bitmap& bitmap = image->GetActiveBitmap();
        // Pictures that are too large are skipped rather than scaled.
        if (bitmap.Width() > maxSize || bitmap.Height() > maxSize) {
            continue;
        }
        TrayPixmap pixmap;
        pixmap.width = bitmap.Width();
        pixmap.height = bitmap.Height();
        pixmap.pixels.reserve(static_cast<size_t>(pixmap.width * pixmap.height));
        for (int y = 0; y < pixmap.height; ++y) {
            for (int x = 0; x < pixmap.width; ++x) {
                pixmap.pixels.push_back(bitmap.GetPixel(x, y));
            }
        }
        pixmaps.push_back(std::move(pixmap));
    }
    return pixmaps;
}

std::vector<TrayPixmap> LoadIconPixmaps(const CString& path, int maxSize) {
    const UniqueFd file(open(WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC));
    std::string bytes;
    if (!file.IsValid() || !ReadToEnd(file.Get(), bytes, kMaxIconFile)) {
        return {};
    }
    return DecodeIconPixmaps(bytes, maxSize);
}
