/*
 * Takes share locks on product rows by handing their ids to store::lock_rows; a single id goes in
 * as a span of one.
 */
#include "trade/catalogue/product_locks.h"

#include "store/one_row.h"

namespace korvel::trade {

Result<void> share_products(db::Database& db, std::span<const std::int64_t> product_ids, std::string_view failed) {
  return store::lock_rows(db, "products", product_ids, store::RowLock::shared, failed);
}

Result<void> share_product(db::Database& db, std::int64_t product_id, std::string_view failed) {
  return share_products(db, std::span<const std::int64_t>(&product_id, 1), failed);
}

}  // namespace korvel::trade
