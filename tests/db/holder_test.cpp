/*
 * Checks the life of a Database: its label, its answers while closed, opening, closing, moving, a
 * failed open, and the state after a row mapping throws. The plain TEST cases build their own
 * Database, while HolderTest cases start with the open db_ of the fixture. Whether a connection
 * really ended is judged from the server's side: connection_id() is read while the connection
 * lives, and server_lists() later looks for that id over a separate connection.
 */
#include <chrono>
#include <stdexcept>
#include <thread>

#include "db/open_database.h"

namespace korvel::db {
namespace {

TEST(DatabaseLabel, HostSlashDatabaseName) {
  struct Case {
    const char* host;
    std::optional<std::string> database;
    const char* label;
  };
  // A host containing colons is put in brackets, so "::1" with "korvel" gives "[::1]/korvel". An
  // absent and an empty database name both leave nothing after the slash.
  const Case cases[] = {
      {"db.example.org", "korvel", "db.example.org/korvel"},
      {"127.0.0.1", "shop", "127.0.0.1/shop"},
      {"::1", "korvel", "[::1]/korvel"},
      {"fe80::1:2", std::nullopt, "[fe80::1:2]/"},
      {"localhost", std::nullopt, "localhost/"},
      {"localhost", "", "localhost/"},
  };
  for (const auto& c : cases) {
    ConnectOptions opts;
    opts.host = c.host;
    opts.database = c.database;
    EXPECT_EQ(Database(opts).label(), c.label);
  }
}

TEST(DatabaseClosed, EveryStatementAnswersNotOpenAndSendsNothing) {
  Database db(ConnectOptions{});
  const std::string not_open = "Database is not open. Please open it first.";
  EXPECT_EQ(db.execute("DELETE FROM t").error(), not_open);
  EXPECT_EQ(db.query("SELECT 1", {}, single<std::int64_t>()).error(), not_open);
  EXPECT_EQ(db.column_names("SELECT 1").error(), not_open);
  EXPECT_EQ(db.query_values("SELECT 1", {}).error(), not_open);
  EXPECT_EQ(db.query_json_rows("SELECT 1", {}).error(), not_open);
  EXPECT_EQ(db.begin().error(), not_open);
  // Closing a holder that was not opened succeeds, and is_open() answers false; neither reports
  // the not-open error that the statements give.
  EXPECT_TRUE(db.close());
  EXPECT_EQ(db.is_open(), false);
}

// Whether the server lists a connection; `settle` waits a little for one that
// has sent its quit command, which the server ends shortly after.
bool server_lists(std::int64_t id, bool settle = true) {
  Database observer(test::server_options());
  EXPECT_TRUE(observer.open());
  // At most 500 looks, 10 ms apart, so about five seconds pass before the id is taken as still
  // listed.
  for (int i = 0; i < 500; ++i) {
    auto rows = observer.query("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?", params(id),
                               single<std::int64_t>());
    if (!rows || rows->at(0) == 0) return false;
    if (!settle) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class HolderTest : public OpenDatabase {};

TEST_F(HolderTest, OpenIsIdempotentAndCloseThenOpenConnectsAfresh) {
  std::int64_t first = connection_id();
  ASSERT_TRUE(db_.open());
  // An unchanged id shows that the second open() kept the connection and did not replace it.
  EXPECT_EQ(connection_id(), first);

  ASSERT_TRUE(db_.close());
  EXPECT_EQ(db_.is_open(), false);
  EXPECT_TRUE(db_.close());
  EXPECT_FALSE(server_lists(first));

  ASSERT_TRUE(db_.open());
  EXPECT_EQ(db_.is_open(), true);
  EXPECT_NE(connection_id(), first);
}

TEST_F(HolderTest, DestroyingAnOpenHolderEndsItsConnection) {
  std::int64_t id = connection_id();
  // The connection is expected to be alive, so one look is enough; settling would wait through all
  // 500 looks for an id that stays listed.
  EXPECT_TRUE(server_lists(id, false));
  { Database gone = std::move(db_); }
  // The move hands the connection to `gone`, whose destructor runs at the closing brace above. If
  // db_ still owned the connection, the id would remain in the process list.
  EXPECT_FALSE(server_lists(id));
}

TEST(DatabaseOpen, AFailedOpenAnswersTheClientTextAndStaysClosed) {
  ConnectOptions wrong_password = test::server_options();
  wrong_password.password = "not-the-password";
  ConnectOptions no_such_database = test::server_options();
  no_such_database.database = "no_such_database_here";
  for (const auto& opts : {wrong_password, no_such_database}) {
    Database db(opts);
    auto opened = db.open();
    ASSERT_FALSE(opened);
    EXPECT_THAT(opened.error(), ::testing::HasSubstr("ERROR 10"));  // 1045 or 1049, from the server
    EXPECT_EQ(db.is_open(), false);
  }
}

TEST_F(HolderTest, AFailingRowMappingPoisonsTheConnectionLock) {
  // The exception leaves the mapping while the query holds the connection lock. It reaches the
  // caller unchanged and marks the lock as poisoned, after which open() and close() also answer
  // the lock error, so this holder cannot be reopened.
  EXPECT_THROW((void)db_.query("SELECT 1", {}, [](const Row&) -> Result<int> { throw std::runtime_error("boom"); }),
               std::runtime_error);
  const std::string poisoned = "Lock error: poisoned lock: another task failed inside";
  EXPECT_EQ(db_.is_open().error(), poisoned);
  EXPECT_EQ(db_.open().error(), poisoned);
  EXPECT_EQ(db_.close().error(), poisoned);
  EXPECT_EQ(db_.execute("SELECT 1").error(), poisoned);
  EXPECT_EQ(db_.query("SELECT 1", {}, single<std::int64_t>()).error(), poisoned);
  EXPECT_EQ(db_.column_names("SELECT 1").error(), poisoned);
  EXPECT_EQ(db_.query_values("SELECT 1", {}).error(), poisoned);
  EXPECT_EQ(db_.query_json_rows("SELECT 1", {}).error(), poisoned);
}

}  // namespace
}  // namespace korvel::db
