/*
 * Reads the update public key from a hex text file and checks a package's detached signature with
 * libsodium. The package is read through a read-only memory mapping of the whole file. SodiumReady
 * initialises libsodium once per process, and MappedFile owns the mapping for the length of one
 * verification.
 */
#include "update/package_signature.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cctype>
#include <mutex>
#include <string>

#include "os/unique_fd.h"

namespace {

// The key needs 64 digits. This bound leaves room for white space while limiting the read.
constexpr size_t kMaxKeyFile = 1024;

bool SodiumReady() {
    static std::once_flag once;
    static bool ready = false;
    // sodium_init returns 0 on first success and 1 when already initialised, so both count as
    // ready. The result is kept for every later call.
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

// A read-only mapping of a whole file, released with the object.
class MappedFile {
public:
    explicit MappedFile(const std::string& path) {
        const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        // O_NOFOLLOW refuses a symbolic link as the last part of the path, and S_ISREG refuses
        // directories and devices. Either way valid_ stays false.
        if (!fd.IsValid() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return;
        }
        size_ = static_cast<size_t>(info.st_size);
        valid_ = true;
        // An empty regular file is valid but not mapped, since mmap refuses a length of zero; Data
        // stays null.
        if (size_ == 0) {
            return;
        }
        void* data = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
        if (data == MAP_FAILED) {
            valid_ = false;
            return;
        }
        data_ = static_cast<const unsigned char*>(data);
    }
    ~MappedFile() {
        if (data_ != nullptr) {
            ::munmap(const_cast<unsigned char*>(data_), size_);
        }
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool IsValid() const { return valid_; }
    const unsigned char* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
    bool valid_ = false;
};

}  // namespace

std::optional<UpdatePublicKey> ReadUpdatePublicKey(const CString& path) {
    const UniqueFd fd(::open(WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsValid()) {
        return std::nullopt;
    }
    // One byte more than the limit is asked for, so a longer file reads 1025 bytes and is refused.
    std::string text(kMaxKeyFile + 1, '\0');
    const ssize_t length = ::read(fd.Get(), text.data(), text.size());
    if (length <= 0 || static_cast<size_t>(length) > kMaxKeyFile) {
        return std::nullopt;
    }
    text.resize(static_cast<size_t>(length));
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    // A file of only white space holds no key.
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::string hex = text.substr(first, last - first + 1);
    UpdatePublicKey key{};
    size_t decoded = 0;
    // Exactly 64 characters are required. With no characters to ignore, sodium_hex2bin fails on
    // any non-hex character, and it must then have decoded 32 bytes.
    if (hex.size() != key.size() * 2 ||
        sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &decoded,
                       nullptr) != 0 ||
        decoded != key.size()) {
        return std::nullopt;
    }
    return key;
}

bool VerifyPackageSignature(const CString& packagePath, std::string_view signature,
                            const UpdatePublicKey& key) {
    if (!SodiumReady() || signature.size() != crypto_sign_BYTES) {
        return false;
    }
    const MappedFile package(WideToUtf8(packagePath));
    if (!package.IsValid()) {
        return false;
    }
    // An empty package still needs a non-null message pointer. With size 0, no byte of kEmpty is
    // read.
    static const unsigned char kEmpty = 0;
    // crypto_sign_verify_detached returns 0 only when the signature holds for these bytes under
    // this key.
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       package.Data() != nullptr ? package.Data() : &kEmpty,
                                       package.Size(), key.data()) == 0;
}
