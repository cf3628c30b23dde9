/*
 * Gives staff tests a signed-in application state with a new database, and short ways to call
 * commands and inspect tables. Calls go through the command table as JSON text: ok() and refused()
 * both use call(), one parsing the answer and the other returning the error. The helpers that
 * create rows are built on ok(), so they pass the same checks as the interface's calls, while
 * count() and run() go straight to the database. SetUp must finish first, since all of them work
 * on the state it fills.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "startup/schema.h"
#include "support/test_db.h"

namespace korvel::test {

// A signed-in run whose shared state holds a fresh database with the whole schema; the
// staff commands are called by name through the command table, as the interface calls them.
class StaffTest : public ::testing::Test {
 protected:
  // The order matters: the database object must be in the shared state before db() can reach it,
  // and must be open before the schema is created. The ASSERTs stop the test here, because nothing
  // later can work without a schema.
  void SetUp() override {
    app.session.sign_in({1, "tester"});
    app.db.lock().value()->emplace(fresh_database());
    ASSERT_TRUE(db().open().has_value());
    auto made = startup::init_schema(db());
    ASSERT_TRUE(made.has_value()) << made.error();
  }

  // What lock() returns is a temporary that ends with this function, so callers use the reference
  // without holding the lock.
  db::Database& db() { return **app.db.lock().value(); }

  Result<std::string> call(std::string_view name, const nlohmann::json& args) {
    return commands::dispatch_command(app, name, args.dump());
  }

  // The answer of a call that must succeed, parsed.
  nlohmann::json ok(std::string_view name, const nlohmann::json& args) {
    // EXPECT is used because ASSERT cannot appear in a function that returns a value. After a
    // failure the caller gets a null JSON value and the test runs on.
    auto answer = call(name, args);
    EXPECT_TRUE(answer.has_value()) << name << " " << args.dump() << ": " << answer.error();
    return answer ? nlohmann::json::parse(*answer) : nlohmann::json();
  }

  // The failure text of a call that must fail.
  std::string refused(std::string_view name, const nlohmann::json& args) {
    auto answer = call(name, args);
    EXPECT_FALSE(answer.has_value()) << name << " " << args.dump() << " answered " << answer.value_or("");
    return answer ? std::string() : answer.error();
  }

  std::int64_t employee(const std::string& name, const std::string& phone = "0700") {
    return ok("create_employee", {{"fullName", name}, {"phone", phone}, {"address", "Kabul"}})["id"]
        .get<std::int64_t>();
  }

  std::int64_t salary(std::int64_t employee_id, int year, const std::string& month, double amount = 1000) {
    return ok("create_salary", {{"employeeId", employee_id},
                                {"year", year},
                                {"month", month},
                                {"amount", amount},
                                {"deductions", 0}})["id"]
        .get<std::int64_t>();
  }

  std::int64_t deduction(std::int64_t employee_id, int year, const std::string& month, double amount = 10,
                         const std::string& currency = "AFN", double rate = 1) {
    return ok("create_deduction", {{"employeeId", employee_id},
                                   {"year", year},
                                   {"month", month},
                                   {"currency", currency},
                                   {"rate", rate},
                                   {"amount", amount}})["id"]
        .get<std::int64_t>();
  }

  // The table name is joined into the SQL unquoted, so pass plain names. A failed query gives -1,
  // which cannot equal a real row count.
  std::int64_t count(const std::string& table) {
    auto rows = db().query("SELECT COUNT(*) FROM " + table, {}, db::single<std::int64_t>());
    EXPECT_TRUE(rows.has_value()) << (rows ? "" : rows.error());
    return rows && !rows->empty() ? rows->front() : -1;
  }

  // A failed ASSERT leaves this function but not the test that called it, so the lines after the
  // call still run.
  void run(const std::string& sql) {
    auto done = db().execute(sql);
    ASSERT_TRUE(done.has_value()) << sql << ": " << done.error();
  }

  commands::AppState app;
};

}  // namespace korvel::test
