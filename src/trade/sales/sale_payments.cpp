/*
 * Lists and deletes the payments of a sale and keeps the sale's paid amount equal to the sum of
 * its payment rows. A deletion finds the sale, locks it, removes the row, sums again and commits,
 * all in one transaction. Recording a payment uses the same recomputation.
 */
#include "trade/sales/sale_payments.h"

#include <utility>

#include "db/record_row.h"
#include "store/locked_database.h"
#include "store/one_row.h"
#include "trade/sales/sale_rows.h"

namespace korvel::trade {

using store::with_open_database;

// Sums afresh instead of adding or subtracting: payments of 40 and 25 give 65, and 40 once the
// second is deleted. With no payments left it stores 0 rather than null.
Result<void> recompute_paid_amount(db::Database& db, std::int64_t sale_id) {
  // Amounts, in the sale's currency as create_sale stores its paid amount.
  KORVEL_TRY_PREFIX(auto changed,
                    db.execute("UPDATE sales SET paid_amount = (SELECT COALESCE(SUM(amount), 0) FROM sale_payments "
                               "WHERE sale_id = ?), updated_at = CURRENT_TIMESTAMP WHERE id = ?",
                               db::params(sale_id, sale_id)),
                    "Failed to update sale paid amount: ");
  (void)changed;
  return {};
}

// The id settles ties between payments with equal date and creation time, so the order is stable.
// A sale without payments gives an empty list.
Result<std::vector<records::SalePayment>> get_sale_payments(db::DbState& state, std::int64_t sale_id) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::vector<records::SalePayment>> {
    KORVEL_TRY_PREFIX(auto payments,
                      db.query("SELECT " + std::string(kSalePaymentColumns) +
                                   " FROM sale_payments WHERE sale_id = ? ORDER BY date DESC, created_at DESC, id DESC",
                               db::params(sale_id), db::as_record<records::SalePayment>()),
                      "Failed to fetch sale payments: ");
    return payments;
  });
}

Result<std::string> delete_sale_payment(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    return db.in_transaction("Failed to delete sale payment: ", [&](db::Transaction& scope) -> Result<std::string> {
      // Read before the DELETE, which removes the only link from payment to sale; an unknown id
      // ends the command here.
      KORVEL_TRY(const std::int64_t sale_id,
                 store::read_one(db, "SELECT sale_id FROM sale_payments WHERE id = ?", db::params(id),
                                 db::single<std::int64_t>(), "Failed to fetch sale_id: ", "Sale payment not found"));
      KORVEL_CHECK(lock_sale(db, sale_id));
      KORVEL_TRY_PREFIX(auto deleted, db.execute("DELETE FROM sale_payments WHERE id = ?", db::params(id)),
                        "Failed to delete sale payment: ");
      (void)deleted;
      KORVEL_CHECK(recompute_paid_amount(db, sale_id));
      KORVEL_CHECK_PREFIX(scope.commit(), "Failed to delete sale payment: ");
      return std::string("Sale payment deleted successfully");
    });
  });
}

}  // namespace korvel::trade
