// Reads arbitrary bytes as a layout file and builds the key model from what it found. Whatever
// the file says, every key, position and grid cell stays inside its table, and the maps and
// the grid agree with the keys.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "fuzz/fuzz_file.h"
#include "keys/key_model.h"
#include "keys/layout_reader.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckLayout(const KeyLayout& layout, bool sound) {
    Check(sound == !layout.keys.empty());
    Check(layout.grid.RowCount() >= 0 && layout.grid.RowCount() <= KeyGrid::kRows);
    Check(layout.grid.ColumnCount() >= 0 && layout.grid.ColumnCount() <= KeyGrid::kColumns);
    std::set<int> codes;
    std::set<int> positions;
    for (const KeyItem& key : layout.keys) {
        Check(key.code >= 1 && key.code <= 0xFE && codes.insert(key.code).second);
        Check(key.keyIndex >= 0 && key.keyIndex < kKeyPositions &&
              positions.insert(key.keyIndex).second);
        Check(key.rect.Width() >= 0 && key.rect.Height() >= 0);
        Check(key.name.size() <= kMaxLayoutTextLength &&
              key.description.size() <= kMaxLayoutTextLength);
        Check((key.row == -1 && key.column == -1) || KeyGrid::IsCell(key.row, key.column));
    }
    // A filled cell holds the code of a key placed there.
    for (int row = 0; row < KeyGrid::kRows; ++row) {
        for (int column = 0; column < KeyGrid::kColumns; ++column) {
            const int cell = layout.grid.Cell(row, column);
            if (cell == KeyGrid::kNoKey) {
                continue;
            }
            bool placed = false;
            for (const KeyItem& key : layout.keys) {
                placed = placed || (key.code == cell && key.row == row && key.column == column);
            }
            Check(placed);
        }
    }
    if (layout.firmware) {
        Check(layout.firmware->file.find(L'/') == CString::npos);
    }

    const KeyModel model = BuildKeyModel(KeyModel(), layout, 1, L"k", L"l");
    Check(model.positions.Size() == layout.keys.size());
    for (const KeyItem& key : layout.keys) {
        Check(model.positions.PositionOf(key.code) == key.keyIndex);
        Check(model.FindKey(key.code) != nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = WriteFuzzFile(std::string(reinterpret_cast<const char*>(data), size));
    KeyLayout layout;
    const bool sound = ReadLayoutFile(Utf8ToWide(path), layout);
    CheckLayout(layout, sound);
    return 0;
}
