// The thin wrappers of the SQLite connection, statements and transactions.
#include <gtest/gtest.h>

#include <string>

#include "storage/database_files.h"
#include "storage/sqlite_auto_transaction.h"
#include "storage/sqlite_db.h"
#include "storage/sqlite_result.h"
#include "storage/sqlite_statement.h"
#include "support/temp_folder.h"

namespace {

// Flags are ORed together; without kOpenCreate, opening a missing file fails, as the
// kOpenReadWrite-only open in OpenFailsWithoutAPathOrAFolder shows.
constexpr int kCreate = SQLiteDB::kOpenReadWrite | SQLiteDB::kOpenCreate | SQLiteDB::kOpenFullMutex;

// Each test gets a fresh temporary folder, a database file w.db inside it, an open connection and
// an empty table t whose AUTOINCREMENT id keeps rows in insert order.
class SQLiteWrappersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db_.Open(path_, kCreate));
        ASSERT_EQ(db_.Execute("CREATE TABLE t(id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)"),
                  sqlite_result::kOk);
    }

    // Reads the stored values in id order, so in insert order, by opening the file path rather
    // than going through db_.
    std::vector<std::string> Values() { return QueryColumn(path_, "SELECT v FROM t ORDER BY id"); }

    TempFolder folder_;
    // folder_ is declared before path_, so it is built first and path_ can be made from it;
    // members are destroyed in reverse, so db_ goes before the folder does.
    const std::string path_ = folder_ / "w.db";
    SQLiteDB db_;
};

// A default-constructed connection and statement give kMisuse or a neutral value (false, -1, 0,
// nullptr, empty string) for every call; Close on a connection that was never opened still counts
// as success.
TEST(SQLiteWrappersClosedTest, WithoutConnectionOrStatementEverythingIsMisuse) {
    SQLiteDB db;
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(db.Close());
    SQLiteStatement statement;
    EXPECT_EQ(db.Prepare(statement, "SELECT 1"), sqlite_result::kMisuse);
    EXPECT_EQ(db.Execute("SELECT 1"), sqlite_result::kMisuse);
    EXPECT_EQ(db.LastInsertId(), -1);

    // An unprepared statement already counts as done.
    EXPECT_TRUE(statement.IsDone());
    EXPECT_EQ(statement.BindInt(1, 5), sqlite_result::kMisuse);
    EXPECT_EQ(statement.BindText(1, CString(L"x")), sqlite_result::kMisuse);
    EXPECT_EQ(statement.Step(), sqlite_result::kMisuse);
    EXPECT_EQ(statement.GetInt(0), 0);
    EXPECT_EQ(statement.GetText(0), nullptr);
    EXPECT_EQ(statement.GetString(0), L"");

    // Begin needs an open connection: both a null pointer and the closed db make it fail, and the
    // failed transaction is not active.
    SQLiteAutoTransaction transaction(nullptr);
    EXPECT_FALSE(transaction.Begin());
    SQLiteAutoTransaction closed(&db);
    EXPECT_FALSE(closed.Begin());
    EXPECT_FALSE(closed.IsActive());
}

// Three failures: an empty path, a file in a folder that does not exist (kOpenCreate makes the
// file, not its folder), and a missing file opened without kOpenCreate.
TEST(SQLiteWrappersClosedTest, OpenFailsWithoutAPathOrAFolder) {
    TempFolder folder;
    SQLiteDB db;
    EXPECT_FALSE(db.Open("", kCreate));
    EXPECT_FALSE(db.Open(folder / "missing/w.db", kCreate));
    EXPECT_FALSE(db.Open(folder / "absent.db", SQLiteDB::kOpenReadWrite));
    EXPECT_FALSE(db.IsOpen());
}

// The caller's bytes are overwritten with '#' and go out of scope before Step, yet the row keeps
// the original text, so BindText must have copied it.
TEST_F(SQLiteWrappersTest, BoundTextIsCopied) {
    SQLiteStatement statement;
    ASSERT_EQ(db_.Prepare(statement, "INSERT INTO t(v) VALUES (?)"), sqlite_result::kOk);
    {
        std::string bytes = "short-lived text";
        ASSERT_EQ(statement.BindText(1, std::string_view(bytes)), sqlite_result::kOk);
        bytes.assign(bytes.size(), '#');
    }
    EXPECT_EQ(statement.Step(), sqlite_result::kDone);
    EXPECT_TRUE(statement.IsDone());
    // The first row of a fresh AUTOINCREMENT table gets id 1.
    EXPECT_EQ(db_.LastInsertId(), 1);
    EXPECT_EQ(Values(), std::vector<std::string>{"short-lived text"});
}

// Each case gives the wide text bound, the UTF-8 bytes stored, and the wide text read back; for
// example é becomes two bytes, each of the two CJK characters three bytes, and the emoji four.
TEST_F(SQLiteWrappersTest, WideTextTravelsAsUtf8) {
    const struct {
        CString text;
        std::string stored;
        CString readBack;
    } cases[] = {
        {L"", "", L""},
        {L"caf\u00e9 \u65e5\u672c \U0001F600",
         "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
         L"caf\u00e9 \u65e5\u672c \U0001F600"},
        // Text ends at its first zero character.
        {CString(L"before\0after", 12), "before", L"before"},
    };
    // Each case inserts its own row and selects it back by that row's id, so earlier rows do not
    // interfere.
    for (const auto& c : cases) {
        SQLiteStatement insert;
        ASSERT_EQ(db_.Prepare(insert, "INSERT INTO t(v) VALUES (?)"), sqlite_result::kOk);
        ASSERT_EQ(insert.BindText(1, c.text), sqlite_result::kOk);
        ASSERT_EQ(insert.Step(), sqlite_result::kDone);

        SQLiteStatement select;
        ASSERT_EQ(db_.Prepare(select, "SELECT v, typeof(v) FROM t WHERE id = ?"),
                  sqlite_result::kOk);
        // The id is narrowed to int for BindInt; with three cases it stays between 1 and 3.
        select.BindInt(1, static_cast<int>(db_.LastInsertId()));
        ASSERT_EQ(select.Step(), sqlite_result::kRow);
        // GetText gives the raw stored UTF-8 bytes, while GetString converts them back into wide
        // text.
        EXPECT_EQ(std::string(select.GetText(0)), c.stored);
        // An empty text stays text, never NULL.
        EXPECT_EQ(std::string(select.GetText(1)), "text");
        EXPECT_EQ(select.GetString(0), c.readBack);
    }
}

// A second Prepare replaces the first statement: stepping yields 2, and then kDone because that
// query has one row.
TEST_F(SQLiteWrappersTest, PreparingAgainReplacesTheStatement) {
    SQLiteStatement statement;
    ASSERT_EQ(db_.Prepare(statement, "SELECT 1"), sqlite_result::kOk);
    EXPECT_FALSE(statement.IsDone());
    ASSERT_EQ(db_.Prepare(statement, "SELECT 2"), sqlite_result::kOk);
    ASSERT_EQ(statement.Step(), sqlite_result::kRow);
    EXPECT_EQ(statement.GetInt(0), 2);
    EXPECT_EQ(statement.Step(), sqlite_result::kDone);

    // A failed prepare leaves the object empty.
    EXPECT_NE(db_.Prepare(statement, "SELEC nonsense"), sqlite_result::kOk);
    // A failed Prepare also drops the statement that was there before, so Step then reports
    // kMisuse.
    EXPECT_FALSE(statement.IsPrepared());
    EXPECT_EQ(statement.Step(), sqlite_result::kMisuse);
}

// End commits and succeeds only once, and Begin fails on a transaction that is already active.
// Leaving scope without End rolls back, so 'abandoned' never reaches the table.
TEST_F(SQLiteWrappersTest, TransactionsCommitOnEndAndRollBackOtherwise) {
    {
        SQLiteAutoTransaction transaction(&db_);
        ASSERT_TRUE(transaction.Begin());
        EXPECT_FALSE(transaction.Begin());
        db_.Execute("INSERT INTO t(v) VALUES ('committed')");
        EXPECT_TRUE(transaction.End());
        EXPECT_FALSE(transaction.End());
    }
    {
        SQLiteAutoTransaction transaction(&db_);
        ASSERT_TRUE(transaction.Begin());
        db_.Execute("INSERT INTO t(v) VALUES ('abandoned')");
    }
    EXPECT_EQ(Values(), std::vector<std::string>{"committed"});
    // The connection is usable again: no transaction was left open.
    SQLiteAutoTransaction next(&db_);
    EXPECT_TRUE(next.Begin());
    EXPECT_TRUE(next.End());
}

// Inner transactions on the same connection join the outer one. An inner End keeps its row and an
// abandoned inner undoes only its own insert, but only the outer End commits.
TEST_F(SQLiteWrappersTest, ATransactionInsideAnotherIsPartOfIt) {
    {
        SQLiteAutoTransaction outer(&db_);
        ASSERT_TRUE(outer.Begin());
        db_.Execute("INSERT INTO t(v) VALUES ('outer')");
        {
            SQLiteAutoTransaction kept(&db_);
            ASSERT_TRUE(kept.Begin());
            db_.Execute("INSERT INTO t(v) VALUES ('kept')");
            EXPECT_TRUE(kept.End());
        }
        {
            SQLiteAutoTransaction abandoned(&db_);
            ASSERT_TRUE(abandoned.Begin());
            db_.Execute("INSERT INTO t(v) VALUES ('abandoned')");
        }
        // Ending the inner ones committed nothing yet.
        EXPECT_TRUE(db_.InTransaction());
        EXPECT_TRUE(outer.End());
    }
    EXPECT_FALSE(db_.InTransaction());
    EXPECT_EQ(Values(), (std::vector<std::string>{"outer", "kept"}));

    // Abandoning the outer one undoes what an inner one ended.
    {
        // Here the inner one ends, but the outer one leaves scope without End, so its rollback
        // also removes 'undone'.
        SQLiteAutoTransaction outer(&db_);
        ASSERT_TRUE(outer.Begin());
        SQLiteAutoTransaction inner(&db_);
        ASSERT_TRUE(inner.Begin());
        db_.Execute("INSERT INTO t(v) VALUES ('undone')");
        EXPECT_TRUE(inner.End());
    }
    EXPECT_EQ(Values(), (std::vector<std::string>{"outer", "kept"}));
}

// Close is refused while a prepared statement is alive and the connection stays open; after
// Finalize it succeeds.
TEST_F(SQLiteWrappersTest, CloseIsRefusedWhileAStatementLives) {
    SQLiteStatement statement;
    ASSERT_EQ(db_.Prepare(statement, "SELECT v FROM t"), sqlite_result::kOk);
    EXPECT_FALSE(db_.Close());
    EXPECT_TRUE(db_.IsOpen());
    statement.Finalize();
    EXPECT_TRUE(db_.Close());
    EXPECT_FALSE(db_.IsOpen());
}

}  // namespace
