/*
 * Works out what purchase lines, treated as batches, still hold after the sale lines that name
 * them. Amounts are multiplied by their unit's ratio before subtracting, since a batch may be
 * bought in one unit and sold in another. The single-batch functions lock the purchase line and
 * use locking reads, for callers whose next write depends on the answer. The per-product queries
 * take no row locks, so their figures may be outdated by the time they are used.
 */
#include "trade/catalogue/batch_stock.h"

#include <string>

#include "records/stock.h"
#include "store/locked_database.h"
#include "store/one_row.h"

namespace korvel::trade {
namespace {

// Base quantity sold from each purchase line that sale lines name.
constexpr std::string_view kSoldByLine =
    "LEFT JOIN (SELECT si.purchase_item_id, SUM(si.amount * COALESCE(u_si.ratio, 1)) AS sold_base "
    "FROM sale_items si LEFT JOIN units u_si ON u_si.id = si.unit_id "
    "WHERE si.purchase_item_id IS NOT NULL GROUP BY si.purchase_item_id) sold ON sold.purchase_item_id = pi.id ";

// The remainder is found in base units and divided back into the line's own unit: 5 bought at
// ratio 12 with 18 base units sold leave (60 - 18) / 12 = 3.5. The LEFT JOIN and COALESCE keep a
// batch that has no sales yet. HAVING is needed because WHERE cannot see the computed column, and
// it tests the rounded value, so a remainder that rounds to 0 drops the batch.
std::string product_batches_sql() {
  return std::string(
             "SELECT pi.id AS purchase_item_id, pi.purchase_id, p.batch_number, p.date AS purchase_date, "
             "pi.expiry_date, pi.per_price, pi.per_unit, pi.wholesale_price, pi.retail_price, pi.amount, pi.unit_id, "
             "ROUND(((pi.amount * COALESCE(u_pi.ratio, 1)) - COALESCE(sold.sold_base, 0)) / COALESCE(u_pi.ratio, 1), "
             "6) AS remaining_quantity "
             "FROM purchase_items pi INNER JOIN purchases p ON pi.purchase_id = p.id "
             "LEFT JOIN units u_pi ON u_pi.id = pi.unit_id ") +
         std::string(kSoldByLine) +
         "WHERE pi.product_id = ? HAVING remaining_quantity > 0 ORDER BY p.date ASC, pi.id ASC";
}

// GREATEST clips each line before the sum, so lines with 10 and -4 left total 10 rather than 6.
// The outer COALESCE turns the NULL sum of a product without purchase lines into 0.
std::string product_stock_sql() {
  return std::string(
             "SELECT COALESCE(SUM(GREATEST(0, (pi.amount * COALESCE(u_pi.ratio, 1)) - COALESCE(sold.sold_base, 0))), "
             "0) AS total_base FROM purchase_items pi LEFT JOIN units u_pi ON u_pi.id = pi.unit_id ") +
         std::string(kSoldByLine) + "WHERE pi.product_id = ?";
}

// The members stand in the order of the select list in product_batches_sql; a column added or
// moved there must be added or moved here too.
auto map_product_batch() {
  using records::ProductBatch;
  return db::columns<ProductBatch>(&ProductBatch::purchase_item_id, &ProductBatch::purchase_id,
                                   &ProductBatch::batch_number, &ProductBatch::purchase_date,
                                   &ProductBatch::expiry_date, &ProductBatch::per_price, &ProductBatch::per_unit,
                                   &ProductBatch::wholesale_price, &ProductBatch::retail_price, &ProductBatch::amount,
                                   &ProductBatch::unit_id, &ProductBatch::remaining_quantity);
}

}  // namespace

// The id read back is dropped, so a missing line is no failure here; get_batch_remaining_stock
// finds it out with its own read.
Result<void> lock_batch(db::Database& db, std::int64_t purchase_item_id) {
  KORVEL_TRY_PREFIX(auto locked,
                    db.query("SELECT id FROM purchase_items WHERE id = ? FOR UPDATE", db::params(purchase_item_id),
                             db::single<std::int64_t>()),
                    "Failed to get purchase item: ");
  (void)locked;
  return {};
}

// Locking reads: they see what other tills committed, whatever this transaction read before.
Result<double> sold_base_quantity(db::Database& db, std::int64_t purchase_item_id) {
  // An aggregate without GROUP BY answers one row even when no sale line matches, and COALESCE
  // makes that 0. Two sold at ratio 12 and three with no unit row sum to 27.
  KORVEL_TRY_PREFIX(auto sold,
                    db.query("SELECT COALESCE(SUM(si.amount * COALESCE(u.ratio, 1)), 0) FROM sale_items si "
                             "LEFT JOIN units u ON u.id = si.unit_id WHERE si.purchase_item_id = ? LOCK IN SHARE MODE",
                             db::params(purchase_item_id), db::single<double>()),
                    "Failed to get sale items: ");
  return sold.empty() ? 0.0 : sold.front();
}

Result<double> get_batch_remaining_stock(db::Database& db, std::int64_t purchase_item_id) {
  // The lock comes before both reads: a till that takes the same lock cannot commit a sale between
  // them, so bought and sold describe one moment.
  KORVEL_TRY_STEP(lock_batch(db, purchase_item_id), "");
  // A locking read again, since under repeatable read a plain SELECT could answer from a snapshot
  // older than the lock just taken.
  KORVEL_TRY(const double bought,
             store::read_one(db,
                             "SELECT pi.amount * COALESCE(u.ratio, 1) FROM purchase_items pi "
                             "LEFT JOIN units u ON u.id = pi.unit_id WHERE pi.id = ? LOCK IN SHARE MODE",
                             db::params(purchase_item_id), db::single<double>(),
                             "Failed to get purchase item: ", "Purchase item not found"));
  KORVEL_TRY(double sold, sold_base_quantity(db, purchase_item_id));
  // With 60 bought and 72 sold this is -12, which is answered as 0.
  const double remaining = bought - sold;
  // Not above 0 covers an oversold batch and a value that is no number alike.
  return remaining > 0 ? records::round_to_micro(remaining) : 0.0;
}

Result<std::vector<records::ProductBatch>> get_product_batches(db::DbState& state, std::int64_t product_id) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<std::vector<records::ProductBatch>> {
    KORVEL_TRY_PREFIX(auto batches, db.query(product_batches_sql(), db::params(product_id), map_product_batch()),
                      "Failed to fetch product batches: ");
    // The query already rounds to 6 places; rounding the double again gives the list the same form
    // as the other stock answers.
    for (auto& batch : batches) batch.remaining_quantity = records::round_to_micro(batch.remaining_quantity);
    return batches;
  });
}

Result<double> product_stock_base(db::Database& db, std::int64_t product_id) {
  KORVEL_TRY_PREFIX(auto totals, db.query(product_stock_sql(), db::params(product_id), db::single<double>()),
                    "Failed to get product stock: ");
  // The total is rounded once, after the sum, so small errors of single lines are not rounded one
  // by one.
  return records::round_to_micro(totals.empty() ? 0 : totals.front());
}

}  // namespace korvel::trade
