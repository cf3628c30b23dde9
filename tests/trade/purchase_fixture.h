#pragma once

// A signed-in run with a fresh database opened through db_open (schema and seeds
// in place), and the rows purchases need: a supplier, a customer, two products
// and three units of one group (piece 1, dozen 12, carton 24).
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "store/locked_database.h"
#include "support/test_db.h"

namespace korvel::test {

struct PurchaseFixture : ::testing::Test {
  PurchaseFixture() {
    database = use_fresh_database_env();
    app.session.sign_in({1, "tester"});
    EXPECT_TRUE(commands::dispatch_command(app, "db_open", R"({"dbName":"db"})").has_value());
    exec(
        "INSERT INTO suppliers (full_name, phone, address) VALUES ('Karimi Traders', '0700', 'Kabul'), "
        "('Noori Import', '0701', 'Herat')");
    exec("INSERT INTO customers (full_name, phone, address) VALUES ('Ahmad', '0790', 'Kabul')");
    exec("INSERT INTO products (name) VALUES ('Tea'), ('Sugar')");
    exec("INSERT INTO unit_groups (name) VALUES ('test count')");
    const std::string group = scalar("SELECT id FROM unit_groups WHERE name = 'test count'");
    exec("INSERT INTO units (name, group_id, ratio, is_base) VALUES ('t-piece', " + group + ", 1, 1), ('t-dozen', " +
         group + ", 12, 0), ('t-carton', " + group + ", 24, 0)");
    supplier = std::stoll(scalar("SELECT MIN(id) FROM suppliers"));
    other_supplier = supplier + 1;
    tea = std::stoll(scalar("SELECT MIN(id) FROM products"));
    sugar = tea + 1;
    piece = std::stoll(scalar("SELECT id FROM units WHERE name = 't-piece'"));
    dozen = std::stoll(scalar("SELECT id FROM units WHERE name = 't-dozen'"));
    carton = std::stoll(scalar("SELECT id FROM units WHERE name = 't-carton'"));
  }

  // The command's answer as JSON; a failure fails the test.
  nlohmann::json ok(std::string_view name, const nlohmann::json& args) {
    auto answer = commands::dispatch_command(app, name, args.dump());
    EXPECT_TRUE(answer.has_value()) << name << ": " << (answer ? "" : answer.error());
    return answer ? nlohmann::json::parse(*answer) : nlohmann::json();
  }
  // The command's error text; an answer fails the test.
  std::string refused(std::string_view name, const nlohmann::json& args) {
    auto answer = commands::dispatch_command(app, name, args.dump());
    EXPECT_FALSE(answer.has_value()) << name << " answered " << answer.value_or("");
    return answer ? "" : answer.error();
  }

  void exec(const std::string& sql) {
    auto done = store::with_open_database(app.db, [&](db::Database& db) { return db.execute(sql); });
    ASSERT_TRUE(done.has_value()) << sql << ": " << done.error();
  }
  // Every row of a query as JSON arrays, for comparing whole tables.
  nlohmann::json rows(const std::string& sql) {
    auto got = store::with_open_database(app.db, [&](db::Database& db) { return db.query_json_rows(sql, {}); });
    EXPECT_TRUE(got.has_value()) << sql << ": " << (got ? "" : got.error());
    return got ? nlohmann::json::parse(*got) : nlohmann::json();
  }
  // The first value of a query as text ("" for none, "null" for NULL).
  std::string scalar(const std::string& sql) {
    nlohmann::json all = rows(sql);
    if (all.empty() || all[0].empty()) return "";
    return all[0][0].is_string() ? all[0][0].get<std::string>() : all[0][0].dump();
  }

  // A purchase line row: product, unit, price, amount, then the five optional values.
  static nlohmann::json line(std::int64_t product, std::int64_t unit, double price, double amount) {
    return nlohmann::json::array({product, unit, price, amount, nullptr, nullptr, nullptr, nullptr, nullptr});
  }
  nlohmann::json purchase_args(const nlohmann::json& items, const nlohmann::json& costs = nlohmann::json::array(),
                               const std::string& date = "2024-05-10") {
    return {{"supplierId", supplier}, {"date", date}, {"additionalCosts", costs}, {"items", items}};
  }
  nlohmann::json create(const nlohmann::json& items, const nlohmann::json& costs = nlohmann::json::array()) {
    return ok("create_purchase", purchase_args(items, costs));
  }
  // A sale line drawing `amount` of `unit` from purchase line `purchase_item`.
  void sell(std::int64_t purchase_item, std::int64_t unit, double amount) {
    exec("INSERT INTO sales (customer_id, date) SELECT MIN(id), '2024-06-01' FROM customers");
    exec(
        "INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total, purchase_item_id) "
        "SELECT MAX(s.id), pi.product_id, " +
        std::to_string(unit) + ", 1, " + std::to_string(amount) + ", " + std::to_string(amount) +
        ", pi.id FROM sales s, purchase_items pi WHERE pi.id = " + std::to_string(purchase_item) + " GROUP BY pi.id");
  }

  std::string database;
  commands::AppState app;
  std::int64_t supplier = 0, other_supplier = 0, tea = 0, sugar = 0;
  std::int64_t piece = 0, dozen = 0, carton = 0;
};

}  // namespace korvel::test
