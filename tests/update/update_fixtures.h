// Update packages made by tests: zip archives with chosen entries (also hostile ones), and
// Ed25519 key pairs and signatures.
#pragma once

#include <minizip/zip.h>
#include <sodium.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

struct ZipEntrySpec {
    std::string name{};
    std::string data{};
    // The entry's Unix type and permissions; 0 leaves them out, as archives made on Windows do.
    std::uint32_t unixMode = S_IFREG | 0644;
    // A size other than the data's, stored with deflated data as it stands.
    std::optional<std::uint64_t> claimedSize{};
};

// Writes the archive to `path`; false when minizip refuses.
inline bool WriteZip(const std::string& path, const std::vector<ZipEntrySpec>& entries) {
    zipFile zip = zipOpen64(path.c_str(), 0);
    if (zip == nullptr) {
        return false;
    }
    bool ok = true;
    for (const ZipEntrySpec& entry : entries) {
        zip_fileinfo info{};
        info.external_fa = static_cast<uLong>(entry.unixMode) << 16;
        const uLong madeBy = entry.unixMode != 0 ? (3u << 8) | 20 : 20;
        const bool raw = entry.claimedSize.has_value();
        ok = ok &&
             zipOpenNewFileInZip4(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_BEST_COMPRESSION, raw ? 1 : 0, -MAX_WBITS, 8,
                                  Z_DEFAULT_STRATEGY, nullptr, 0, madeBy, 0) == ZIP_OK;
        std::string data = entry.data;
        if (raw) {
            // Deflate by hand so that the stored size can be anything.
            z_stream stream{};
            deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                         Z_DEFAULT_STRATEGY);
            std::string packed(deflateBound(&stream, entry.data.size()), '\0');
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entry.data.data()));
            stream.avail_in = static_cast<uInt>(entry.data.size());
            stream.next_out = reinterpret_cast<Bytef*>(packed.data());
            stream.avail_out = static_cast<uInt>(packed.size());
            deflate(&stream, Z_FINISH);
            packed.resize(stream.total_out);
            deflateEnd(&stream);
            data = packed;
        }
        ok = ok &&
             zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
        if (raw) {
            const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                                    static_cast<uInt>(entry.data.size()));
            ok = ok && zipCloseFileInZipRaw64(zip, *entry.claimedSize, crc) == ZIP_OK;
        } else {
            ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
        }
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

struct SigningKey {
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};

    SigningKey() {
        if (sodium_init() >= 0) {
            crypto_sign_keypair(publicKey.data(), secretKey.data());
        }
    }

    // The public key as the program folder's key file holds it.
    std::string PublicKeyFile() const {
        std::string hex(publicKey.size() * 2 + 1, '\0');
        sodium_bin2hex(hex.data(), hex.size(), publicKey.data(), publicKey.size());
        hex.pop_back();
        return hex + "\n";
    }

    // A detached signature of `bytes`.
    std::string Sign(const std::string& bytes) const {
        std::string signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                             secretKey.data());
        return signature;
    }
};

// Every file and folder below `root`, relative to it, in order.
inline std::vector<std::string> FilesBelow(const std::string& root) {
    std::vector<std::string> found;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        found.push_back(std::filesystem::relative(it->path(), root).string());
    }
    std::sort(found.begin(), found.end());
    return found;
}
