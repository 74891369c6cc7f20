// Update packages are signed: beside each package the server offers `<package>.sig`, a
// detached Ed25519 signature of the package's bytes, checked against the public key shipped in
// the program folder. Nothing from a package runs unless its signature holds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "lumoui/base/cstring.h"

using UpdatePublicKey = std::array<std::uint8_t, 32>;

// The key file holds the key as 64 hexadecimal digits, white space around them allowed. None
// when the file is missing or holds anything else.
std::optional<UpdatePublicKey> ReadUpdatePublicKey(const CString& path);

// True when `signature` (64 bytes) is the key's signature of the file's bytes.
bool VerifyPackageSignature(const CString& packagePath, std::string_view signature,
                            const UpdatePublicKey& key);
