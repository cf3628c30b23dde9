// What tills sharing one server meet beyond the money: opening an empty database at
// the same moment, and the server going away and coming back under a signed-in till.
#include <gtest/gtest.h>

#include <unistd.h>
#include <barrier>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "ledger/books_fixture.h"
#include "startup/schema.h"
#include "support/mariadb_server.h"
#include "support/test_db.h"

namespace korvel::ledger {
namespace {

// Gives -1 when the query fails or has no rows. COUNT(*) never yields that, so a failure cannot
// pass for an empty table. EXPECT is used because ASSERT cannot stand in a function that returns a
// value.
std::int64_t count(db::Database& db, const std::string& sql) {
  auto rows = db.query(sql, {}, db::single<std::int64_t>());
  EXPECT_TRUE(rows.has_value()) << (rows ? "" : rows.error());
  return rows && !rows->empty() ? rows->front() : -1;
}

TEST(TillsStartingUp, ThreeOnOneEmptyDatabaseSeedItOnce) {
  const db::ConnectOptions options = test::fresh_database();
  std::barrier start(3);
  // One slot per thread, read only after the joins, so no lock is needed.
  std::string problems[3];
  std::vector<std::thread> tills;
  for (int i = 0; i < 3; ++i)
    tills.emplace_back([&, i] {
      db::Database db(options);
      if (auto opened = db.open(); !opened) {
        problems[i] = opened.error();
        return;
      }
      // Each till is connected by now, so what overlaps is the making of the schema.
      start.arrive_and_wait();
      if (auto made = startup::init_schema(db); !made) problems[i] = made.error();
    });
  for (auto& till : tills) till.join();
  for (const auto& problem : problems) EXPECT_EQ(problem, "");

  // A connection of its own, opened once the tills are done, sees what they left in the database.
  db::Database checker(options);
  ASSERT_TRUE(checker.open().has_value());
  // Exact counts fail on rows seeded twice (18 units, say) as well as on missing ones.
  EXPECT_EQ(count(checker, "SELECT COUNT(*) FROM units"), 9);
  EXPECT_EQ(count(checker, "SELECT COUNT(*) FROM unit_groups"), 4);
  EXPECT_EQ(count(checker, "SELECT COUNT(*) FROM currencies"), 5);
  EXPECT_EQ(count(checker, "SELECT COUNT(*) FROM users"), 1);
  EXPECT_EQ(count(checker, "SELECT COUNT(*) FROM company_settings"), 1);
}

// A server of the test's own: restarting the shared one would cut off the suites
// running beside this one.
class OwnServer {
 public:
  // The process id in the path keeps test processes running side by side from sharing an info
  // file.
  OwnServer() : info_("/tmp/korvel-restart-" + std::to_string(::getpid()) + ".info") {}
  // Stops the server even when an ASSERT leaves the test early.
  ~OwnServer() { (void)test::stop_server(info_); }
  // A copy would stop the same server a second time.
  OwnServer(const OwnServer&) = delete;
  OwnServer& operator=(const OwnServer&) = delete;
  const std::string& info() const { return info_; }

 private:
  std::string info_;
};

// Finds the first line that starts with the key and "=": for "port", a line "port=3307" gives
// "3307". A missing file or key gives an empty string.
std::string info_value(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

TEST(TillsAndTheServer, ARestartedServerAnswersTheNextCommand) {
  // Declared before the till, so the till is destroyed while the server still runs.
  OwnServer server;
  auto started = test::start_server(server.info());
  ASSERT_TRUE(started.has_value()) << started.error();
  ::setenv("MYSQL_HOST", "127.0.0.1", 1);
  ::setenv("MYSQL_PORT", info_value(server.info(), "port").c_str(), 1);
  ::setenv("MYSQL_USER", "root", 1);
  ::setenv("MYSQL_PASSWORD", "", 1);
  ::setenv("MYSQL_DATABASE", "till", 1);

  commands::AppState till;
  till.session.sign_in({1, "till"});
  auto created = commands::dispatch_command(till, "db_create", R"({"dbName":"till"})");
  ASSERT_TRUE(created.has_value()) << created.error();
  auto before = commands::dispatch_command(till, "get_accounts", "{}");
  ASSERT_TRUE(before.has_value()) << before.error();

  // The till is neither rebuilt nor signed in again, so it meets the restart with the state it
  // had.
  auto restarted = test::restart_server(server.info());
  ASSERT_TRUE(restarted.has_value()) << restarted.error();

  auto open = commands::dispatch_command(till, "db_is_open", "{}");
  ASSERT_TRUE(open.has_value()) << open.error();
  EXPECT_EQ(*open, "true");
  auto after = commands::dispatch_command(till, "get_accounts", "{}");
  ASSERT_TRUE(after.has_value()) << after.error();
  // The same text as before the restart shows that the till reads the same data again.
  EXPECT_EQ(*after, *before);
  // A write as well, since a read that works does not prove that writes do.
  auto write = commands::dispatch_command(till, "create_unit_group", R"({"name":"after the restart"})");
  EXPECT_TRUE(write.has_value()) << write.error();
}

}  // namespace
}  // namespace korvel::ledger
