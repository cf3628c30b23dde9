#pragma once

#include <cstdint>
#include <string>

#include "startup/schema_fixture.h"

namespace korvel::test {

// A fresh database with the schema and its seed rows, and purchase and sale lines
// written by hand for the catalogue's reference checks.
class CatalogueTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    make_schema();
  }

  std::int64_t last_id(const std::string& table) { return count("SELECT MAX(id) FROM " + table); }

  std::int64_t add_supplier(const std::string& name = "s") {
    run("INSERT INTO suppliers (full_name, phone, address) VALUES ('" + name + "', '', '')");
    return last_id("suppliers");
  }
  std::int64_t add_customer(const std::string& name = "c") {
    run("INSERT INTO customers (full_name, phone, address) VALUES ('" + name + "', '', '')");
    return last_id("customers");
  }
  std::int64_t add_product(const std::string& name = "p") {
    run("INSERT INTO products (name) VALUES ('" + name + "')");
    return last_id("products");
  }
  std::int64_t unit_id(const std::string& name) {
    return count("SELECT id FROM units WHERE name = ?", db::params(name));
  }

  // `lines` purchase lines of the product on one new purchase; answers the purchase id.
  std::int64_t add_purchase_lines(std::int64_t product, int lines, std::int64_t unit = 0) {
    const std::string supplier = std::to_string(add_supplier());
    run("INSERT INTO purchases (supplier_id, date) VALUES (" + supplier + ", '2026-01-01')");
    const std::int64_t purchase = last_id("purchases");
    for (int i = 0; i < lines; ++i)
      run("INSERT INTO purchase_items (purchase_id, product_id, unit_id, per_price, amount, total) VALUES (" +
          std::to_string(purchase) + ", " + std::to_string(product) + ", " +
          std::to_string(unit ? unit : unit_id("عدد")) + ", 1, 1, 1)");
    return purchase;
  }

  // A new sale of the customer (a new one when 0); answers its id.
  std::int64_t add_sale(std::int64_t customer = 0) {
    run("INSERT INTO sales (customer_id, date) VALUES (" + std::to_string(customer ? customer : add_customer()) +
        ", '2026-01-02')");
    return last_id("sales");
  }

  void add_sale_lines(std::int64_t product, int lines) {
    const std::string sale = std::to_string(add_sale());
    for (int i = 0; i < lines; ++i)
      run("INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total) VALUES (" + sale + ", " +
          std::to_string(product) + ", " + std::to_string(unit_id("عدد")) + ", 1, 1, 1)");
  }

  void add_service_line(std::int64_t service) {
    run("INSERT INTO sale_service_items (sale_id, service_id, name, price, quantity, total) VALUES (" +
        std::to_string(add_sale()) + ", " + std::to_string(service) + ", 'x', 1, 1, 1)");
  }
};

}  // namespace korvel::test
