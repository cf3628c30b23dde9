// The transaction scope's second chance: a body that met a real lock conflict runs again
// from its start; any other failure, a lost connection among them, is answered at once,
// and the next refresh() connects again.
#include <chrono>
#include <thread>

#include "open_database.h"

namespace korvel::db {
namespace {

using namespace std::chrono_literals;

class TransactionRetry : public OpenDatabase {
 protected:
  void SetUp() override {
    OpenDatabase::SetUp();
    run("CREATE TABLE counters (id INT PRIMARY KEY, v INT NOT NULL) ENGINE=InnoDB");
    run("INSERT INTO counters VALUES (1, 0)");
    ASSERT_TRUE(other_.open());
  }
  std::int64_t value() {
    auto rows = other_.query("SELECT v FROM counters WHERE id = 1", {}, single<std::int64_t>());
    return rows && !rows->empty() ? rows->front() : -1;
  }
  Database other_{db_.options()};
};

TEST_F(TransactionRetry, ALockWaitTimeOutRunsTheBodyAgainFromItsStart) {
  run("SET SESSION innodb_lock_wait_timeout = 1");
  // Another writer holds the row a little longer than one wait.
  auto holder = other_.begin();
  ASSERT_TRUE(holder);
  ASSERT_TRUE(other_.execute("UPDATE counters SET v = v + 100 WHERE id = 1"));
  std::thread release([&] {
    std::this_thread::sleep_for(1500ms);
    (void)holder->commit();
  });
  int runs = 0;
  auto done = db_.in_transaction("", [&](Transaction& scope) -> Result<int> {
    ++runs;
    KORVEL_CHECK(db_.execute("UPDATE counters SET v = v + 1 WHERE id = 1"));
    KORVEL_CHECK(scope.commit());
    return runs;
  });
  release.join();
  ASSERT_TRUE(done) << done.error();
  EXPECT_GE(runs, 2);
  EXPECT_EQ(value(), 101) << "the body's write landed once";
}

TEST_F(TransactionRetry, OtherFailuresAreAnsweredAtOnceAndRolledBack) {
  int runs = 0;
  auto done = db_.in_transaction("Failed to write: ", [&](Transaction&) -> Result<void> {
    ++runs;
    KORVEL_CHECK(db_.execute("UPDATE counters SET v = 5 WHERE id = 1"));
    KORVEL_CHECK(db_.execute("INSERT INTO counters VALUES (1, 0)"));  // duplicate key
    return {};
  });
  ASSERT_FALSE(done);
  EXPECT_THAT(done.error(), ::testing::HasSubstr("Duplicate entry"));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(value(), 0);
}

TEST_F(TransactionRetry, ALostConnectionIsNotRunAgainAndTheNextCommandConnectsAfresh) {
  const std::int64_t first = connection_id();
  int runs = 0;
  auto done = db_.in_transaction("", [&](Transaction&) -> Result<void> {
    ++runs;
    KORVEL_CHECK(other_.execute("KILL " + std::to_string(first)));
    KORVEL_CHECK(db_.execute("UPDATE counters SET v = 7 WHERE id = 1"));
    return {};
  });
  ASSERT_FALSE(done);
  EXPECT_THAT(done.error(), ::testing::StartsWith("Connection error: "));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(value(), 0);
  // The holder tells the truth and mends itself: a new connection with the same options.
  auto open = db_.is_open();
  ASSERT_TRUE(open);
  EXPECT_TRUE(*open);
  EXPECT_NE(connection_id(), first);
  auto closed = db_.close();
  ASSERT_TRUE(closed);
  EXPECT_FALSE(db_.is_open().value()) << "a closed holder stays closed";
}

}  // namespace
}  // namespace korvel::db
