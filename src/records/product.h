/*
 * Describes a product and, separately, a purchase batch of it for JSON output. ProductBatch has no
 * product id or name, so the code that requests batches must remember which product they belong
 * to. Both types only carry values; quantities and prices are worked out before they are filled.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// A product that is bought in batches and sold.
struct Product {
  std::int64_t id = 0;
  std::string name;
  std::optional<std::string> description;
  // Price and currency_id are separately optional, so a price can be present without a currency;
  // readers must test both.
  std::optional<double> price;
  std::optional<std::int64_t> currency_id;
  std::optional<std::int64_t> supplier_id;
  // Don't use this to decide whether a sale can be filled; ProductBatch carries the remaining
  // quantity per purchase line.
  std::optional<double> stock_quantity;  // as entered; the real stock is per batch
  std::optional<std::string> unit;
  std::optional<std::string> image_path;  // a data URL
  std::optional<std::string> bar_code;
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &Product::id),
        field("name", &Product::name),
        field("description", &Product::description),
        field("price", &Product::price),
        field("currency_id", &Product::currency_id),
        field("supplier_id", &Product::supplier_id),
        field("stock_quantity", &Product::stock_quantity),
        field("unit", &Product::unit),
        field("image_path", &Product::image_path),
        field("bar_code", &Product::bar_code),
        field("created_at", &Product::created_at),
        field("updated_at", &Product::updated_at),
    };
  }
};

// A purchase line of a product that still has stock, as offered to a sale line.
struct ProductBatch {
  // Identifies the purchase line itself, while purchase_id names the purchase it belongs to; two
  // lines of one purchase share the latter, so it can't single out a batch.
  std::int64_t purchase_item_id = 0;
  std::int64_t purchase_id = 0;
  std::optional<std::string> batch_number;
  std::string purchase_date;
  std::optional<std::string> expiry_date;
  double per_price = 0;
  std::optional<double> per_unit;
  // Empty is written as null, so an unset selling price stays distinct from 0, while per_price is
  // a plain number.
  std::optional<double> wholesale_price;
  std::optional<double> retail_price;
  double amount = 0;
  std::int64_t unit_id = 0;
  // Meaningful only together with unit_id: a remaining 2 in one unit isn't comparable with 2 in
  // another without converting. No rounding happens in this struct, so the value must be rounded
  // before it is stored here.
  double remaining_quantity = 0;  // in the line's unit, to 6 decimals

  static constexpr auto fields() {
    return std::tuple{
        field("purchase_item_id", &ProductBatch::purchase_item_id),
        field("purchase_id", &ProductBatch::purchase_id),
        field("batch_number", &ProductBatch::batch_number),
        field("purchase_date", &ProductBatch::purchase_date),
        field("expiry_date", &ProductBatch::expiry_date),
        field("per_price", &ProductBatch::per_price),
        field("per_unit", &ProductBatch::per_unit),
        field("wholesale_price", &ProductBatch::wholesale_price),
        field("retail_price", &ProductBatch::retail_price),
        field("amount", &ProductBatch::amount),
        field("unit_id", &ProductBatch::unit_id),
        field("remaining_quantity", &ProductBatch::remaining_quantity),
    };
  }
};

}  // namespace korvel::records
