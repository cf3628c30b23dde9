#pragma once

// A fresh database with the schema, opened through the command table by someone
// signed in, and the rows a sale needs written with plain SQL.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "db/database.h"
#include "support/test_db.h"

namespace korvel::test {

class SaleTest : public ::testing::Test {
 protected:
  SaleTest() {
    use_fresh_database_env();
    app.session.sign_in({1, "tester"});
  }

  void SetUp() override {
    auto opened = commands::dispatch_command(app, "db_open", R"({"dbName":"db"})");
    ASSERT_TRUE(opened.has_value()) << opened.error();
  }

  // The command's answer, parsed; a failure fails the test.
  nlohmann::json ok(std::string_view name, const nlohmann::json& args) {
    auto answer = commands::dispatch_command(app, name, args.dump());
    EXPECT_TRUE(answer.has_value()) << name << " " << args.dump() << ": " << (answer ? "" : answer.error());
    return answer ? nlohmann::json::parse(*answer) : nlohmann::json();
  }

  // The command's error text; a success fails the test.
  std::string refused(std::string_view name, const nlohmann::json& args) {
    auto answer = commands::dispatch_command(app, name, args.dump());
    EXPECT_FALSE(answer.has_value()) << name << " answered " << answer.value_or("");
    return answer ? std::string() : answer.error();
  }

  db::Database& db() { return **app.db.lock().value(); }

  void run(const std::string& sql, db::Params params = {}) {
    auto done = db().execute(sql, std::move(params));
    ASSERT_TRUE(done.has_value()) << sql << ": " << done.error();
  }

  std::int64_t insert(const std::string& sql, db::Params params = {}) {
    run(sql, std::move(params));
    return integer("SELECT LAST_INSERT_ID()");
  }

  // The first value of the first row, as a double; -1 when the query fails or is empty.
  double number(const std::string& sql, db::Params params = {}) {
    auto rows = db().query(sql, std::move(params), db::single<double>());
    EXPECT_TRUE(rows.has_value()) << sql << ": " << (rows ? "" : rows.error());
    return rows && !rows->empty() ? rows->front() : -1;
  }

  std::int64_t integer(const std::string& sql, db::Params params = {}) {
    auto rows = db().query(sql, std::move(params), db::single<std::int64_t>());
    EXPECT_TRUE(rows.has_value()) << sql << ": " << (rows ? "" : rows.error());
    return rows && !rows->empty() ? rows->front() : -1;
  }

  std::int64_t count(const std::string& table) { return integer("SELECT COUNT(*) FROM " + table); }

  std::int64_t customer(std::string_view name = "Customer", std::string_view phone = "0700") {
    return insert("INSERT INTO customers (full_name, phone, address) VALUES (?, ?, '')", db::params(name, phone));
  }

  std::int64_t product(std::string_view name = "Tea") {
    return insert("INSERT INTO products (name) VALUES (?)", db::params(name));
  }

  // A purchase line of `amount` in `unit_id` (seeded: 1 is عدد, ratio 1; 2 is جعبه, ratio 12).
  std::int64_t batch(std::int64_t product_id, double amount, std::int64_t unit_id = 1, double per_price = 10,
                     std::string_view date = "2024-01-10", std::optional<double> retail = std::nullopt,
                     std::optional<double> cost = std::nullopt) {
    if (supplier_ == 0)
      supplier_ = insert("INSERT INTO suppliers (full_name, phone, address) VALUES ('Supplier', '', '')");
    const std::int64_t purchase =
        insert("INSERT INTO purchases (supplier_id, date, batch_number) VALUES (?, ?, CONCAT('B-', ?))",
               db::params(supplier_, date, std::string(date)));
    return insert(
        "INSERT INTO purchase_items (purchase_id, product_id, unit_id, per_price, amount, total, cost_price, "
        "retail_price) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        db::params(purchase, product_id, unit_id, per_price, amount, per_price * amount, cost, retail));
  }

  std::int64_t account(std::string_view name, std::string_view type) {
    return insert("INSERT INTO accounts (name, account_type, currency_id) VALUES (?, ?, 1)", db::params(name, type));
  }

  // A stored sale line of `amount` in `unit_id` drawn from `batch_id`, in a sale of its own.
  void sold(std::int64_t product_id, std::int64_t batch_id, double amount, std::int64_t unit_id = 1) {
    if (customer_ == 0) customer_ = customer("Walk-in", "0");
    const std::int64_t sale =
        insert("INSERT INTO sales (customer_id, date) VALUES (?, '2024-02-01')", db::params(customer_));
    run("INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total, purchase_item_id) "
        "VALUES (?, ?, ?, 1, ?, ?, ?)",
        db::params(sale, product_id, unit_id, amount, amount, batch_id));
  }

  commands::AppState app;

 private:
  std::int64_t supplier_ = 0;
  std::int64_t customer_ = 0;
};

}  // namespace korvel::test
