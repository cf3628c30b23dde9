/*
 * Holds a sale as one header plus its lines, payments and extra costs, which point back to the
 * header through sale_id. The structs are plain data and compute nothing, so code that changes a
 * line, a rate or a discount must itself bring the stored totals into step. Their fields() lists
 * pair a text key with a member for generic code to walk. Having neither kStructName nor
 * kPositionalRow, they cannot be passed to read(); lines sent by the interface arrive in row types
 * such as SaleItemRow.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// A sale's header; amounts are in the sale's currency unless said otherwise.
struct Sale {
  std::int64_t id = 0;
  std::int64_t customer_id = 0;
  std::string date;
  std::optional<std::string> notes;
  std::optional<std::int64_t> currency_id;
  double exchange_rate = 0;
  double total_amount = 0;
  double base_amount = 0;  // total_amount in the base currency
  double paid_amount = 0;
  double additional_cost = 0;
  // Decides how order_discount_value is to be understood: 10 is a tenth under "percent" but a sum
  // of 10 under "fixed". Change the two together, and order_discount_amount with them.
  std::optional<std::string> order_discount_type;  // "percent" or "fixed"
  double order_discount_value = 0;
  double order_discount_amount = 0;
  std::optional<std::int64_t> discount_code_id;
  std::string created_at;
  std::string updated_at;

  // The keys are strings of their own, so renaming a member leaves its key as it was, and swapping
  // the pointers of two members of one type still compiles.
  static constexpr auto fields() {
    return std::tuple{
        field("id", &Sale::id),
        field("customer_id", &Sale::customer_id),
        field("date", &Sale::date),
        field("notes", &Sale::notes),
        field("currency_id", &Sale::currency_id),
        field("exchange_rate", &Sale::exchange_rate),
        field("total_amount", &Sale::total_amount),
        field("base_amount", &Sale::base_amount),
        field("paid_amount", &Sale::paid_amount),
        field("additional_cost", &Sale::additional_cost),
        field("order_discount_type", &Sale::order_discount_type),
        field("order_discount_value", &Sale::order_discount_value),
        field("order_discount_amount", &Sale::order_discount_amount),
        field("discount_code_id", &Sale::discount_code_id),
        field("created_at", &Sale::created_at),
        field("updated_at", &Sale::updated_at),
    };
  }
};

// A product line of a sale, drawn from one purchase batch.
struct SaleItem {
  // Eight of the members match SaleItemRow; id, sale_id, total and created_at are the ones the
  // interface does not send in that row.
  std::int64_t id = 0;
  std::int64_t sale_id = 0;
  std::int64_t product_id = 0;
  std::int64_t unit_id = 0;
  double per_price = 0;
  double amount = 0;
  double total = 0;  // after the line discount
  // Ties the line to a PurchaseItem and so to its remaining stock. What the line takes from the
  // batch is amount × the ratio of this line's own unit: 2 of a unit with ratio 12 use up 24 base
  // units, whatever unit the batch was bought in.
  std::optional<std::int64_t> purchase_item_id;
  std::optional<std::string> sale_type;  // "retail" or "wholesale"
  std::optional<std::string> discount_type;
  double discount_value = 0;
  std::string created_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &SaleItem::id),
        field("sale_id", &SaleItem::sale_id),
        field("product_id", &SaleItem::product_id),
        field("unit_id", &SaleItem::unit_id),
        field("per_price", &SaleItem::per_price),
        field("amount", &SaleItem::amount),
        field("total", &SaleItem::total),
        field("purchase_item_id", &SaleItem::purchase_item_id),
        field("sale_type", &SaleItem::sale_type),
        field("discount_type", &SaleItem::discount_type),
        field("discount_value", &SaleItem::discount_value),
        field("created_at", &SaleItem::created_at),
    };
  }
};

// A service line of a sale.
struct SaleServiceItem {
  std::int64_t id = 0;
  std::int64_t sale_id = 0;
  std::int64_t service_id = 0;
  // The line has its own name and price beside service_id, so it can be shown without looking up
  // the Service, whose values may differ.
  std::string name;
  double price = 0;
  double quantity = 0;
  double total = 0;
  std::optional<std::string> discount_type;
  double discount_value = 0;
  std::string created_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &SaleServiceItem::id),
        field("sale_id", &SaleServiceItem::sale_id),
        field("service_id", &SaleServiceItem::service_id),
        field("name", &SaleServiceItem::name),
        field("price", &SaleServiceItem::price),
        field("quantity", &SaleServiceItem::quantity),
        field("total", &SaleServiceItem::total),
        field("discount_type", &SaleServiceItem::discount_type),
        field("discount_value", &SaleServiceItem::discount_value),
        field("created_at", &SaleServiceItem::created_at),
    };
  }
};

// A payment received for a sale; the currency is named by its key.
struct SalePayment {
  std::int64_t id = 0;
  std::int64_t sale_id = 0;
  // May be absent, so code that posts payments to accounts has to handle a payment without one.
  std::optional<std::int64_t> account_id;
  std::optional<std::int64_t> currency_id;
  double exchange_rate = 0;
  double amount = 0;
  // Stored next to amount and exchange_rate rather than worked out on reading; a change to either
  // of those leaves it stale until it is set again.
  double base_amount = 0;
  std::string date;
  std::string created_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &SalePayment::id),
        field("sale_id", &SalePayment::sale_id),
        field("account_id", &SalePayment::account_id),
        field("currency_id", &SalePayment::currency_id),
        field("exchange_rate", &SalePayment::exchange_rate),
        field("amount", &SalePayment::amount),
        field("base_amount", &SalePayment::base_amount),
        field("date", &SalePayment::date),
        field("created_at", &SalePayment::created_at),
    };
  }
};

// An additional cost charged on a sale, in the sale's currency.
struct SaleAdditionalCost {
  std::int64_t id = 0;
  // The owning sale's id. It is the one member that sets this struct apart from
  // PurchaseAdditionalCost, which has purchase_id in its place.
  std::int64_t sale_id = 0;
  std::string name;
  double amount = 0;
  std::string created_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &SaleAdditionalCost::id),
        field("sale_id", &SaleAdditionalCost::sale_id),
        field("name", &SaleAdditionalCost::name),
        field("amount", &SaleAdditionalCost::amount),
        field("created_at", &SaleAdditionalCost::created_at),
    };
  }
};

}  // namespace korvel::records
