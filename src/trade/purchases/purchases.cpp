/*
 * Creates, rewrites, deletes and reads whole purchases. The writes each run in one transaction:
 * the header row goes in or is changed first, the lines and costs follow through
 * insert_purchase_lines, and the header is read back before the commit. Creating also holds a
 * named lock around the transaction, because the batch number is derived from what is already
 * stored. Deleting first returns the money of the payments through reverse_payments_of_purchase.
 * Errors raised before the commit leave the stored purchase as it was.
 */
#include "trade/purchases/purchases.h"

#include <utility>

#include "db/named_lock.h"
#include "store/last_insert_id.h"
#include "store/locked_database.h"
#include "store/one_row.h"
#include "trade/purchases/batch_numbers.h"
#include "trade/purchases/purchase_lines.h"
#include "trade/purchases/purchase_payments.h"
#include "trade/purchases/purchase_rows.h"

namespace korvel::trade {
namespace {

using records::Purchase;

// How long a purchase waits for another program's purchase to commit.
constexpr int kBatchLockSeconds = 30;

// The stored header with the given additional total; `missing` is the answer when no row has the id.
Result<Purchase> read_back(db::Database& db, std::int64_t id, double additional, std::string_view missing) {
  // The header select has no cost sum, so additional_cost is set from the argument, while
  // total_amount is the stored value.
  KORVEL_TRY_PREFIX(
      auto rows,
      db.query(std::string("SELECT ") + std::string(kPurchaseColumns) + " FROM purchases p WHERE p.id = ?",
               db::params(id), map_purchase()),
      "Failed to fetch purchase: ");
  if (rows.empty()) return fail(std::string(missing));
  Purchase purchase = std::move(rows.front());
  purchase.additional_cost = additional;
  return purchase;
}

}  // namespace

Result<Purchase> create_purchase(db::DbState& state, const PurchaseRequest& request) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<Purchase> {
    // The lock outlives the scope: another program reads the next number only after
    // this purchase has committed or rolled back.
    KORVEL_TRY_PREFIX(auto lock, db::NamedLock::take(db, kBatchNumberLock, kBatchLockSeconds),
                      "Failed to generate batch number: ");
    return db.in_transaction("Failed to generate batch number: ", [&](db::Transaction& scope) -> Result<Purchase> {
      // Has to run while the named lock is held: two programs reading the sequence at the same
      // moment could otherwise arrive at the same batch number.
      KORVEL_TRY_PREFIX(std::int64_t sequence, next_batch_sequence(db), "Failed to generate batch number: ");
      const std::string batch_number = format_batch_number(sequence);
      // Worked out from the request before any row exists, so the header is inserted with its
      // final total and needs no refresh_purchase_total afterwards.
      const PurchaseTotals totals = purchase_totals(request.items, request.additional_costs);

      KORVEL_TRY_STEP(db.execute("INSERT INTO purchases (supplier_id, date, notes, currency_id, total_amount, "
                                 "batch_number) VALUES (?, ?, ?, ?, ?, ?)",
                                 db::params(request.supplier_id, request.date, request.notes, request.currency_id,
                                            totals.total_amount, batch_number)),
                      "Failed to insert purchase: ");
      KORVEL_TRY(const std::int64_t id,
                 store::last_insert_id(db, "Failed to fetch purchase ID: ", "Failed to retrieve purchase ID"));

      // The lines carry the new purchase id, so they can only follow the header. The prefix is
      // empty because insert_purchase_lines already returns a complete message.
      KORVEL_TRY_STEP(insert_purchase_lines(db, id, request.items, request.additional_costs), "");
      // Read before the commit, so a header that cannot be fetched fails the call while everything
      // can still be rolled back.
      KORVEL_TRY(Purchase purchase, read_back(db, id, totals.additional, "Failed to retrieve created purchase"));
      if (auto committed = scope.commit(); !committed) return fail("Failed to insert purchase: " + committed.error());
      return purchase;
    });
  });
}

Result<Purchase> update_purchase(db::DbState& state, std::int64_t id, const PurchaseRequest& request) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<Purchase> {
    // Plain arithmetic on the request, done before the transaction so that no lock is held for it.
    const PurchaseTotals totals = purchase_totals(request.items, request.additional_costs);
    return db.in_transaction("Failed to update purchase: ", [&](db::Transaction& scope) -> Result<Purchase> {
      // The purchase before its lines, as the line commands take them.
      KORVEL_TRY_STEP(store::lock_row(db, "purchases", id, ""), "Failed to update purchase: ");
      // The batch number is not among the columns set: a purchase keeps the one it was created
      // with.
      KORVEL_TRY_STEP(db.execute("UPDATE purchases SET supplier_id = ?, date = ?, notes = ?, currency_id = ?, "
                                 "total_amount = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?",
                                 db::params(request.supplier_id, request.date, request.notes, request.currency_id,
                                            totals.total_amount, id)),
                      "Failed to update purchase: ");
      // A line that a sale line names refuses this delete; the scope then takes the header back too.
      KORVEL_TRY_STEP(db.execute("DELETE FROM purchase_items WHERE purchase_id = ?", db::params(id)),
                      "Failed to delete purchase items: ");
      // Costs are replaced like the lines, without comparing old and new. Even an unchanged entry
      // is deleted and inserted again, so ids of lines or costs read before an update should not
      // be kept.
      KORVEL_TRY_STEP(db.execute("DELETE FROM purchase_additional_costs WHERE purchase_id = ?", db::params(id)),
                      "Failed to delete purchase additional costs: ");
      // Must come after both deletes, which select by purchase_id alone and would remove the new
      // rows too.
      KORVEL_TRY_STEP(insert_purchase_lines(db, id, request.items, request.additional_costs), "");
      KORVEL_TRY(Purchase purchase, read_back(db, id, totals.additional, "Failed to retrieve updated purchase"));
      if (auto committed = scope.commit(); !committed) return fail("Failed to update purchase: " + committed.error());
      return purchase;
    });
  });
}

Result<std::string> delete_purchase(db::DbState& state, std::int64_t id) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    return db.in_transaction("Failed to delete purchase: ", [&](db::Transaction& scope) -> Result<std::string> {
      // The payment rows go with the purchase; their money goes back first, and a
      // refused delete takes that back again.
      KORVEL_TRY_STEP(reverse_payments_of_purchase(db, id), "Failed to delete purchase: ");
      // No other DELETE runs here, so lines, costs and payments depend on the database removing
      // them with this row. The payments must therefore be reversed before it, while they can
      // still be read.
      KORVEL_TRY_STEP(db.execute("DELETE FROM purchases WHERE id = ?", db::params(id)), "Failed to delete purchase: ");
      if (auto committed = scope.commit(); !committed) return fail("Failed to delete purchase: " + committed.error());
      return std::string("Purchase deleted successfully");
    });
  });
}

Result<records::PurchaseDetail> get_purchase(db::DbState& state, std::int64_t id) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<records::PurchaseDetail> {
    // The 0 only fills the field until the sum is read below. An unknown id ends here with
    // "Purchase not found", before the other queries run.
    KORVEL_TRY(Purchase purchase, read_back(db, id, 0, "Purchase not found"));
    records::PurchaseDetail detail{std::move(purchase), {}};
    KORVEL_TRY_PREFIX(auto sums,
                      db.query("SELECT COALESCE(SUM(amount), 0) FROM purchase_additional_costs WHERE purchase_id = ?",
                               db::params(id), db::single<double>()),
                      "Failed to calculate additional cost: ");
    // COALESCE already gives 0 for a purchase without costs; the empty test keeps front() from
    // being called on an empty vector.
    detail.purchase.additional_cost = sums.empty() ? 0 : sums.front();
    // A purchase without lines yields an empty items list, not an error.
    KORVEL_TRY_PREFIX(
        detail.items,
        db.query(std::string(kPurchaseItemSelect) + " WHERE purchase_id = ?", db::params(id), map_purchase_item()),
        "Failed to fetch purchase items: ");
    return detail;
  });
}

}  // namespace korvel::trade
