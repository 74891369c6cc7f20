// Reads arbitrary bytes as the netstrings of a second start's request. What reads must be the
// one way of writing its strings, and any strings written must read back as they were.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "os/net_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> strings;
    if (ReadNetStrings(bytes, strings) && NetStrings(strings) != bytes) {
        std::abort();
    }

    // The input cut at each comma into strings of its own, written and read back.
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t comma = bytes.find(','); comma != std::string_view::npos;
         comma = bytes.find(',', from)) {
        pieces.emplace_back(bytes.substr(from, comma - from));
        from = comma + 1;
    }
    pieces.emplace_back(bytes.substr(from));
    std::vector<std::string> back;
    if (!ReadNetStrings(NetStrings(pieces), back) || back != pieces) {
        std::abort();
    }
    return 0;
}
