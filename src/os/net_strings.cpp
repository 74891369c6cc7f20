#include "os/net_strings.h"

#include <charconv>

std::string NetStrings(const std::vector<std::string>& strings) {
    std::string out;
    for (const std::string& text : strings) {
        out += std::to_string(text.size()) + ":" + text + ",";
    }
    return out;
}

bool ReadNetStrings(std::string_view bytes, std::vector<std::string>& strings) {
    strings.clear();
    while (!bytes.empty()) {
        size_t length = 0;
        const auto [end, error] =
            std::from_chars(bytes.data(), bytes.data() + bytes.size(), length);
        const size_t digits = static_cast<size_t>(end - bytes.data());
        // A length has one way of being written: no sign, no leading zero.
        if (error != std::errc() || digits == 0 || (digits > 1 && bytes[0] == '0') ||
            digits == bytes.size() || *end != ':') {
            return false;
        }
        bytes.remove_prefix(digits + 1);
        // The string and its comma must both be there; a length beyond them is refused before
        // anything is taken for it.
        if (length >= bytes.size() || bytes[length] != ',') {
            return false;
        }
        strings.emplace_back(bytes.substr(0, length));
        bytes.remove_prefix(length + 1);
    }
    return true;
}
