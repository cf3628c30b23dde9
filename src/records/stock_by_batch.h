/*
 * Carries one line of the stock report from the query to the interface. Part of it is read from
 * the database; the rest is filled by with_stock_values, which needs amount, per_price and
 * retail_price in place first. Until that call the computed members are still zero, so a row
 * should not be sent out before it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// One row of the stock report: a batch with stock left, and what it is worth.
struct StockByBatch {
  std::int64_t product_id = 0;
  std::string product_name;  // empty when the product row is missing
  std::int64_t purchase_item_id = 0;
  std::int64_t purchase_id = 0;
  std::optional<std::string> batch_number;
  std::string purchase_date;
  std::optional<std::string> expiry_date;
  std::string unit_name;  // empty when the unit row is missing
  double amount = 0;
  // In the batch's own unit, like amount, not in base units.
  double remaining_quantity = 0;
  double per_price = 0;
  // Covers the whole amount bought, whereas stock_value covers only what remains.
  double total_purchase_cost = 0;
  // Not optional, unlike in PurchaseItem: an absent cost price has already been replaced by
  // per_price.
  double cost_price = 0;
  // Stays absent when the batch has none, even though potential_revenue_retail is then worked out
  // from per_price.
  std::optional<double> retail_price;
  std::optional<double> wholesale_price;
  double stock_value = 0;
  double potential_revenue_retail = 0;
  double potential_profit = 0;
  // Profit as a percentage of retail revenue, not of cost; 0 when that revenue is not positive.
  double margin_percent = 0;

  static constexpr auto fields() {
    return std::tuple{
        field("product_id", &StockByBatch::product_id),
        field("product_name", &StockByBatch::product_name),
        field("purchase_item_id", &StockByBatch::purchase_item_id),
        field("purchase_id", &StockByBatch::purchase_id),
        field("batch_number", &StockByBatch::batch_number),
        field("purchase_date", &StockByBatch::purchase_date),
        field("expiry_date", &StockByBatch::expiry_date),
        field("unit_name", &StockByBatch::unit_name),
        field("amount", &StockByBatch::amount),
        field("remaining_quantity", &StockByBatch::remaining_quantity),
        field("per_price", &StockByBatch::per_price),
        field("total_purchase_cost", &StockByBatch::total_purchase_cost),
        field("cost_price", &StockByBatch::cost_price),
        field("retail_price", &StockByBatch::retail_price),
        field("wholesale_price", &StockByBatch::wholesale_price),
        field("stock_value", &StockByBatch::stock_value),
        field("potential_revenue_retail", &StockByBatch::potential_revenue_retail),
        field("potential_profit", &StockByBatch::potential_profit),
        field("margin_percent", &StockByBatch::margin_percent),
    };
  }
};

}  // namespace korvel::records
