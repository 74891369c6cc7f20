// Macros and their events.
#include "storage/device_database.h"
#include "storage/row_readers.h"
#include "storage/sql_query.h"
#include "storage/sqlite_auto_transaction.h"

using namespace sql_query;

namespace {

// The columns are listed in the order InsertMacro and ImportMacro pass their values; macro_id is
// not among them, so a stored macro gets the id the insert hands back.
constexpr const char* kInsertMacro =
    "INSERT INTO t_macro_data(play_times, delay_type, delay_time, link_count, loop_type, name) "
    "VALUES (?, ?, ?, ?, ?, ?);";
constexpr const char* kInsertMacroEvent =
    "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) "
    "VALUES (?, ?, ?, ?, ?, ?);";
constexpr const char* kListMacroEvents =
    "SELECT * FROM t_macrorecord WHERE macro_id = ? ORDER BY record_index ASC";

// Returns what Insert gives back for the new row; ReplaceMacroEvents treats 0 as a failed insert
// and abandons the whole replacement.
int InsertEvent(SQLiteDB& database, const MacroEvent& event) {
    return Insert(database, kInsertMacroEvent, event.macro_id, event.type, event.record_index,
                  event.desc, event.value, event.delay_time);
}

}  // namespace

int DeviceDatabase::InsertMacro(const CString& name) {
    const std::lock_guard guard(lock_);
    // A new macro gets play_times 1, delay_type 1, delay_time 0, link_count 0 and loop_type 0.
    return Insert(database_, kInsertMacro, 1, 1, 0, 0, 0, name);
}

// Every option is copied as given, including link_count, which InsertMacro always sets to 0;
// record.macro_id is not used.
int DeviceDatabase::ImportMacro(const MacroRecord& record) {
    const std::lock_guard guard(lock_);
    return Insert(database_, kInsertMacro, record.play_times, record.delay_type, record.delay_time,
                  record.link_count, record.loop_type, record.name);
}

bool DeviceDatabase::RenameMacro(int macro_id, const CString& name) {
    const std::lock_guard guard(lock_);
    return Write(database_, "UPDATE t_macro_data SET name = ? WHERE macro_id = ?", name, macro_id);
}

bool DeviceDatabase::UpdateMacroOptions(const MacroRecord& record) {
    const std::lock_guard guard(lock_);
    return Write(database_,
                 "UPDATE t_macro_data SET play_times = ?, delay_type = ?, delay_time = ?, "
                 "loop_type = ? WHERE macro_id = ?",
                 record.play_times, record.delay_type, record.delay_time, record.loop_type,
                 record.macro_id);
}

bool DeviceDatabase::DeleteMacro(int macro_id) {
    const std::lock_guard guard(lock_);
    // One transaction: keys never point to a macro that is gone.
    SQLiteAutoTransaction transaction(&database_);
    // Returning here after a failed row delete lets the destructor roll back; the event and key
    // deletes below run only once the macro row is gone.
    if (!transaction.Begin() ||
        !Write(database_, "DELETE FROM t_macro_data WHERE macro_id = ?", macro_id)) {
        return false;
    }
    Write(database_, "DELETE FROM t_macrorecord WHERE macro_id = ?", macro_id);
    // Only assignments of the macro function type are removed, because macro_value means something
    // else for other types; a failure here or in End leaves the transaction to be rolled back.
    return Write(database_, "DELETE FROM t_key_macro_data WHERE macro_type = ? and macro_value = ?",
                 kMacroFunctionType, macro_id) &&
           transaction.End();
}

bool DeviceDatabase::GetMacroPlayTimes(int macro_id, int& play_times) {
    const std::lock_guard guard(lock_);
    return ReadRow(
        database_, "SELECT play_times FROM t_macro_data WHERE macro_id = ?",
        [&](const SQLiteStatement& row) { play_times = row.GetInt(0); }, macro_id);
}

bool DeviceDatabase::GetMacro(int macro_id, MacroRecord& record) {
    const std::lock_guard guard(lock_);
    return ReadRow(
        database_, "SELECT * FROM t_macro_data WHERE macro_id = ?",
        [&](const SQLiteStatement& row) { record = ReadMacroRow(row); }, macro_id);
}

int DeviceDatabase::ListMacros(std::vector<MacroRecord>& records) {
    const std::lock_guard guard(lock_);
    return ReadRows(database_, "SELECT * FROM t_macro_data", records, ReadMacroRow);
}

int DeviceDatabase::InsertMacroEvent(const MacroEvent& event) {
    const std::lock_guard guard(lock_);
    return InsertEvent(database_, event);
}

// When Begin fails, nothing is inserted and the caller is not told; otherwise each event is tried
// and End commits those that went in. Inside a DeviceDatabase::Transaction this runs as a
// savepoint of it.
void DeviceDatabase::InsertMacroEvents(const std::vector<MacroEvent>& events) {
    const std::lock_guard guard(lock_);
    SQLiteAutoTransaction transaction(&database_);
    if (!transaction.Begin()) {
        return;
    }
    for (const MacroEvent& event : events) {
        InsertEvent(database_, event);
    }
    transaction.End();
}

int DeviceDatabase::ListMacroEvents(int macro_id, std::vector<MacroEvent>& events) {
    const std::lock_guard guard(lock_);
    return ReadRows(database_, kListMacroEvents, events, ReadMacroEventRow, macro_id);
}

bool DeviceDatabase::DeleteMacroEvents(int macro_id) {
    const std::lock_guard guard(lock_);
    return Write(database_, "DELETE FROM t_macrorecord WHERE macro_id = ?", macro_id);
}

bool DeviceDatabase::ReplaceMacroEvents(int macro_id, const std::vector<MacroEvent>& events) {
    const std::lock_guard guard(lock_);
    SQLiteAutoTransaction transaction(&database_);
    if (!transaction.Begin() ||
        !Write(database_, "DELETE FROM t_macrorecord WHERE macro_id = ?", macro_id)) {
        return false;
    }
    // The event is taken by value, so macro_id can be overwritten without touching the caller's
    // vector; for example, an event with macro_id 9 passed for macro 4 is stored under 4.
    for (MacroEvent event : events) {
        event.macro_id = macro_id;
        // The first failed insert returns with the transaction still open, and its destructor
        // undoes the delete and the inserts before it; with an empty vector the macro is simply
        // left with no events.
        if (InsertEvent(database_, event) == 0) {
            return false;
        }
    }
    return transaction.End();
}

int DeviceDatabase::CountMacroActions(int macro_id) {
    const std::lock_guard guard(lock_);
    SQLiteStatement statement;
    Prepare(database_, statement, kListMacroEvents, macro_id);
    int actions = 0;
    // The loop stops at the first step that yields no row, whether the list is done or stepping
    // failed; for example, event types 1, 2, 1, 3 count 2.
    while (statement.Step() == sqlite_result::kRow) {
        // Column 2 is the event's type.
        if (statement.GetInt(2) != 1) {
            ++actions;
        }
    }
    return actions;
}
