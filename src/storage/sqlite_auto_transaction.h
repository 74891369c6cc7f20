// A transaction that is rolled back when it goes out of scope before it was ended. Begun
// inside a transaction that is already open, it is a savepoint of that one: ending it keeps its
// changes for the outer transaction to commit, abandoning it undoes only its own.
#pragma once

class SQLiteDB;

class SQLiteAutoTransaction {
public:
    explicit SQLiteAutoTransaction(SQLiteDB* database);
    // Rolls back a transaction that was begun and not ended.
    virtual ~SQLiteAutoTransaction();
    SQLiteAutoTransaction(const SQLiteAutoTransaction&) = delete;
    SQLiteAutoTransaction& operator=(const SQLiteAutoTransaction&) = delete;

    // False when already active, without a database or when "BEGIN" fails.
    bool Begin();
    // Commits with "END". When that fails the transaction stays active, so that it is rolled
    // back rather than left open.
    bool End();

    bool IsActive() const { return active_; }

private:
    SQLiteDB* database_;
    bool active_ = false;
    bool nested_ = false;
};
