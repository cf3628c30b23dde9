/*
 * Runs the database commands against a live MySQL server, as the expected texts carry the server's
 * own error numbers. The first tests call the command functions directly on a DbState; the
 * lost-connection test goes through dispatch_command on an AppState. db_open and db_create read
 * the MYSQL_* environment variables on each call, so tests steer them with setenv between calls. A
 * failed open or create must leave the database that was open before in use.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "db_commands/connection_commands.h"
#include "db_commands/statement_commands.h"
#include "records/describe.h"
#include "support/test_db.h"

namespace korvel::db_commands {
namespace {

using db::DbState;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const nlohmann::json kNoParams = nlohmann::json::array();

// Folds both outcomes into one text, so a test can compare rows or an error in the same way. An
// answer begins with a brace and can't be mistaken for an "error: " text.
std::string query_json(DbState& state, std::string_view sql, const nlohmann::json& params = kNoParams) {
  auto answer = db_query(state, sql, params);
  return answer ? records::to_json(*answer) : "error: " + answer.error();
}

// The name goes in unescaped, so it must hold no quote or backslash; a backtick is fine.
std::string current_database_json(const std::string& name) {
  return "{\"columns\":[\"DATABASE()\"],\"rows\":[[\"" + name + "\"]]}";
}

class DbCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { name_ = test::use_fresh_database_env(); }
  std::string label() const { return test::test_server().host + "/" + name_; }

  DbState state_;
  std::string name_;
};

TEST_F(DbCommandsTest, WithNothingOpen) {
  EXPECT_EQ(db_is_open(state_), false);
  EXPECT_EQ(get_database_path(state_), "No database connected");
  EXPECT_EQ(db_close(state_).error(), "No database is currently open");
  EXPECT_EQ(db_close(state_).error(), "No database is currently open");
  EXPECT_EQ(db_query(state_, "SELECT 1", kNoParams).error(), "No database is currently open");
  EXPECT_EQ(db_execute(state_, "SELECT 1", kNoParams).error(), "No database is currently open");
}

TEST_F(DbCommandsTest, OpenInitialisesTheSchemaAndCloseEmptiesTheState) {
  // The argument has no say in which database opens; the answer names the one from the
  // environment.
  EXPECT_EQ(db_open(state_, "ignored"), "Database opened: " + label());
  EXPECT_EQ(db_is_open(state_), true);
  EXPECT_EQ(get_database_path(state_), "Connected to " + label());
  // A result of 1 needs both the table and at least one row in it. MySQL has no separate boolean,
  // so the comparison comes back as an integer.
  EXPECT_EQ(query_json(state_, "SELECT COUNT(*) > 0 FROM users"), R"({"columns":["COUNT(*) > 0"],"rows":[[1]]})");

  // Opening again replaces the holder once the new one is ready.
  std::string second = test::use_fresh_database_env();
  EXPECT_EQ(db_open(state_, ""), "Database opened: " + test::test_server().host + "/" + second);
  EXPECT_EQ(query_json(state_, "SELECT DATABASE()"), current_database_json(second));

  EXPECT_EQ(db_close(state_), "Database closed successfully");
  EXPECT_EQ(db_is_open(state_), false);
  EXPECT_EQ(db_close(state_).error(), "No database is currently open");
}

// The later opens fail at two stages: first the login is refused, then the login works but the
// schema init has no database to work in. Both must leave state_ on the first connection.
TEST_F(DbCommandsTest, AFailedOpenLeavesTheOpenDatabaseInPlace) {
  ASSERT_TRUE(db_open(state_, ""));
  ::setenv("MYSQL_PASSWORD", "wrong", 1);
  EXPECT_THAT(db_open(state_, "").error(), StartsWith("Failed to open database: Server error: ERROR 1045"));
  ::setenv("MYSQL_PASSWORD", test::test_server().password.c_str(), 1);
  ::unsetenv("MYSQL_DATABASE");
  auto no_database = db_open(state_, "");
  EXPECT_THAT(no_database.error(), StartsWith("Failed to init schema: "));
  EXPECT_THAT(no_database.error(), HasSubstr("1046"));  // no database selected
  EXPECT_EQ(get_database_path(state_), "Connected to " + label());
  // MYSQL_DATABASE is unset by now, so this name can only come from the connection opened at the
  // start.
  EXPECT_EQ(query_json(state_, "SELECT DATABASE()"), current_database_json(name_));
}

TEST_F(DbCommandsTest, CreateChoosesQuotesAndOpensTheName) {
  // A backtick inside the name would end a backtick-quoted identifier early, so creating this
  // database also tests how the name is quoted.
  std::string odd = name_ + "_a`b";
  EXPECT_EQ(db_create(state_, odd), "Database created and opened: " + odd);
  EXPECT_EQ(query_json(state_, "SELECT DATABASE()"), current_database_json(odd));
  // An existing database with its schema is opened as it is.
  EXPECT_EQ(db_create(state_, odd), "Database created and opened: " + odd);
  // No name given: the settings' name.
  EXPECT_EQ(db_create(state_, ""), "Database created and opened: " + name_);
  EXPECT_EQ(get_database_path(state_), "Connected to " + label());
  ::setenv("MYSQL_DATABASE", "", 1);
  // Set but empty differs from unset: the empty text is used as the name and the server refuses
  // it, while the unset variable below falls back to korvel.
  EXPECT_THAT(db_create(state_, "").error(), StartsWith("Failed to create database: Server error: ERROR 1102"));
  ::unsetenv("MYSQL_DATABASE");
  EXPECT_EQ(db_create(state_, ""), "Database created and opened: korvel");
  EXPECT_EQ(get_database_path(state_), "Connected to " + test::test_server().host + "/korvel");
  ::setenv("MYSQL_PORT", "1", 1);
  EXPECT_THAT(db_create(state_, "x").error(), StartsWith("Failed to connect to MySQL: Connection error: "));
  EXPECT_EQ(get_database_path(state_), "Connected to " + test::test_server().host + "/korvel");
}

TEST_F(DbCommandsTest, QueryAndExecuteRunTheInterfacesSql) {
  ASSERT_TRUE(db_open(state_, ""));
  auto created = db_execute(state_, "CREATE TABLE g (id INT PRIMARY KEY, v TEXT, f TINYINT)", kNoParams);
  ASSERT_TRUE(created) << created.error();
  // One flat array fills the markers from left to right, three for each of the two rows. The
  // object is stored as JSON text and the booleans as 1 and 0.
  auto inserted = db_execute(state_, "INSERT INTO g VALUES (?, ?, ?), (?, ?, ?)",
                             nlohmann::json::parse(R"([1, {"b": 1, "a": [1, 2]}, true, 2, null, false])"));
  ASSERT_TRUE(inserted) << inserted.error();
  EXPECT_EQ(records::to_json(*inserted), R"({"rows_affected":2})");

  // nlohmann::json sorts object keys, so {"b":1,"a":[1,2]} reads back with a before b. v is asked
  // for twice to show that a repeated column name keeps both its values, which rows written as
  // arrays allow.
  EXPECT_EQ(query_json(state_, "SELECT id, v, f, v FROM g WHERE id >= ? ORDER BY id", nlohmann::json::parse("[1]")),
            R"({"columns":["id","v","f","v"],"rows":[[1,"{\"a\":[1,2],\"b\":1}",1,"{\"a\":[1,2],\"b\":1}"],)"
            R"([2,null,0,null]]})");
  EXPECT_EQ(query_json(state_, "SELECT id FROM g WHERE id > 5"), R"({"columns":["id"],"rows":[]})");
  // A write sent through db_query still takes effect, but answers no columns or rows instead of a
  // count; the next query reads the 7 back.
  EXPECT_EQ(query_json(state_, "UPDATE g SET f = 7 WHERE id = 2"), R"({"columns":[],"rows":[]})");
  EXPECT_EQ(query_json(state_, "SELECT f FROM g WHERE id = 2"), R"({"columns":["f"],"rows":[[7]]})");

  EXPECT_THAT(query_json(state_, "SELEC 1"), StartsWith("error: Database error: Server error: ERROR 1064"));
  EXPECT_THAT(query_json(state_, "SELECT ? + ?", nlohmann::json::parse("[1]")),
              StartsWith("error: Database error: SQL query error: Client error: the statement takes 2 parameters"));
  EXPECT_THAT(db_execute(state_, "DELETE FROM g WHERE id = ?", kNoParams).error(),
              StartsWith("Database error: Client error: the statement takes 1 parameters, but 0 were supplied"));
  EXPECT_THAT(db_execute(state_, "INSERT INTO g VALUES (1, 'x', 0)", kNoParams).error(),
              StartsWith("Database error: Server error: ERROR 1062"));
  // The duplicate key above added nothing, so the two rows of the first insert are all there is to
  // delete.
  EXPECT_EQ(db_execute(state_, "DELETE FROM g", kNoParams).value().rows_affected, 2u);
}

TEST_F(DbCommandsTest, APoisonedStateRefusesEveryCommand) {
  ASSERT_TRUE(db_open(state_, ""));
  // No command clears the poison: db_open, which would otherwise replace the connection, and
  // db_is_open, which otherwise answers a plain bool, return the lock error too.
  state_.poison();
  const std::string poisoned = "Lock error: poisoned lock: another task failed inside";
  EXPECT_EQ(db_open(state_, "").error(), poisoned);
  EXPECT_EQ(db_create(state_, "").error(), poisoned);
  EXPECT_EQ(db_close(state_).error(), poisoned);
  EXPECT_EQ(db_is_open(state_).error(), poisoned);
  EXPECT_EQ(get_database_path(state_).error(), poisoned);
  EXPECT_EQ(db_query(state_, "SELECT 1", kNoParams).error(), poisoned);
  EXPECT_EQ(db_execute(state_, "SELECT 1", kNoParams).error(), poisoned);
}

// The server still runs but refuses the account the books were opened with: the
// connection is killed and the account dropped, so the next command's reconnect fails.
class LostConnectionTest : public DbCommandsTest {
 protected:
  void SetUp() override {
    DbCommandsTest::SetUp();
    // MySQL allows 32 characters in a user name; keeping the last 20 of the database name makes at
    // most 25. A name of 30 characters is cut from position 10.
    account_ = "lost_" + name_.substr(name_.size() > 20 ? name_.size() - 20 : 0);
    ASSERT_TRUE(admin_.open());
    admit();
    ::setenv("MYSQL_USER", account_.c_str(), 1);
    ::setenv("MYSQL_PASSWORD", "lost-pass", 1);
    app_.session.sign_in({1, "tester"});
    auto opened = commands::dispatch_command(app_, "db_open", R"({"dbName":""})");
    ASSERT_TRUE(opened) << opened.error();
  }
  // refuse may have dropped the account already, hence IF EXISTS.
  void TearDown() override { (void)admin_.execute("DROP USER IF EXISTS '" + account_ + "'@'%'"); }

  void admit() {
    ASSERT_TRUE(admin_.execute("CREATE USER '" + account_ + "'@'%' IDENTIFIED BY 'lost-pass'"));
    ASSERT_TRUE(admin_.execute("GRANT ALL ON `" + name_ + "`.* TO '" + account_ + "'@'%'"));
  }
  // The order matters: DROP USER leaves running sessions alive, so they are killed after it. With
  // the kill first, the app could log in again before the account was gone.
  void refuse() {
    ASSERT_TRUE(admin_.execute("DROP USER '" + account_ + "'@'%'"));
    auto ids = admin_.query("SELECT ID FROM information_schema.PROCESSLIST WHERE USER = ?", db::params(account_),
                            db::single<std::int64_t>());
    ASSERT_TRUE(ids) << ids.error();
    // An empty list would mean the app had no connection to lose, and the test would prove
    // nothing.
    ASSERT_FALSE(ids->empty());
    for (std::int64_t id : *ids) ASSERT_TRUE(admin_.execute("KILL " + std::to_string(id)));
  }

  commands::AppState app_;
  db::Database admin_{test::server_options()};
  std::string account_;
};

TEST_F(LostConnectionTest, AFailedReconnectAnswersAsEachCommandsOwnFailure) {
  refuse();
  struct Case {
    std::string_view command;
    std::string_view args;
    std::string_view prefix;
  };
  const Case cases[] = {
      {"db_query", R"({"sql":"SELECT 1","params":[]})", "Database error: "},
      {"db_execute", R"({"sql":"DO 1","params":[]})", "Database error: "},
      {"get_accounts", "{}", "Failed to fetch accounts: "},
      {"create_account", R"({"name":"Till","initialBalance":0})", "Failed to insert account: "},
  };
  for (const Case& c : cases) {
    auto answer = commands::dispatch_command(app_, c.command, c.args);
    ASSERT_FALSE(answer) << c.command << " answered " << *answer;
    // The client's own text after the command's words: the server refused the account.
    EXPECT_THAT(answer.error(), StartsWith(std::string(c.prefix) + "Server error: ERROR 1045")) << c.command;
    EXPECT_THAT(answer.error(), HasSubstr(account_)) << c.command;
  }
  EXPECT_EQ(commands::dispatch_command(app_, "db_is_open", "{}"), "false");

  // Once the server takes the account again, the next command connects and runs.
  admit();
  // No db_open comes in between: the app reconnects by itself with the settings it opened with,
  // which admit has made valid again under the same name and password.
  EXPECT_EQ(commands::dispatch_command(app_, "db_query", R"({"sql":"SELECT 1 AS one","params":[]})"),
            R"({"columns":["one"],"rows":[[1]]})");
  EXPECT_EQ(commands::dispatch_command(app_, "db_is_open", "{}"), "true");
}

}  // namespace
}  // namespace korvel::db_commands
