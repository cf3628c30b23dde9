#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// A purchase's header. additional_cost is the sum of the purchase's cost rows,
// filled by the commands rather than read from the column of that name.
struct Purchase {
  std::int64_t id = 0;
  std::int64_t supplier_id = 0;
  std::string date;
  std::optional<std::string> notes;
  std::optional<std::int64_t> currency_id;
  double total_amount = 0;
  double additional_cost = 0;
  std::optional<std::string> batch_number;  // "BATCH-" and six digits
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &Purchase::id),
        field("supplier_id", &Purchase::supplier_id),
        field("date", &Purchase::date),
        field("notes", &Purchase::notes),
        field("currency_id", &Purchase::currency_id),
        field("total_amount", &Purchase::total_amount),
        field("additional_cost", &Purchase::additional_cost),
        field("batch_number", &Purchase::batch_number),
        field("created_at", &Purchase::created_at),
        field("updated_at", &Purchase::updated_at),
    };
  }
};

// A product line of a purchase: the batch that sales later draw from.
struct PurchaseItem {
  std::int64_t id = 0;
  std::int64_t purchase_id = 0;
  std::int64_t product_id = 0;
  std::int64_t unit_id = 0;
  double per_price = 0;
  double amount = 0;
  double total = 0;
  std::optional<double> per_unit;    // pieces in one purchased unit
  std::optional<double> cost_price;  // absent: per_price is the cost
  std::optional<double> wholesale_price;
  std::optional<double> retail_price;
  std::optional<std::string> expiry_date;
  std::string created_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &PurchaseItem::id),
        field("purchase_id", &PurchaseItem::purchase_id),
        field("product_id", &PurchaseItem::product_id),
        field("unit_id", &PurchaseItem::unit_id),
        field("per_price", &PurchaseItem::per_price),
        field("amount", &PurchaseItem::amount),
        field("total", &PurchaseItem::total),
        field("per_unit", &PurchaseItem::per_unit),
        field("cost_price", &PurchaseItem::cost_price),
        field("wholesale_price", &PurchaseItem::wholesale_price),
        field("retail_price", &PurchaseItem::retail_price),
        field("expiry_date", &PurchaseItem::expiry_date),
        field("created_at", &PurchaseItem::created_at),
    };
  }
};

// A payment made for a purchase; the currency is named by its name, with the rate used.
struct PurchasePayment {
  std::int64_t id = 0;
  std::int64_t purchase_id = 0;
  std::optional<std::int64_t> account_id;
  double amount = 0;
  std::string currency;
  double rate = 0;
  double total = 0;  // amount × rate
  std::string date;
  std::optional<std::string> notes;
  std::string created_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &PurchasePayment::id),
        field("purchase_id", &PurchasePayment::purchase_id),
        field("account_id", &PurchasePayment::account_id),
        field("amount", &PurchasePayment::amount),
        field("currency", &PurchasePayment::currency),
        field("rate", &PurchasePayment::rate),
        field("total", &PurchasePayment::total),
        field("date", &PurchasePayment::date),
        field("notes", &PurchasePayment::notes),
        field("created_at", &PurchasePayment::created_at),
    };
  }
};

// An additional cost of a purchase, in the purchase's currency.
struct PurchaseAdditionalCost {
  std::int64_t id = 0;
  std::int64_t purchase_id = 0;
  std::string name;
  double amount = 0;
  std::string created_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &PurchaseAdditionalCost::id),
        field("purchase_id", &PurchaseAdditionalCost::purchase_id),
        field("name", &PurchaseAdditionalCost::name),
        field("amount", &PurchaseAdditionalCost::amount),
        field("created_at", &PurchaseAdditionalCost::created_at),
    };
  }
};

}  // namespace korvel::records
