#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "db/database.h"
#include "json/writer.h"
#include "support/test_db.h"

namespace korvel::db {

// A test with its own open database on the private server.
class OpenDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = db_.open();
    ASSERT_TRUE(opened) << opened.error();
  }

  void run(std::string_view sql, Params params = {}) {
    auto done = db_.execute(sql, std::move(params));
    ASSERT_TRUE(done) << sql << ": " << done.error();
  }

  // The statement's rows as compact JSON, "[[1,\"a\"],[2,\"b\"]]".
  std::string rows_json(std::string_view sql, Params params = {}) {
    auto rows = db_.query_values(sql, std::move(params));
    if (!rows) return "error: " + rows.error();
    json::Writer w;
    w.begin_array();
    for (const auto& row : *rows) {
      w.begin_array();
      for (const auto& v : row) w.value(v);
      w.end_array();
    }
    w.end_array();
    return w.take();
  }

  // The same rows through the text path db_query answers with; equal to rows_json.
  std::string rows_text(std::string_view sql, Params params = {}) {
    auto rows = db_.query_json_rows(sql, std::move(params));
    return rows ? *rows : "error: " + rows.error();
  }

  std::int64_t connection_id() {
    auto id = db_.query("SELECT CONNECTION_ID()", {}, single<std::int64_t>());
    EXPECT_TRUE(id) << id.error();
    return id ? id->at(0) : -1;
  }

  Database db_{test::fresh_database()};
};

}  // namespace korvel::db
