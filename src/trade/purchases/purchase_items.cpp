/*
 * Reads and changes single lines of a purchase while keeping its stored total in step. Each write
 * runs in one transaction: lock the purchase, take the product or batch rows it needs, change the
 * line, refresh the purchase total, commit. Create and update also read the line back before
 * committing, so they return what the database holds. Sales draw on these lines as batches, which
 * is why an update first checks what has already been sold.
 */
#include "trade/purchases/purchase_items.h"

#include <utility>

#include "records/stock.h"
#include "store/last_insert_id.h"
#include "store/locked_database.h"
#include "store/one_row.h"
#include "trade/catalogue/batch_stock.h"
#include "trade/catalogue/product_locks.h"
#include "trade/catalogue/units.h"
#include "trade/purchases/purchase_lines.h"
#include "trade/purchases/purchase_rows.h"

namespace korvel::trade {
namespace {

using records::PurchaseItem;

constexpr std::string_view kInsufficientBatchStock = "موجودی دسته کافی نیست (Insufficient batch stock)";

// `where` is put straight after kPurchaseItemSelect and must start with a space. `failure` is the
// prefix for a failed query; no matching row gives an empty vector, which the callers turn into
// their own error.
Result<std::vector<PurchaseItem>> read_items(db::Database& db, std::string_view where, db::Params params,
                                             std::string_view failure) {
  KORVEL_TRY_PREFIX(
      auto rows,
      db.query(std::string(kPurchaseItemSelect) + std::string(where), std::move(params), map_purchase_item()), failure);
  return rows;
}

// The purchase that owns a line, if the line exists.
Result<std::optional<std::int64_t>> owning_purchase(db::Database& db, std::int64_t id) {
  KORVEL_TRY_PREFIX(
      auto owners,
      db.query("SELECT purchase_id FROM purchase_items WHERE id = ?", db::params(id), db::single<std::int64_t>()),
      "Failed to fetch purchase_id: ");
  // A missing line is an empty optional, not a failure, so each command can decide what it means.
  if (owners.empty()) return std::optional<std::int64_t>();
  return std::optional<std::int64_t>(owners.front());
}

// The line's purchase, locked before the line and its batch: the one order of every
// write on a purchase's lines (the purchase, then its lines), so that a line command and
// the purchase's update take turns. None when no line has the id.
Result<std::optional<std::int64_t>> lock_owning_purchase(db::Database& db, std::int64_t id) {
  // The owner has to be read first, because the line's id alone does not tell which purchase to
  // lock.
  KORVEL_TRY(auto owner, owning_purchase(db, id));
  if (owner) KORVEL_TRY_STEP(store::lock_row(db, "purchases", *owner, "Failed to fetch purchase_id: "), "");
  return owner;
}

// A line may not shrink below what the sale lines drawn from it hold.
Result<void> check_covers_sales(db::Database& db, std::int64_t id, std::int64_t unit_id, double amount) {
  // The batch is locked before its sales are summed, so that the sum is not taken ahead of the
  // lock.
  KORVEL_TRY_STEP(lock_batch(db, id), "");
  KORVEL_TRY(double sold, sold_base_quantity(db, id));
  KORVEL_TRY(double ratio, get_unit_ratio(db, unit_id));
  // Both sides are in base units. With 30 sold at ratio 12, a new amount of 2 gives 24 - 30 = -6
  // and is refused, while 2.5 gives 0 and passes. Rounding first keeps a tiny floating-point
  // remainder from refusing an exact fit. The ratio is that of the new unit, so changing only the
  // unit can be refused too.
  if (records::round_to_micro(amount * ratio - sold) < 0) return fail(std::string(kInsufficientBatchStock));
  return {};
}

}  // namespace

// Ordered by id, so lines keep a stable order between calls. A purchase with no lines gives an
// empty list.
Result<std::vector<PurchaseItem>> get_purchase_items(db::DbState& state, std::int64_t purchase_id) {
  return store::with_open_database(state, [&](db::Database& db) {
    return read_items(db, " WHERE purchase_id = ? ORDER BY id", db::params(purchase_id),
                      "Failed to fetch purchase items: ");
  });
}

// Adds a line with only its product, unit, price and amount; the pieces per unit, the cost,
// wholesale and retail prices and the expiry date start as NULL.
Result<PurchaseItem> create_purchase_item(db::DbState& state, std::int64_t purchase_id, std::int64_t product_id,
                                          std::int64_t unit_id, double per_price, double amount) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<PurchaseItem> {
    // Needs no database row, so a bad amount is refused before a transaction starts.
    KORVEL_TRY_STEP(check_line_amount(amount), "");
    return db.in_transaction("Failed to insert purchase item: ", [&](db::Transaction& scope) -> Result<PurchaseItem> {
      // Held until the transaction ends, so two commands adding lines to one purchase refresh its
      // total one after the other.
      KORVEL_TRY_STEP(store::lock_row(db, "purchases", purchase_id, "Failed to insert purchase item: "), "");
      KORVEL_TRY_STEP(share_product(db, product_id, "Failed to insert purchase item: "), "");
      // The line total is derived here, not passed in: a price of 2.5 and an amount of 4 store 10.
      KORVEL_TRY_STEP(db.execute("INSERT INTO purchase_items (purchase_id, product_id, unit_id, per_price, amount, "
                                 "total, per_unit, cost_price, wholesale_price, retail_price, expiry_date) "
                                 "VALUES (?, ?, ?, ?, ?, ?, NULL, NULL, NULL, NULL, NULL)",
                                 db::params(purchase_id, product_id, unit_id, per_price, amount, per_price * amount)),
                      "Failed to insert purchase item: ");
      // Read directly after the INSERT, before another statement can change the connection's last
      // insert id.
      KORVEL_TRY(
          const std::int64_t id,
          store::last_insert_id(db, "Failed to fetch purchase item: ", "Failed to retrieve created purchase item"));
      // Has to follow the INSERT, or the purchase total would miss the new line.
      KORVEL_TRY_STEP(refresh_purchase_total(db, purchase_id), "");
      KORVEL_TRY(auto created, read_items(db, " WHERE id = ?", db::params(id), "Failed to fetch purchase item: "));
      if (created.empty()) return fail("Failed to retrieve created purchase item");
      // Every return above leaves the scope uncommitted, so a line is never committed without its
      // refreshed total.
      if (auto committed = scope.commit(); !committed)
        return fail("Failed to insert purchase item: " + committed.error());
      return std::move(created.front());
    });
  });
}

// The new amount is checked against sales before anything is written. The purchase a line belongs
// to cannot be changed here.
Result<PurchaseItem> update_purchase_item(db::DbState& state, std::int64_t id, std::int64_t product_id,
                                          std::int64_t unit_id, double per_price, double amount) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<PurchaseItem> {
    KORVEL_TRY_STEP(check_line_amount(amount), "");
    return db.in_transaction("Failed to update purchase item: ", [&](db::Transaction& scope) -> Result<PurchaseItem> {
      // Comes before check_covers_sales(), which locks the batch, to keep the order of purchase
      // first and line second.
      KORVEL_TRY(const auto owner, lock_owning_purchase(db, id));
      KORVEL_TRY_STEP(check_covers_sales(db, id, unit_id, amount), "");
      KORVEL_TRY_STEP(share_product(db, product_id, "Failed to update purchase item: "), "");
      // The total is recomputed from the new price and amount. The columns not named here keep
      // their values.
      KORVEL_TRY_STEP(db.execute("UPDATE purchase_items SET product_id = ?, unit_id = ?, per_price = ?, amount = ?, "
                                 "total = ? WHERE id = ?",
                                 db::params(product_id, unit_id, per_price, amount, per_price * amount, id)),
                      "Failed to update purchase item: ");
      // Without an owner there is no purchase to refresh; the empty read-back below then reports
      // the missing line.
      if (owner) KORVEL_TRY_STEP(refresh_purchase_total(db, *owner), "");
      KORVEL_TRY(auto updated, read_items(db, " WHERE id = ?", db::params(id), "Failed to fetch purchase item: "));
      if (updated.empty()) return fail("Failed to retrieve updated purchase item");
      if (auto committed = scope.commit(); !committed)
        return fail("Failed to update purchase item: " + committed.error());
      return std::move(updated.front());
    });
  });
}

// Unlike the update, an unknown id is refused right after the owner lookup, before any write.
Result<std::string> delete_purchase_item(db::DbState& state, std::int64_t id) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    return db.in_transaction("Failed to delete purchase item: ", [&](db::Transaction& scope) -> Result<std::string> {
      KORVEL_TRY(auto owner, lock_owning_purchase(db, id));
      if (!owner) return fail("Purchase item not found");
      KORVEL_TRY_STEP(db.execute("DELETE FROM purchase_items WHERE id = ?", db::params(id)),
                      "Failed to delete purchase item: ");
      // The owner was read before the DELETE; afterwards the line could no longer tell which
      // purchase to refresh.
      KORVEL_TRY_STEP(refresh_purchase_total(db, *owner), "");
      if (auto committed = scope.commit(); !committed)
        return fail("Failed to delete purchase item: " + committed.error());
      return std::string("Purchase item deleted successfully");
    });
  });
}

// Only reads, so it needs no transaction. The rows are the purchase's extra costs in id order, and
// a purchase without them gives an empty list.
Result<std::vector<records::PurchaseAdditionalCost>> get_purchase_additional_costs(db::DbState& state,
                                                                                   std::int64_t purchase_id) {
  return store::with_open_database(
      state, [&](db::Database& db) -> Result<std::vector<records::PurchaseAdditionalCost>> {
        KORVEL_TRY_PREFIX(auto costs,
                          db.query(std::string(kPurchaseCostSelect) + " WHERE purchase_id = ? ORDER BY id",
                                   db::params(purchase_id), map_purchase_cost()),
                          "Failed to fetch purchase additional costs: ");
        return costs;
      });
}

}  // namespace korvel::trade
