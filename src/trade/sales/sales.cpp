/*
 * Rewrites or deletes a stored sale. An update validates the request and computes its totals
 * first, then locks, checks stock, writes the header, swaps the lines and reads the sale back in
 * one transaction. Returning before the commit leaves the stored sale as it was.
 */
#include "trade/sales/sales.h"

#include "store/locked_database.h"
#include "store/one_row.h"
#include "trade/sales/sale_lines.h"
#include "trade/sales/sale_request.h"
#include "trade/sales/sale_rows.h"
#include "trade/sales/sale_stock.h"

namespace korvel::trade {

Result<records::Sale> update_sale(db::DbState& state, std::int64_t id, const SaleRequest& request) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<records::Sale> {
    KORVEL_CHECK(check_sale_request(request));
    // The totals depend on the request alone, so they are computed before any lock is held and
    // stay the same if the transaction is retried.
    const SaleTotals totals = compute_sale_totals(request);

    return db.in_transaction("Failed to update sale: ", [&](db::Transaction& scope) -> Result<records::Sale> {
      // The sale before its batches, as its payments and line commands take them.
      KORVEL_CHECK(lock_sale(db, id));
      KORVEL_CHECK(lock_batches(db, request.items));
      // The lines being replaced still count as sold; what they hold is theirs to keep.
      KORVEL_TRY(const BatchQuantities held, sale_base_by_batch(db, id));
      KORVEL_CHECK(check_batch_demand(db, request.items, held));

      // The request's paid_amount is not written here. An id without a row matches nothing, which
      // is no error at this point.
      KORVEL_CHECK_PREFIX(
          db.execute(
              "UPDATE sales SET customer_id = ?, date = ?, notes = ?, currency_id = ?, exchange_rate = ?, "
              "total_amount = ?, base_amount = ?, additional_cost = ?, order_discount_type = ?, "
              "order_discount_value = ?, order_discount_amount = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?",
              db::params(request.customer_id, request.date, request.notes, request.currency_id, request.exchange_rate,
                         totals.total_amount, totals.base_amount, totals.additional_cost, request.order_discount_type,
                         request.order_discount_value, totals.order_discount_amount, id)),
          "Failed to update sale: ");
      // Deletion goes by sale id alone, so it must come before the insert or it would take the new
      // lines too. It must also follow the reading of held quantities.
      KORVEL_CHECK(delete_sale_lines(db, id));
      KORVEL_CHECK(insert_sale_lines(db, id, request, totals));

      KORVEL_TRY_PREFIX(auto sale, find_sale(db, id), "Failed to fetch sale: ");
      // An unknown id that got past the earlier steps ends here, before the commit.
      if (!sale) return fail("Failed to retrieve updated sale");
      KORVEL_CHECK_PREFIX(scope.commit(), "Failed to update sale: ");
      return std::move(*sale);
    });
  });
}

// Issues one DELETE on sales and none for the dependent rows, so their removal rests on the
// database schema.
Result<std::string> delete_sale(db::DbState& state, std::int64_t id) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    // Its own retrying scope: the delete meets payments and line commands that hold the sale.
    return store::delete_by_id(db, "DELETE FROM sales WHERE id = ?", id,
                               "Failed to delete sale: ", "Sale deleted successfully");
  });
}

}  // namespace korvel::trade
