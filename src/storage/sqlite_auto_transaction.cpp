/*
 * Opens a real transaction, or a named savepoint when the connection is already inside one, and
 * later commits or rolls back the matching kind. Begin records which kind it opened in nested_,
 * and End and the destructor choose their statements from it. End clears active_ only on success,
 * so a failed commit is still rolled back by the destructor.
 */
#include "storage/sqlite_auto_transaction.h"

#include "storage/sqlite_db.h"
#include "storage/sqlite_result.h"

namespace {

// Savepoints of one name nest: each release or rollback reaches the latest of that name.
constexpr const char* kSavepoint = "SAVEPOINT auto_transaction";
constexpr const char* kReleaseSavepoint = "RELEASE auto_transaction";
// Rolling back to a savepoint keeps it on SQLite's savepoint stack, so RELEASE follows to remove
// it.
constexpr const char* kRollbackSavepoint = "ROLLBACK TO auto_transaction; RELEASE auto_transaction";

}  // namespace

SQLiteAutoTransaction::SQLiteAutoTransaction(SQLiteDB* database) : database_(database) {}

SQLiteAutoTransaction::~SQLiteAutoTransaction() {
    if (active_) {
        database_->Execute(nested_ ? kRollbackSavepoint : "ROLLBACK");
    }
}

bool SQLiteAutoTransaction::Begin() {
    if (active_ || database_ == nullptr) {
        return false;
    }
    nested_ = database_->InTransaction();
    active_ = database_->Execute(nested_ ? kSavepoint : "BEGIN") == sqlite_result::kOk;
    return active_;
}

bool SQLiteAutoTransaction::End() {
    if (!active_) {
        return false;
    }
    if (database_->Execute(nested_ ? kReleaseSavepoint : "END") != sqlite_result::kOk) {
        return false;
    }
    active_ = false;
    return true;
}
