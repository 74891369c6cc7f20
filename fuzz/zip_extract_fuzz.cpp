// Feeds arbitrary bytes to the package extraction as a downloaded zip archive, and checks that
// whatever it holds, nothing lands beside the extraction folder and a refused archive leaves
// the folder empty.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_file.h"
#include "update/zip_extractor.h"

namespace fs = std::filesystem;

namespace {

// <scratch>/out, made once per process; <scratch> holds nothing else.
const fs::path& ScratchFolder() {
    static const fs::path scratch = [] {
        std::string pattern = "/tmp/brimlow-fuzz-zip-XXXXXX";
        return fs::path(mkdtemp(pattern.data()) != nullptr ? pattern : "");
    }();
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& scratch = ScratchFolder();
    if (scratch.empty()) {
        return 0;
    }
    const fs::path out = scratch / "out";
    fs::remove_all(out);
    fs::create_directory(out);
    const std::string& zip =
        WriteFuzzFile(std::string_view(reinterpret_cast<const char*>(data), size));
    const ZipExtractResult result =
        ExtractZip(Utf8ToWide(zip), Utf8ToWide(out.string()),
                   ZipLimits{.maxTotalBytes = 1 << 20, .maxEntries = 64});
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch)) {
        if (entry.path() != out) {
            std::abort();
        }
    }
    if (result != ZipExtractResult::Extracted && !fs::is_empty(out)) {
        std::abort();
    }
    return 0;
}
