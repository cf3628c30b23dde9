#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "db/database.h"
#include "startup/schema.h"
#include "support/test_db.h"

namespace korvel::test {

// A fresh database on the private server held as the shared state, optionally
// with the schema made.
class SchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opts = fresh_database();
    name_ = opts.database.value_or("");
    state_.lock().value()->emplace(std::move(opts));
    ASSERT_TRUE(db().open().has_value());
  }

  db::Database& db() { return **state_.lock().value(); }

  void make_schema() {
    auto made = startup::init_schema(db());
    ASSERT_TRUE(made.has_value()) << made.error();
  }

  // Every value of the first column, as text.
  std::vector<std::string> texts(const std::string& sql, db::Params params = {}) {
    auto rows = db().query(sql, std::move(params), db::single<std::string>());
    EXPECT_TRUE(rows.has_value()) << sql << ": " << rows.error();
    return rows.value_or(std::vector<std::string>{});
  }

  // The same, sorted bytewise (the server's own order folds "_" among the letters).
  std::vector<std::string> sorted_texts(const std::string& sql, db::Params params = {}) {
    auto out = texts(sql, std::move(params));
    std::sort(out.begin(), out.end());
    return out;
  }

  std::int64_t count(const std::string& sql, db::Params params = {}) {
    auto rows = db().query(sql, std::move(params), db::single<std::int64_t>());
    EXPECT_TRUE(rows.has_value() && rows->size() == 1) << sql << ": " << (rows ? "" : rows.error());
    return rows && !rows->empty() ? rows->front() : -1;
  }

  void run(const std::string& sql) {
    auto done = db().execute(sql);
    ASSERT_TRUE(done.has_value()) << sql << ": " << done.error();
  }

  // The structure and every row of the database, to show that a step changed nothing.
  std::string snapshot() {
    std::string out;
    for (const auto& line :
         texts("SELECT CONCAT_WS('|', table_name, column_name, column_type, is_nullable, IFNULL(column_default, '-'), "
               "extra) FROM information_schema.columns WHERE table_schema = DATABASE() "
               "ORDER BY table_name, ordinal_position"))
      out += line + "\n";
    for (const auto& table : texts("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() "
                                   "ORDER BY table_name")) {
      auto sums =
          db().query("CHECKSUM TABLE `" + table + "`", {}, db::tuple_of<std::string, std::optional<std::int64_t>>());
      EXPECT_TRUE(sums.has_value()) << (sums ? "" : sums.error());
      if (sums && !sums->empty()) out += table + "=" + std::to_string(std::get<1>(sums->front()).value_or(-1)) + "\n";
    }
    return out;
  }

  const std::string& name() const { return name_; }

  db::DbState state_;

 private:
  std::string name_;
};

}  // namespace korvel::test
