/*
 * Writes a profile with its macros to an exchange XML file and reads one back into the database.
 * Export lists the profile's key assignments as item elements, then writes a macroinfo element
 * with its events for each key that runs a macro. Import first reads and checks the file through
 * ReadProfileFile, then stores its macros and profile inside one database transaction, rewriting
 * each key's macro id to the id the macro has in this database.
 */
#include "profiles/profile_exchange_file.h"

#include <map>
#include <utility>

#include "macros/macro_exchange_file.h"
#include "macros/macro_exchange_items.h"
#include "profiles/profile_file_reader.h"
#include "xml/xml_document.h"

namespace {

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

// A macro the database does not return is still written, with a default MacroRecord's fields and
// no events.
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

// A stored macro counts as the file's macro only when both its id and its name match.
bool IsStoredMacro(const std::vector<MacroRecord>& stored, const FileMacro& macro) {
    for (const MacroRecord& record : stored) {
        if (record.macro_id == macro.fileId && record.name == macro.fileName) {
            return true;
        }
    }
    return false;
}

// Stores the file's macros and profile; false as soon as the database refuses a step.
bool StoreProfileFile(DeviceDatabase& database, const ProfileFileContents& file,
                      ProfileImportResult& result) {
    std::vector<MacroRecord> stored;
    database.ListMacros(stored);
    std::map<int, int> macroIds;  // file id to id in this database
    for (const FileMacro& macro : file.macros) {
        // Example: file macro 3 named A matches stored macro 3 named A and keeps id 3; file macro
        // 4, not stored, is stored anew, say as 9, and keys with value 4 then point to 9. Only
        // newly stored macros go into result.macros.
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
    profile.name = file.name;
    const int profileId = database.InsertProfile(profile);
    if (profileId <= 0) {
        return false;
    }
    // Each key is a copy, so file.keys keep their file ids; the new profile id and the mapped
    // macro id are set on the copy.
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
    result.name = file.name;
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
    // One entry per macro key, in key order, so a macro on several keys is written once per key.
    std::vector<int> macroIds;
    for (const KeyAssignment& key : keys) {
        WriteKeyItem(document, key);
        if (key.macro_type == kMacroFunctionType) {
            macroIds.push_back(key.macro_value);
        }
    }
    document.LeaveElement();
    // The macro elements follow the closed key list.
    for (const int macroId : macroIds) {
        WriteMacroInfo(document, database, macroId);
    }
    return SaveExchangeDocument(document, path);
}

ProfileImportResult ImportProfileFile(DeviceDatabase& database, const CString& path,
                                      const KeyPositionMap& layoutKeys) {
    ProfileImportResult result;
    ProfileFileContents file;
    result.status = ReadProfileFile(path, layoutKeys, file);
    if (result.status != ExchangeFileStatus::kDone) {
        return result;
    }
    // Any failure, including a transaction that cannot start or commit, returns a fresh result
    // holding only kDatabaseFailed, so the partial profile id and macro list are dropped.
    DeviceDatabase::Transaction transaction(database);
    if (!transaction.IsActive() || !StoreProfileFile(database, file, result) ||
        !transaction.Commit()) {
        ProfileImportResult failed;
        failed.status = ExchangeFileStatus::kDatabaseFailed;
        return failed;
    }
    return result;
}
