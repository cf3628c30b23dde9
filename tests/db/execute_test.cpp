/*
 * Runs statements through db_.execute on a real table and checks the number answered, the error
 * text on failure and what is stored afterwards. SetUp opens the connection and then creates an
 * empty table t. Statements that only have to succeed go through run(), those whose row number
 * matters through count(), and stored state is read back with rows_json(). The last cases hold a
 * scope from begin() while writing through the same db_, so the scope's end decides whether those
 * writes stay.
 */
#include "db/open_database.h"

namespace korvel::db {
namespace {

class ExecuteTest : public OpenDatabase {
 protected:
  void SetUp() override {
    // The connection has to be open before run() can create the table.
    OpenDatabase::SetUp();
    run("CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20) NOT NULL, note TEXT NULL)");
  }
  std::uint64_t count(std::string_view sql, Params p = {}) {
    auto n = db_.execute(sql, std::move(p));
    EXPECT_TRUE(n) << sql << ": " << n.error();
    // A failed statement counts as 999, a number no case here expects, so the caller's comparison
    // fails too instead of passing as zero rows.
    return n.value_or(999);
  }
};

TEST_F(ExecuteTest, AnswersChangedRowsNotMatchedRows) {
  EXPECT_EQ(count("INSERT INTO t (id, name) VALUES (?, ?), (?, ?)", params(1, "a", 2, "b")), 2u);
  // Row 1 matches but already holds "a", so nothing changes and the answer is 0; writing "z" next
  // changes it and gives 1.
  EXPECT_EQ(count("UPDATE t SET name = ? WHERE id = ?", params("a", 1)), 0u);
  EXPECT_EQ(count("UPDATE t SET name = ? WHERE id = ?", params("z", 1)), 1u);
  EXPECT_EQ(count("DELETE FROM t WHERE id = ?", params(42)), 0u);
  const char* upsert = "INSERT INTO t (id, name) VALUES (?, ?) ON DUPLICATE KEY UPDATE name = VALUES(name)";
  // MySQL counts an upsert as 1 for a new row, 2 for an existing row it changes and 0 when the row
  // already holds the values.
  EXPECT_EQ(count(upsert, params(3, "c")), 1u);
  EXPECT_EQ(count(upsert, params(3, "d")), 2u);
  EXPECT_EQ(count(upsert, params(3, "d")), 0u);
  EXPECT_EQ(count("SELECT * FROM t"), 0u);  // rows read and dropped
  EXPECT_EQ(count("DELETE FROM t"), 3u);
}

TEST_F(ExecuteTest, AbsentOptionalIsNullAndEmptyTextStaysText) {
  // Both names are NOT NULL, so the empty text in row 1 is accepted only because it binds as text
  // and not as NULL.
  run("INSERT INTO t VALUES (?, ?, ?), (?, ?, ?)",
      params(1, "", std::optional<std::string>(), 2, "b", std::string("")));
  EXPECT_EQ(rows_json("SELECT id, name, note, note IS NULL FROM t ORDER BY id"), "[[1,\"\",null,1],[2,\"b\",\"\",0]]");
}

TEST_F(ExecuteTest, AFailedStatementLeavesTheConnectionUsableAndTheNextCountItsOwn) {
  EXPECT_EQ(count("INSERT INTO t (id, name) VALUES (1, 'a'), (2, 'b'), (3, 'c')"), 3u);
  auto duplicate = db_.execute("INSERT INTO t (id, name) VALUES (?, ?)", params(1, "again"));
  ASSERT_FALSE(duplicate);
  EXPECT_THAT(duplicate.error(), ::testing::HasSubstr("ERROR 1062 (23000): Duplicate entry"));
  auto not_null = db_.execute("INSERT INTO t (id, name) VALUES (?, ?)", params(9, std::nullopt));
  ASSERT_FALSE(not_null);
  EXPECT_THAT(not_null.error(), ::testing::HasSubstr("1048"));
  // An answer of 1 shows that neither the 3 from the first insert nor the two failures leak into
  // this count.
  EXPECT_EQ(count("UPDATE t SET name = 'x' WHERE id = 2"), 1u);
}

TEST_F(ExecuteTest, AParameterCountMismatchIsRefusedBeforeExecution) {
  // One value too few, none at all, and one too many; the last must report "takes 2 parameters,
  // but 3".
  for (const Params& wrong : {params(1), Params{}, params(1, "a", "extra")}) {
    auto refused = db_.execute("INSERT INTO t (id, name) VALUES (?, ?)", wrong);
    ASSERT_FALSE(refused);
    EXPECT_THAT(refused.error(), ::testing::HasSubstr("takes 2 parameters, but " + std::to_string(wrong.size())));
  }
  EXPECT_EQ(rows_json("SELECT COUNT(*) FROM t"), "[[0]]");
  EXPECT_EQ(count("INSERT INTO t (id, name) VALUES (1, 'no placeholders')", {}), 1u);
}

TEST_F(ExecuteTest, DdlRunsPreparedAndReportsTheServerErrorForm) {
  run("ALTER TABLE t ADD COLUMN extra INT NULL");
  auto again = db_.execute("ALTER TABLE t ADD COLUMN extra INT NULL");
  ASSERT_FALSE(again);
  EXPECT_THAT(again.error(), ::testing::HasSubstr("1060"));
  EXPECT_THAT(again.error(), ::testing::HasSubstr("Duplicate column"));
  auto syntax = db_.execute("UPDATE t SET WHERE");
  ASSERT_FALSE(syntax);
  EXPECT_THAT(syntax.error(), ::testing::StartsWith("Server error: ERROR 1064 (42000): "));
}

TEST_F(ExecuteTest, TheSameTextIsPreparedOnceOnTheServer) {
  const char* counter =
      "SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = 'COM_STMT_PREPARE'";
  auto prepares = [&] {
    auto rows = db_.query(counter, {}, single<std::int64_t>());
    EXPECT_TRUE(rows) << rows.error();
    return rows ? rows->at(0) : -1;
  };
  // This first call prepares the counter query, so `before` already includes it. The five inserts
  // then add one prepare, and the three selects together with column_names share one text and add
  // the second, which gives 2.
  std::int64_t before = prepares();  // the counter query itself is cached from here on
  for (int id = 1; id <= 5; ++id) run("INSERT INTO t (id, name) VALUES (?, ?)", params(id, "n"));
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(db_.query("SELECT name FROM t WHERE id = ?", params(i), single<std::string>()));
  ASSERT_TRUE(db_.column_names("SELECT name FROM t WHERE id = ?"));
  EXPECT_EQ(prepares() - before, 2);
}

TEST_F(ExecuteTest, ATransactionScopeRollsBackUnlessCommitted) {
  {
    auto scope = db_.begin();
    ASSERT_TRUE(scope) << scope.error();
    run("INSERT INTO t (id, name) VALUES (1, 'kept')");
    ASSERT_TRUE(scope->commit());
  }
  {
    auto scope = db_.begin();
    ASSERT_TRUE(scope) << scope.error();
    run("INSERT INTO t (id, name) VALUES (2, 'dropped')");
    run("UPDATE t SET name = 'changed' WHERE id = 1");
    // The duplicate key fails this statement alone; leaving the block uncommitted is what removes
    // row 2 and restores the name of row 1.
    ASSERT_FALSE(db_.execute("INSERT INTO t (id, name) VALUES (1, 'duplicate')"));
  }
  EXPECT_EQ(rows_json("SELECT id, name FROM t"), "[[1,\"kept\"]]");
}

// A second START TRANSACTION would commit the first scope's writes behind its back.
TEST_F(ExecuteTest, ANestedScopeIsRefusedAndTheOuterScopeStillRollsBack) {
  {
    auto outer = db_.begin();
    ASSERT_TRUE(outer) << outer.error();
    run("INSERT INTO t (id, name) VALUES (1, 'outer')");
    auto inner = db_.begin();
    ASSERT_FALSE(inner);
    EXPECT_EQ(inner.error(), kNestedScopeText);
    // The refused begin() must leave the outer transaction running, or this insert would be stored
    // on its own and the count below would be 1.
    run("INSERT INTO t (id, name) VALUES (2, 'after the refusal')");
  }
  EXPECT_EQ(rows_json("SELECT COUNT(*) FROM t"), "[[0]]");
  // Each way a scope ends lets the next one begin.
  for (bool commit : {true, false}) {
    // The first pass ends by commit and the second by destruction; the begin() after the loop
    // succeeds only if both released the connection's scope.
    auto scope = db_.begin();
    ASSERT_TRUE(scope) << scope.error();
    if (commit) {
      ASSERT_TRUE(scope->commit());
    }
  }
  auto after = db_.begin();
  ASSERT_TRUE(after) << after.error();
  EXPECT_FALSE(db_.begin());
  ASSERT_TRUE(after->commit());
  EXPECT_EQ(after->commit().error(), "Transaction already ended");
}

}  // namespace
}  // namespace korvel::db
