// brimlow_manpage <config.xml> <page>: writes the program's manual page, its footer naming the
// program and version of the catalogue.
#include <cstdio>
#include <fstream>

#include "device/catalogue/catalogue_reader.h"
#include "device/catalogue/match_entry_collector.h"
#include "man_page.h"

int main(int argc, char** argv) {
    // Anything other than exactly two arguments exits with 2.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <config.xml> <page>\n", argv[0]);
        return 2;
    }
    const CString path = Utf8ToWide(argv[1]);
    CString name = L"Brimlow";
    DeviceCatalogue catalogue;
    MatchEntryCollector ignored;
    // The checks run in order, so a failed name read skips loading the catalogue. Any failure, or
    // an empty version, exits with 1.
    if (!ReadProgramName(path, name) || !LoadCatalogue(path, catalogue, ignored) ||
        catalogue.facts.version.empty()) {
        std::fprintf(stderr, "%s: no program name and version in %s\n", argv[0], argv[1]);
        return 1;
    }
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    // The footer is the name, a space and the catalogue version.
    file << FormatManPage(WideToUtf8(name + L" " + catalogue.facts.version));
    file.close();
    // The stream is closed before it is checked, so a failure while flushing on close is also
    // reported.
    if (!file) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
