/*
 * Queries sales and their product lines and locks a sale's row for writers. The functions run on
 * the caller's open database, so they take part in its transaction. The find functions leave
 * database errors without a prefix, and the caller adds its own.
 */
#include "trade/sales/sale_rows.h"

#include <utility>

#include "db/record_row.h"
#include "store/one_row.h"

namespace korvel::trade {

namespace {

// Keeps three outcomes apart: a failed query stays an error, no row becomes an empty optional, and
// otherwise the first row is moved out.
template <class R>
Result<std::optional<R>> first_or_none(Result<std::vector<R>> rows) {
  if (!rows) return fail(std::move(rows.error()));
  if (rows->empty()) return std::optional<R>();
  return std::optional<R>(std::move(rows->front()));
}

}  // namespace

Result<void> lock_sale(db::Database& db, std::int64_t sale_id) {
  // Whether a row was found is dropped, so a missing sale has to be noticed by a later read.
  KORVEL_TRY(auto found, store::lock_row(db, "sales", sale_id, "Failed to fetch sale: "));
  (void)found;
  return {};
}

Result<std::optional<records::Sale>> find_sale(db::Database& db, std::int64_t id) {
  return first_or_none(db.query("SELECT " + std::string(kSaleColumns) + " FROM sales WHERE id = ?", db::params(id),
                                db::as_record<records::Sale>()));
}

Result<std::vector<records::SaleItem>> find_sale_items(db::Database& db, std::int64_t sale_id) {
  return db.query("SELECT " + std::string(kSaleItemColumns) + " FROM sale_items WHERE sale_id = ? ORDER BY id",
                  db::params(sale_id), db::as_record<records::SaleItem>());
}

Result<std::optional<records::SaleItem>> find_sale_item(db::Database& db, std::int64_t id) {
  return first_or_none(db.query("SELECT " + std::string(kSaleItemColumns) + " FROM sale_items WHERE id = ?",
                                db::params(id), db::as_record<records::SaleItem>()));
}

}  // namespace korvel::trade
