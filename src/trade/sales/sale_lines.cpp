/*
 * Writes and clears the rows that hang off a sale header: product lines, service lines and
 * additional costs. The functions open no transaction and do not lock the sale; they stop at the
 * first failed statement, and undoing the rows already written is up to the caller's transaction.
 * The header must exist before the inserts, as each row carries its id.
 */
#include "trade/sales/sale_lines.h"

#include <vector>

#include "trade/catalogue/product_locks.h"

namespace korvel::trade {

// The total is stored as given and not compared with price and amount, so the caller has to
// compute it from the same item.
Result<void> insert_sale_item(db::Database& db, std::int64_t sale_id, const records::SaleItemRow& item, double total) {
  KORVEL_TRY_PREFIX(
      auto inserted,
      db.execute("INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total, "
                 "purchase_item_id, sale_type, discount_type, discount_value) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 db::params(sale_id, item.product_id, item.unit_id, item.per_price, item.amount, total,
                            item.purchase_item_id, item.sale_type, item.discount_type, item.discount_value)),
      "Failed to insert sale item: ");
  (void)inserted;
  return {};
}

Result<void> insert_sale_lines(db::Database& db, std::int64_t sale_id, const SaleRequest& request,
                               const SaleTotals& totals) {
  // All product ids are gathered first, so that one call can hold every product before the first
  // line refers to any of them. Repeated ids are passed on as they are.
  std::vector<std::int64_t> products;
  for (const auto& item : request.items) products.push_back(item.product_id);
  KORVEL_CHECK(share_products(db, products, "Failed to insert sale item: "));
  // Lines and totals are paired by position: item 2 takes item_totals[2]. The totals must
  // therefore come from this same request, as a shorter list would be read past its end.
  for (std::size_t i = 0; i < request.items.size(); ++i)
    KORVEL_CHECK(insert_sale_item(db, sale_id, request.items[i], totals.item_totals[i]));

  for (std::size_t i = 0; i < request.service_items.size(); ++i) {
    const auto& line = request.service_items[i];
    KORVEL_TRY_PREFIX(auto inserted,
                      db.execute("INSERT INTO sale_service_items (sale_id, service_id, name, price, quantity, total, "
                                 "discount_type, discount_value) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                 db::params(sale_id, line.service_id, line.name, line.price, line.quantity,
                                            totals.service_totals[i], line.discount_type, line.discount_value)),
                      "Failed to insert sale service item: ");
    (void)inserted;
  }

  // The costs are stored one by one here; their effect on the sale's total comes from the figure
  // in the header.
  for (const auto& cost : request.additional_costs) {
    KORVEL_TRY_PREFIX(auto inserted,
                      db.execute("INSERT INTO sale_additional_costs (sale_id, name, amount) VALUES (?, ?, ?)",
                                 db::params(sale_id, cost.name, cost.amount)),
                      "Failed to insert sale additional cost: ");
    (void)inserted;
  }
  return {};
}

Result<void> delete_sale_lines(db::Database& db, std::int64_t sale_id) {
  struct Table {
    std::string_view sql;
    std::string_view failure;
  };
  // Each statement is paired with its own failure text, so an error tells which table it came
  // from. The header and its stored totals are not touched.
  constexpr Table kTables[] = {
      {"DELETE FROM sale_items WHERE sale_id = ?", "Failed to delete sale items: "},
      {"DELETE FROM sale_service_items WHERE sale_id = ?", "Failed to delete sale service items: "},
      {"DELETE FROM sale_additional_costs WHERE sale_id = ?", "Failed to delete sale additional costs: "},
  };
  for (const auto& table : kTables) {
    KORVEL_TRY_PREFIX(auto deleted, db.execute(table.sql, db::params(sale_id)), table.failure);
    (void)deleted;
  }
  return {};
}

}  // namespace korvel::trade
