/*
 * Adds up the figures of a purchase and writes its lines and additional costs. The total is
 * reached in two ways: purchase_totals works in memory on the request's rows, while
 * refresh_purchase_total lets SQL add what is stored. The two agree because the insert stores the
 * same price times amount in each line's total column. Nothing here commits, so rows written
 * before a failing step are left to the caller's transaction.
 */
#include "trade/purchases/purchase_lines.h"

#include <vector>

#include "trade/catalogue/product_locks.h"

namespace korvel::trade {

PurchaseTotals purchase_totals(std::span<const records::PurchaseItemRow> items,
                               std::span<const records::AdditionalCostRow> costs) {
  PurchaseTotals totals;
  // Only per_price and amount count, not per_unit. Lines of 2.5 x 4 and 3 x 2 give 16, and a cost
  // of 5 makes total_amount 21.
  for (const auto& item : items) totals.lines += item.per_price * item.amount;
  for (const auto& cost : costs) totals.additional += cost.amount;
  totals.total_amount = totals.lines + totals.additional;
  return totals;
}

Result<void> check_line_amount(double amount) {
  // Zero passes; only amounts below it are refused.
  if (amount < 0) return fail("Purchase item amount cannot be negative");
  return {};
}

Result<void> insert_purchase_lines(db::Database& db, std::int64_t purchase_id,
                                   std::span<const records::PurchaseItemRow> items,
                                   std::span<const records::AdditionalCostRow> costs) {
  // A pass of its own, so a negative amount in the last line is refused before any lock or insert.
  for (const auto& item : items) KORVEL_TRY_STEP(check_line_amount(item.amount), "");
  std::vector<std::int64_t> products;
  for (const auto& item : items) products.push_back(item.product_id);
  KORVEL_TRY_STEP(share_products(db, products, "Failed to insert purchase item: "), "");
  for (const auto& item : items) {
    KORVEL_TRY_STEP(db.execute("INSERT INTO purchase_items (purchase_id, product_id, unit_id, per_price, amount, "
                               "total, per_unit, cost_price, wholesale_price, retail_price, expiry_date) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               db::params(purchase_id, item.product_id, item.unit_id, item.per_price, item.amount,
                                          item.per_price * item.amount, item.per_unit, item.cost_price,
                                          item.wholesale_price, item.retail_price, item.expiry_date)),
                    "Failed to insert purchase item: ");
  }
  for (const auto& cost : costs) {
    KORVEL_TRY_STEP(db.execute("INSERT INTO purchase_additional_costs (purchase_id, name, amount) VALUES (?, ?, ?)",
                               db::params(purchase_id, cost.name, cost.amount)),
                    "Failed to insert purchase additional cost: ");
  }
  return {};
}

Result<void> refresh_purchase_total(db::Database& db, std::int64_t purchase_id) {
  // SUM over no rows is NULL, and NULL plus a number is NULL; without COALESCE a purchase with
  // lines but no costs would lose its total.
  KORVEL_TRY_STEP(db.execute("UPDATE purchases SET total_amount = "
                             "(SELECT COALESCE(SUM(total), 0) FROM purchase_items WHERE purchase_id = ?) + "
                             "(SELECT COALESCE(SUM(amount), 0) FROM purchase_additional_costs WHERE purchase_id = ?), "
                             "updated_at = CURRENT_TIMESTAMP WHERE id = ?",
                             db::params(purchase_id, purchase_id, purchase_id)),
                  "Failed to update purchase total: ");
  return {};
}

}  // namespace korvel::trade
