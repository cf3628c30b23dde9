/*
 * Lists purchase batches that still have stock and values what is left of each. One query works
 * out the remaining quantity from purchase and sale lines, read_batch() turns each result row into
 * a BatchRow, and records::with_stock_values() completes the record that goes to the caller.
 */
#include "trade/catalogue/stock_report.h"

#include <utility>

#include "records/stock.h"
#include "store/locked_database.h"

namespace korvel::trade {
namespace {

using records::StockByBatch;

// What the query gives per batch; the money figures are computed from it.
struct BatchRow {
  StockByBatch row;
  // In the batch's own purchase unit, not in base units.
  double remaining = 0;
  double cost_price = 0;
};

// Columns are read by position, so the indexes 0 to 13 must follow the select list of
// kStockByBatches. The first column that fails to convert ends the read with its error.
Result<BatchRow> read_batch(const db::Row& r) {
  BatchRow b;
  StockByBatch& s = b.row;
  KORVEL_TRY(s.product_id, db::column_as_int64(r, 0));
  KORVEL_TRY(s.product_name, db::column_as_text(r, 1));
  KORVEL_TRY(s.purchase_item_id, db::column_as_int64(r, 2));
  KORVEL_TRY(s.purchase_id, db::column_as_int64(r, 3));
  KORVEL_TRY(s.batch_number, db::column_as_opt_string(r, 4));
  KORVEL_TRY(s.purchase_date, db::column_as_text(r, 5));
  KORVEL_TRY(s.expiry_date, db::column_as_opt_string(r, 6));
  KORVEL_TRY(s.unit_name, db::column_as_text(r, 7));
  KORVEL_TRY(s.amount, db::column_as_double(r, 8));
  KORVEL_TRY(b.remaining, db::column_as_double(r, 9));
  KORVEL_TRY(s.per_price, db::column_as_double(r, 10));
  KORVEL_TRY(b.cost_price, db::column_as_double(r, 11));
  KORVEL_TRY(s.retail_price, db::column_as_opt_double(r, 12));
  KORVEL_TRY(s.wholesale_price, db::column_as_opt_double(r, 13));
  return b;
}

// Purchases and sales may use different units, so both are brought to base units and the rest is
// divided back: 10 bought at ratio 12 with 30 base units sold gives (120 - 30) / 12 = 7.5. Sales
// are summed per batch before the join, which keeps one row per batch. A batch without sales, or a
// line without a unit ratio, falls back to 0 sold and ratio 1. HAVING is used because the filter
// names a computed column.
constexpr std::string_view kStockByBatches =
    "SELECT pi.product_id, COALESCE(pr.name, '') AS product_name, pi.id AS purchase_item_id, pi.purchase_id, "
    "p.batch_number, p.date AS purchase_date, pi.expiry_date, COALESCE(u_pi.name, '') AS unit_name, pi.amount, "
    "ROUND(((pi.amount * COALESCE(u_pi.ratio, 1)) - COALESCE(sold.sold_base, 0)) / COALESCE(u_pi.ratio, 1), 6) "
    "AS remaining_quantity, "
    "pi.per_price, COALESCE(pi.cost_price, pi.per_price) AS cost_price, pi.retail_price, pi.wholesale_price "
    "FROM purchase_items pi "
    "INNER JOIN purchases p ON pi.purchase_id = p.id "
    "LEFT JOIN units u_pi ON u_pi.id = pi.unit_id "
    "LEFT JOIN products pr ON pr.id = pi.product_id "
    "LEFT JOIN (SELECT si.purchase_item_id, SUM(si.amount * COALESCE(u_si.ratio, 1)) AS sold_base "
    "FROM sale_items si LEFT JOIN units u_si ON u_si.id = si.unit_id "
    "WHERE si.purchase_item_id IS NOT NULL GROUP BY si.purchase_item_id) sold ON sold.purchase_item_id = pi.id "
    "HAVING remaining_quantity > 0 "
    "ORDER BY pr.name ASC, p.date ASC, pi.id ASC";

}  // namespace

Result<std::vector<StockByBatch>> get_stock_by_batches(db::DbState& state) {
  return store::with_open_database(state, [](db::Database& db) -> Result<std::vector<StockByBatch>> {
    KORVEL_TRY_PREFIX(auto batches, db.query(kStockByBatches, {}, read_batch), "Failed to get stock by batches: ");
    std::vector<StockByBatch> rows;
    rows.reserve(batches.size());
    // The cost price goes in before the remaining quantity; both are plain doubles, so swapping
    // them would still compile.
    for (auto& b : batches) rows.push_back(records::with_stock_values(std::move(b.row), b.cost_price, b.remaining));
    return rows;
  });
}

}  // namespace korvel::trade
