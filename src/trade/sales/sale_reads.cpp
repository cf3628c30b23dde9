/*
 * Reads a stored sale back: the sale with its product and service lines together, or its product
 * lines or additional costs alone. Each function runs its queries inside one with_open_database
 * callback and maps the rows to records. A failed query ends the call with a prefix that names the
 * step.
 */
#include "trade/sales/sale_reads.h"

#include <string>
#include <utility>

#include "db/record_row.h"
#include "store/locked_database.h"
#include "trade/sales/sale_rows.h"

namespace korvel::trade {

using store::with_open_database;

// The additional costs are not part of the answer; a caller that needs them asks
// get_sale_additional_costs as well.
Result<records::SaleDetail> get_sale(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) -> Result<records::SaleDetail> {
    KORVEL_TRY_PREFIX(auto sale, find_sale(db, id), "Failed to fetch sale: ");
    // This check comes before the line queries because an unknown id would otherwise look like a
    // sale without lines.
    if (!sale) return fail("Sale not found");
    KORVEL_TRY_PREFIX(auto items, find_sale_items(db, id), "Failed to fetch sale items: ");
    KORVEL_TRY_PREFIX(auto services,
                      db.query("SELECT " + std::string(kSaleServiceItemColumns) +
                                   " FROM sale_service_items WHERE sale_id = ? ORDER BY id",
                               db::params(id), db::as_record<records::SaleServiceItem>()),
                      "Failed to fetch sale service items: ");
    return records::SaleDetail{std::move(*sale), std::move(items), std::move(services)};
  });
}

Result<std::vector<records::SaleItem>> get_sale_items(db::DbState& state, std::int64_t sale_id) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::vector<records::SaleItem>> {
    KORVEL_TRY_PREFIX(auto items, find_sale_items(db, sale_id), "Failed to fetch sale items: ");
    return items;
  });
}

// An unknown sale_id gives an empty list, not an error, as the sale itself is not looked up.
Result<std::vector<records::SaleAdditionalCost>> get_sale_additional_costs(db::DbState& state, std::int64_t sale_id) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::vector<records::SaleAdditionalCost>> {
    KORVEL_TRY_PREFIX(auto costs,
                      db.query("SELECT id, sale_id, name, amount, created_at FROM sale_additional_costs "
                               "WHERE sale_id = ? ORDER BY id",
                               db::params(sale_id), db::as_record<records::SaleAdditionalCost>()),
                      "Failed to fetch sale additional costs: ");
    return costs;
  });
}

}  // namespace korvel::trade
