#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "records/sale.h"
#include "util/result.h"

namespace korvel::trade {

// The column lists the sale records are read from, in their fields' order.
inline constexpr std::string_view kSaleColumns =
    "id, customer_id, date, notes, currency_id, exchange_rate, total_amount, base_amount, paid_amount, "
    "additional_cost, order_discount_type, order_discount_value, order_discount_amount, discount_code_id, "
    "created_at, updated_at";
inline constexpr std::string_view kSaleItemColumns =
    "id, sale_id, product_id, unit_id, per_price, amount, total, purchase_item_id, sale_type, discount_type, "
    "discount_value, created_at";
inline constexpr std::string_view kSaleServiceItemColumns =
    "id, sale_id, service_id, name, price, quantity, total, discount_type, discount_value, created_at";
inline constexpr std::string_view kSalePaymentColumns =
    "id, sale_id, account_id, currency_id, exchange_rate, amount, base_amount, date, created_at";

// Locks the sale's row until the scope ends (nothing when there is none). Every write on
// a sale's payments or lines takes it first, before its accounts and batches, so that
// they and the sale's deletion take turns instead of meeting in a deadlock.
Result<void> lock_sale(db::Database& db, std::int64_t sale_id);

// The sale with this id, none when there is no such row; the error is the database's.
Result<std::optional<records::Sale>> find_sale(db::Database& db, std::int64_t id);
// The sale's product lines by id.
Result<std::vector<records::SaleItem>> find_sale_items(db::Database& db, std::int64_t sale_id);
// One product line, none when there is no such row.
Result<std::optional<records::SaleItem>> find_sale_item(db::Database& db, std::int64_t id);

}  // namespace korvel::trade
