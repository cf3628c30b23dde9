/*
 * Reads a product's stock total in base units and, given a unit, divides it by that unit's ratio.
 */
#include "trade/catalogue/product_stock_lookup.h"

#include <cmath>

#include "records/stock.h"
#include "store/locked_database.h"
#include "trade/catalogue/batch_stock.h"
#include "trade/catalogue/units.h"

namespace korvel::trade {

Result<records::ProductStock> get_product_stock(db::DbState& state, std::int64_t product_id,
                                                std::optional<std::int64_t> unit_id) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<records::ProductStock> {
    KORVEL_TRY(double total_base, product_stock_base(db, product_id));
    records::ProductStock stock{product_id, total_base, std::nullopt};
    if (unit_id) {
      KORVEL_TRY(double ratio, get_unit_ratio(db, *unit_id));
      // With 30 base units and a ratio of 12 the answer is 2.5. A ratio of practically zero gives
      // 0 instead of a division by it.
      stock.total_in_unit = std::abs(ratio) < 1e-12 ? 0.0 : records::round_to_micro(total_base / ratio);
    }
    return stock;
  });
}

}  // namespace korvel::trade
