/*
 * Turns a loaded profile exchange document into ProfileFileContents in two passes over one
 * XmlDocument, whose current position is state that every step shares. First the root's macroinfo
 * elements are collected, keeping the first of each file id. Then the position is reset and the
 * items under profile/keyitems are read. The set of ids the file defines filters the macro keys,
 * and the set the surviving keys play then filters the macros. So the result holds no macro key
 * without its macro and no macro without a key.
 */
#include "profiles/profile_file_reader.h"

#include <map>
#include <set>
#include <utility>

#include "macros/exchange_values.h"
#include "macros/macro_exchange_items.h"
#include "profiles/imported_assignment.h"
#include "xml/xml_document.h"

namespace {

// The `macroinfo` children of the root, the first of each file id.
std::vector<FileMacro> ReadMacros(XmlDocument& document) {
    std::vector<FileMacro> macros;
    std::set<int> seen;
    while (document.FindElement(L"macroinfo")) {
        FileMacro macro;
        macro.fileId = ExchangeNumber(document.GetAttribute(L"macro_id"));
        // A repeated id is skipped before any of its attributes or items are read: ids 5, 7, 5
        // give two macros, and the second 5 is ignored whole.
        if (!seen.insert(macro.fileId).second) {
            continue;
        }
        macro.fileName = document.GetAttribute(L"name");
        macro.record = ReadMacroOptions(document, true);
        macro.record.name = ExchangeText(macro.fileName);
        // Entering the macroinfo and leaving it again returns the position to the root level, so
        // the next FindElement looks among the following siblings; this happens whether or not
        // macroitems was found.
        document.EnterElement();
        if (document.FindElement(L"macroitems") && document.EnterElement()) {
            macro.events = ReadMacroItems(document);
            document.LeaveElement();
        }
        document.LeaveElement();
        macros.push_back(std::move(macro));
    }
    return macros;
}

KeyAssignment ReadKeyItem(const XmlDocument& document) {
    const auto number = [&](const wchar_t* name) {
        return ExchangeNumber(document.GetAttribute(name));
    };
    KeyAssignment key;
    key.fn_layer = number(L"fn_layer");
    key.key_code = number(L"key_code");
    key.layout_value = number(L"layout_value");
    key.layout_desc = ExchangeText(document.GetAttribute(L"layout_desc"));
    key.macro_type = number(L"macro_type");
    key.macro_value = number(L"macro_value");
    key.macro_value2 = number(L"macro_value2");
    key.macro_value3 = number(L"macro_value3");
    key.macro_desc = ExchangeText(document.GetAttribute(L"macro_desc"));
    return key;
}

// The keys that will be stored, in the order in which storing them one by one would leave
// them: of several items for one key and layer, the last one in its place.
std::vector<KeyAssignment> ReadKeys(XmlDocument& document, const KeyPositionMap& layoutKeys,
                                    const std::set<int>& fileMacroIds) {
    std::vector<std::pair<KeyAssignment, bool>> items;  // the item, and whether it still counts
    // Maps each (fn_layer, key_code) slot to the index in `items` of the latest item that still
    // counts for it.
    std::map<std::pair<int, int>, size_t> latest;
    while (document.FindElement(L"item")) {
        KeyAssignment key = ReadKeyItem(document);
        // Rejected items, and macro keys whose macro_value names no macroinfo of this file, are
        // dropped before the slot lookup, so they never void an earlier valid item for the same
        // key.
        if (!NormalizeImportedAssignment(key, layoutKeys) ||
            (key.macro_type == kMacroFunctionType && !fileMacroIds.contains(key.macro_value))) {
            continue;
        }
        const auto slot = std::make_pair(key.fn_layer, key.key_code);
        // A later item voids the earlier one and takes a new place at the end: items A (key 4), B
        // (key 5), C (key 4) give B, C.
        if (const auto found = latest.find(slot); found != latest.end()) {
            items[found->second].second = false;
        }
        latest[slot] = items.size();
        items.emplace_back(std::move(key), true);
    }
    std::vector<KeyAssignment> keys;
    for (auto& [key, counts] : items) {
        if (counts) {
            keys.push_back(std::move(key));
        }
    }
    return keys;
}

ProfileFileContents ReadContents(XmlDocument& document, const KeyPositionMap& layoutKeys) {
    ProfileFileContents file;
    std::vector<FileMacro> macros = ReadMacros(document);
    std::set<int> fileMacroIds;
    for (const FileMacro& macro : macros) {
        fileMacroIds.insert(macro.fileId);
    }

    // The keys from the root's first child on.
    document.ResetPosition();
    document.FindElement(L"profile");
    document.EnterElement();
    // When keyitems is missing or cannot be entered, the profile gets no keys, and so below no
    // macros either.
    if (document.FindElement(L"keyitems") && document.EnterElement()) {
        file.keys = ReadKeys(document, layoutKeys, fileMacroIds);
    }

    // Only macros that a kept key plays are returned, in the order ReadMacros found them. A
    // macroinfo whose keys were all dropped or superseded is left out.
    std::set<int> played;
    for (const KeyAssignment& key : file.keys) {
        if (key.macro_type == kMacroFunctionType) {
            played.insert(key.macro_value);
        }
    }
    for (FileMacro& macro : macros) {
        if (played.contains(macro.fileId)) {
            file.macros.push_back(std::move(macro));
        }
    }
    return file;
}

}  // namespace

ExchangeFileStatus ReadProfileFile(const CString& path, const KeyPositionMap& layoutKeys,
                                   ProfileFileContents& contents) {
    XmlDocument document;
    const ExchangeFileStatus status = LoadExchangeDocument(path, L"profile", document);
    if (status != ExchangeFileStatus::kDone) {
        return status;
    }
    // `contents` is assigned only after a kDone load, so a failed read leaves the caller's value
    // as it was. The name comes from the path alone.
    contents = ReadContents(document, layoutKeys);
    contents.name = ExchangeNameFromPath(path);
    return ExchangeFileStatus::kDone;
}
