#include "profiles/profile_exchange_file.h"

#include <map>
#include <set>
#include <utility>

#include "macros/exchange_values.h"
#include "macros/macro_exchange_items.h"
#include "pages/language_texts.h"
#include "profiles/imported_assignment.h"
#include "xml/xml_document.h"

namespace {

// A macro as the file holds it, under the id it had in the exporting database.
struct FileMacro {
    int fileId = 0;
    // The name as written, for recognising a macro this database holds already.
    CString fileName;
    MacroRecord record;
    std::vector<MacroEvent> events;
};

struct ProfileFile {
    std::vector<FileMacro> macros;
    std::vector<KeyAssignment> keys;
};

void WriteKeyItem(XmlDocument& document, const KeyAssignment& key) {
    document.AddElement(L"item");
    document.SetAttribute(L"fn_layer", key.fn_layer);
    document.SetAttribute(L"key_code", key.key_code);
    document.SetAttribute(L"layout_value", key.layout_value);
    document.SetAttribute(L"layout_desc", key.layout_desc);
    document.SetAttribute(L"macro_type", key.macro_type);
    document.SetAttribute(L"macro_value", key.macro_value);
    document.SetAttribute(L"macro_value2", key.macro_value2);
    document.SetAttribute(L"macro_value3", key.macro_value3);
    document.SetAttribute(L"macro_desc", key.macro_desc);
}

void WriteMacroInfo(XmlDocument& document, DeviceDatabase& database, int macroId) {
    MacroRecord macro;
    std::vector<MacroEvent> events;
    if (database.GetMacro(macroId, macro)) {
        database.ListMacroEvents(macroId, events);
    }
    document.AddElement(L"macroinfo");
    document.SetAttribute(L"name", macro.name);
    document.SetAttribute(L"macro_id", macro.macro_id);
    document.SetAttribute(L"times", macro.play_times);
    document.SetAttribute(L"type", macro.delay_type);
    document.SetAttribute(L"delaytime", macro.delay_time);
    document.EnterElement();
    document.AddElement(L"macroitems");
    document.EnterElement();
    WriteMacroItems(document, events);
    document.LeaveElement();
    document.LeaveElement();
}

// The `macroinfo` children of the root, the first of each file id.
std::vector<FileMacro> ReadMacros(XmlDocument& document) {
    std::vector<FileMacro> macros;
    std::set<int> seen;
    while (document.FindElement(L"macroinfo")) {
        FileMacro macro;
        macro.fileId = ExchangeNumber(document.GetAttribute(L"macro_id"));
        if (!seen.insert(macro.fileId).second) {
            continue;
        }
        macro.fileName = document.GetAttribute(L"name");
        macro.record = ReadMacroOptions(document, true);
        macro.record.name = ExchangeText(macro.fileName);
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
    std::map<std::pair<int, int>, size_t> latest;
    while (document.FindElement(L"item")) {
        KeyAssignment key = ReadKeyItem(document);
        if (!NormalizeImportedAssignment(key, layoutKeys) ||
            (key.macro_type == kMacroFunctionType && !fileMacroIds.contains(key.macro_value))) {
            continue;
        }
        const auto slot = std::make_pair(key.fn_layer, key.key_code);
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

ProfileFile ReadProfileFile(XmlDocument& document, const KeyPositionMap& layoutKeys) {
    ProfileFile file;
    std::vector<FileMacro> macros = ReadMacros(document);
    std::set<int> fileMacroIds;
    for (const FileMacro& macro : macros) {
        fileMacroIds.insert(macro.fileId);
    }

    // The keys from the root's first child on.
    document.ResetPosition();
    document.FindElement(L"profile");
    document.EnterElement();
    if (document.FindElement(L"keyitems") && document.EnterElement()) {
        file.keys = ReadKeys(document, layoutKeys, fileMacroIds);
    }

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

bool IsStoredMacro(const std::vector<MacroRecord>& stored, const FileMacro& macro) {
    for (const MacroRecord& record : stored) {
        if (record.macro_id == macro.fileId && record.name == macro.fileName) {
            return true;
        }
    }
    return false;
}

// Stores the file's macros and profile; false as soon as the database refuses a step.
bool StoreProfileFile(DeviceDatabase& database, const ProfileFile& file, const CString& name,
                      ProfileImportResult& result) {
    std::vector<MacroRecord> stored;
    database.ListMacros(stored);
    std::map<int, int> macroIds;  // file id to id in this database
    for (const FileMacro& macro : file.macros) {
        if (IsStoredMacro(stored, macro)) {
            macroIds[macro.fileId] = macro.fileId;
            continue;
        }
        const int macroId = StoreImportedMacro(database, macro.record, macro.events);
        if (macroId <= 0) {
            return false;
        }
        macroIds[macro.fileId] = macroId;
        result.macros.push_back({macroId, macro.record.name});
    }

    ProfileRecord profile;
    profile.name = name;
    const int profileId = database.InsertProfile(profile);
    if (profileId <= 0) {
        return false;
    }
    for (KeyAssignment key : file.keys) {
        key.profile = profileId;
        if (key.macro_type == kMacroFunctionType) {
            key.macro_value = macroIds[key.macro_value];
        }
        // Every key kept has a value, so storing it always writes a row.
        if (database.SaveKeyAssignment(key) <= 0) {
            return false;
        }
    }
    result.profileId = profileId;
    result.name = name;
    return true;
}

}  // namespace

ExchangeFileStatus ExportProfileFile(DeviceDatabase& database, int profileId,
                                     const CString& displayName, const CString& path) {
    XmlDocument document = NewExchangeDocument(L"profile");
    document.AddElement(L"profileinfo");
    document.SetAttribute(L"name", displayName);
    document.AddElement(L"keyitems");
    document.EnterElement();
    std::vector<KeyAssignment> keys;
    database.ListKeyAssignments(profileId, 0, keys);
    std::vector<int> macroIds;
    for (const KeyAssignment& key : keys) {
        WriteKeyItem(document, key);
        if (key.macro_type == kMacroFunctionType) {
            macroIds.push_back(key.macro_value);
        }
    }
    document.LeaveElement();
    for (const int macroId : macroIds) {
        WriteMacroInfo(document, database, macroId);
    }
    return SaveExchangeDocument(document, path);
}

ProfileImportResult ImportProfileFile(DeviceDatabase& database, const CString& path,
                                      const KeyPositionMap& layoutKeys) {
    XmlDocument document;
    ProfileImportResult result;
    result.status = LoadExchangeDocument(path, L"profile", document);
    if (result.status != ExchangeFileStatus::kDone) {
        return result;
    }
    const ProfileFile file = ReadProfileFile(document, layoutKeys);
    const CString name = ExchangeNameFromPath(path);

    DeviceDatabase::Transaction transaction(database);
    if (!transaction.IsActive() || !StoreProfileFile(database, file, name, result) ||
        !transaction.Commit()) {
        ProfileImportResult failed;
        failed.status = ExchangeFileStatus::kDatabaseFailed;
        return failed;
    }
    return result;
}

FileDialogRequest ProfileExportDialog(const LanguageTexts& texts, const CString& profileName) {
    FileDialogRequest request;
    request.kind = FileDialogKind::kSave;
    request.title = texts.GetText(kSaveDialogTitleText);
    request.filters = {{L"Profile (*.xml)", L"*.xml"}};
    request.suggestedName = SuggestedExchangeFileName(profileName);
    return request;
}

FileDialogRequest ProfileImportDialog(const LanguageTexts& texts) {
    FileDialogRequest request;
    request.kind = FileDialogKind::kOpen;
    request.title = texts.GetText(kOpenDialogTitleText);
    request.filters = {{L"Custom Key (*.xml)", L"*.xml"}};
    return request;
}
