/*
 * Reads a layout file's device.info > Keyboard element into a KeyboardLayout: the picture name and
 * size, then every key under KeyItems with its hexadecimal code, name and rectangle. A missing
 * element, an unnamed picture or a non-positive size prints a message to stderr and gives no
 * layout. A Keyboard element without KeyItems still gives a layout, with no keys.
 */
#include "layout_reader.h"

#include <algorithm>
#include <iostream>
#include <string_view>

#include "device/catalogue/number_text.h"
#include "xml/xml_document.h"

namespace {

// x, y, width and height of a key's `rect`, separated by "#".
void ReadRect(const CString& rect, LayoutKey& key) {
    // For "10#20#30#40" the fields take 10, 20, 30 and 40. A missing "#" makes find return npos,
    // which min clamps to the string's end, so any later fields parse an empty view.
    size_t start = 0;
    for (int* field : {&key.x, &key.y, &key.width, &key.height}) {
        const size_t hash = std::min(rect.find(L'#', start), rect.size());
        *field = ParseDecimal(std::wstring_view(rect).substr(start, hash - start));
        // Clamping keeps start at most size, so substr never starts past the end.
        start = std::min(hash + 1, rect.size());
    }
}

}  // namespace

std::optional<KeyboardLayout> ReadKeyboardLayout(const std::string& path) {
    XmlDocument xml;
    if (!xml.LoadFile(Utf8ToWide(path)) || !xml.FindElement(L"device.info") ||
        !xml.EnterElement() || !xml.FindElement(L"Keyboard")) {
        std::cerr << path << ": no device.info > Keyboard element\n";
        return std::nullopt;
    }
    KeyboardLayout layout;
    layout.image = WideToUtf8(xml.GetAttribute(L"image"));
    layout.width = ParseDecimal(xml.GetAttribute(L"width"));
    layout.height = ParseDecimal(xml.GetAttribute(L"height"));
    if (layout.image.empty() || layout.width <= 0 || layout.height <= 0) {
        std::cerr << path << ": the Keyboard element names no picture of a positive size\n";
        return std::nullopt;
    }
    // Steps into the Keyboard element's children. Keys are read only inside KeyItems, in document
    // order.
    if (xml.EnterElement() && xml.FindElement(L"KeyItems") && xml.EnterElement()) {
        while (xml.FindElement(L"key")) {
            LayoutKey key;
            key.code = ParseHexadecimal(xml.GetAttribute(L"code"));
            key.name = WideToUtf8(xml.GetAttribute(L"name"));
            ReadRect(xml.GetAttribute(L"rect"), key);
            layout.keys.push_back(key);
        }
    }
    return layout;
}
