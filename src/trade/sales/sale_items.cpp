/*
 * Adds, rewrites and deletes single product lines of a stored sale and keeps the sale's total in
 * step with them. Each command works in one transaction: it locks the sale, writes the line,
 * recomputes the total from the stored rows and commits. Adding and rewriting also lock the batch
 * and check its stock before the write, and read the line back before the commit. The
 * recomputation has to follow the write, because it sums what the tables hold at that moment.
 */
#include "trade/sales/sale_items.h"

#include <array>
#include <utility>

#include "db/row_mapping.h"
#include "store/last_insert_id.h"
#include "store/locked_database.h"
#include "trade/catalogue/product_locks.h"
#include "trade/catalogue/units.h"
#include "trade/sales/sale_lines.h"
#include "trade/sales/sale_rows.h"
#include "trade/sales/sale_stock.h"
#include "trade/sales/sale_totals.h"

namespace korvel::trade {
namespace {

using records::SaleItem;
using records::SaleItemRow;

// The line's sale, none when no line has the id.
Result<std::optional<std::int64_t>> sale_of_line(db::Database& db, std::int64_t id) {
  // Runs before the sale is locked, because its result is what tells the caller which sale to
  // lock.
  KORVEL_TRY_PREFIX(auto ids,
                    db.query("SELECT sale_id FROM sale_items WHERE id = ?", db::params(id), db::single<std::int64_t>()),
                    "Failed to fetch sale_id: ");
  if (ids.empty()) return std::optional<std::int64_t>();
  return std::optional<std::int64_t>(ids.front());
}

// What the stored line holds of `batch` in base units: 0 when it draws on another
// batch, or when its unit's ratio cannot be read.
Result<double> held_by_line(db::Database& db, std::int64_t id, std::int64_t batch) {
  // The members are filled in the order of the selected columns; the batch is optional because a
  // line can be stored without one.
  struct Stored {
    double amount = 0;
    std::int64_t unit_id = 0;
    std::optional<std::int64_t> batch;
  };
  KORVEL_TRY_PREFIX(auto rows,
                    db.query("SELECT amount, unit_id, purchase_item_id FROM sale_items WHERE id = ?", db::params(id),
                             db::columns<Stored>(&Stored::amount, &Stored::unit_id, &Stored::batch)),
                    "Failed to get sale item: ");
  // A line stored without a batch compares unequal to every batch id, so it also gives 0.
  if (rows.empty() || rows.front().batch != batch) return 0.0;
  auto ratio = get_unit_ratio(db, rows.front().unit_id);
  // An amount of 3 in a unit with ratio 12 holds 36 base units. An unreadable ratio credits
  // nothing, which makes the stock check stricter rather than looser.
  return ratio ? rows.front().amount * *ratio : 0.0;
}

// Keeps two failures apart: a query that fails gets the fetch prefix, while a row that is not
// there gets the caller's own text.
Result<SaleItem> read_line(db::Database& db, std::int64_t id, std::string_view missing) {
  KORVEL_TRY_PREFIX(auto line, find_sale_item(db, id), "Failed to fetch sale item: ");
  if (!line) return fail(std::string(missing));
  return std::move(*line);
}

}  // namespace

// Works from stored rows alone, so it can be repeated without drift. Call it after the line change
// and in the same transaction, with the sale locked, or another command's lines could be missed.
Result<void> recompute_sale_total(db::Database& db, std::int64_t sale_id) {
  struct Stored {
    double order_discount = 0;
    double additional_cost = 0;
  };
  // The sale's own figures are read first: an UPDATE that reads its own table in a
  // subquery is refused by some servers.
  KORVEL_TRY_PREFIX(
      auto stored,
      db.query("SELECT COALESCE(order_discount_amount, 0), COALESCE(additional_cost, 0) FROM sales "
               "WHERE id = ?",
               db::params(sale_id), db::columns<Stored>(&Stored::order_discount, &Stored::additional_cost)),
      "Failed to update sale total: ");
  // With no such sale the figures are zero and the UPDATE below matches no row, so this is not
  // reported as an error.
  const Stored figures = stored.empty() ? Stored{} : stored.front();
  // Product lines of 80, service lines of 20, a discount of 10 and costs of 5 give 80 + 20 - 10 +
  // 5 = 95. COALESCE turns the null sum of a sale without lines into 0; otherwise the whole total
  // would become null.
  KORVEL_CHECK_PREFIX(
      db.execute("UPDATE sales SET total_amount = (SELECT COALESCE(SUM(total), 0) FROM sale_items WHERE sale_id = ?) "
                 "+ (SELECT COALESCE(SUM(total), 0) FROM sale_service_items WHERE sale_id = ?) - ? + ?, "
                 "updated_at = CURRENT_TIMESTAMP WHERE id = ?",
                 db::params(sale_id, sale_id, figures.order_discount, figures.additional_cost, sale_id)),
      "Failed to update sale total: ");
  return {};
}

Result<SaleItem> create_sale_item(db::DbState& state, std::int64_t sale_id, std::int64_t product_id,
                                  std::int64_t unit_id, double per_price, double amount,
                                  std::optional<std::int64_t> purchase_item_id,
                                  const std::optional<std::string>& sale_type,
                                  const std::optional<std::string>& discount_type, double discount_value) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<SaleItem> {
    // An array of one, because the batch helpers take a list of lines, as create_sale passes them.
    const std::array<SaleItemRow, 1> line = {SaleItemRow{product_id, unit_id, per_price, amount, purchase_item_id,
                                                         sale_type, discount_type, discount_value}};
    KORVEL_CHECK(check_batch_amounts(line));
    return db.in_transaction("Failed to insert sale item: ", [&](db::Transaction& scope) -> Result<SaleItem> {
      // Held until the transaction ends, so that two commands on the same sale take turns and each
      // total is summed over a settled set of lines.
      KORVEL_CHECK(lock_sale(db, sale_id));
      KORVEL_CHECK(lock_batches(db, line));
      // The new line is not stored yet, so there is no holding of its own to credit.
      KORVEL_CHECK(check_batch_demand(db, line, {}));
      KORVEL_CHECK(share_product(db, product_id, "Failed to insert sale item: "));

      // The total is worked out here from price, amount and discount; callers have no way to send
      // one.
      const double total = sale_line_total(per_price, amount, discount_type, discount_value);
      KORVEL_CHECK(insert_sale_item(db, sale_id, line.front(), total));
      // Taken before any other statement runs, while the connection's last id is still that of the
      // new line.
      KORVEL_TRY_PREFIX(const std::int64_t id, store::last_insert_id(db), "Failed to fetch sale item: ");
      KORVEL_CHECK(recompute_sale_total(db, sale_id));
      KORVEL_TRY(SaleItem created, read_line(db, id, "Failed to retrieve created sale item"));
      KORVEL_CHECK_PREFIX(scope.commit(), "Failed to insert sale item: ");
      return created;
    });
  });
}

Result<SaleItem> update_sale_item(db::DbState& state, std::int64_t id, std::int64_t product_id, std::int64_t unit_id,
                                  double per_price, double amount, std::optional<std::int64_t> purchase_item_id,
                                  const std::optional<std::string>& sale_type,
                                  const std::optional<std::string>& discount_type, double discount_value) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<SaleItem> {
    const std::array<SaleItemRow, 1> line = {SaleItemRow{product_id, unit_id, per_price, amount, purchase_item_id,
                                                         sale_type, discount_type, discount_value}};
    KORVEL_CHECK(check_batch_amounts(line));
    return db.in_transaction("Failed to update sale item: ", [&](db::Transaction& scope) -> Result<SaleItem> {
      // The sale, then the batches: the one order of every write on a sale's lines.
      KORVEL_TRY(const auto sale_id, sale_of_line(db, id));
      // An unknown line id does not stop here: the UPDATE then matches no row, and read_line
      // reports the missing line before anything is committed.
      if (sale_id) KORVEL_CHECK(lock_sale(db, *sale_id));
      KORVEL_CHECK(lock_batches(db, line));
      if (purchase_item_id) {
        // The stored line already counts against its batch, so what it holds is credited back.
        // Without this, saving a line that took the last units would be refused even if nothing
        // had changed. A move to another batch credits 0 and has to fit in full.
        KORVEL_TRY(const double held, held_by_line(db, id, *purchase_item_id));
        KORVEL_CHECK(check_batch_demand(db, line, {{*purchase_item_id, held}}));
      }
      KORVEL_CHECK(share_product(db, product_id, "Failed to update sale item: "));

      const double total = sale_line_total(per_price, amount, discount_type, discount_value);
      // The sale id is not among the columns set, so a line never changes sale here and one
      // recomputation is enough.
      KORVEL_CHECK_PREFIX(db.execute("UPDATE sale_items SET product_id = ?, unit_id = ?, per_price = ?, amount = ?, "
                                     "total = ?, purchase_item_id = ?, sale_type = ?, discount_type = ?, "
                                     "discount_value = ? WHERE id = ?",
                                     db::params(product_id, unit_id, per_price, amount, total, purchase_item_id,
                                                sale_type, discount_type, discount_value, id)),
                          "Failed to update sale item: ");
      if (sale_id) KORVEL_CHECK(recompute_sale_total(db, *sale_id));
      KORVEL_TRY(SaleItem updated, read_line(db, id, "Failed to retrieve updated sale item"));
      KORVEL_CHECK_PREFIX(scope.commit(), "Failed to update sale item: ");
      return updated;
    });
  });
}

Result<std::string> delete_sale_item(db::DbState& state, std::int64_t id) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    return db.in_transaction("Failed to delete sale item: ", [&](db::Transaction& scope) -> Result<std::string> {
      KORVEL_TRY(const auto sale_id, sale_of_line(db, id));
      // The sale must be known before the DELETE, since afterwards no row is left to tell whose
      // total has to change.
      if (!sale_id) return fail("Sale item not found");
      KORVEL_CHECK(lock_sale(db, *sale_id));
      KORVEL_CHECK_PREFIX(db.execute("DELETE FROM sale_items WHERE id = ?", db::params(id)),
                          "Failed to delete sale item: ");
      // Sums the remaining lines only because the row is already gone within this transaction.
      KORVEL_CHECK(recompute_sale_total(db, *sale_id));
      KORVEL_CHECK_PREFIX(scope.commit(), "Failed to delete sale item: ");
      return std::string("Sale item deleted successfully");
    });
  });
}

}  // namespace korvel::trade
