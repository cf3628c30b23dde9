/*
 * Turns the interface's list arguments into vectors of typed rows. The functions at the bottom
 * hand their JSON to read_list, which walks a row's fields() for each element and converts by the
 * member's C++ type. Because position decides, the order inside fields() is the format agreed with
 * the interface; the order in which the members are declared plays no part. Conversion concerns
 * types and length, so nothing here looks up an id or compares amounts.
 */
#pragma once

// The positional rows the interface sends in lists: each a JSON array of
// exactly its length, elements standing for fields by position alone (the
// keys below are only the column names the bodies write them to).

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "records/describe.h"
#include "records/read.h"

namespace korvel::records {

// A product line of a sale.
struct SaleItemRow {
  // Admits the array form alone; an object is refused as not being "a tuple of size 8". Seven good
  // elements stop at index 7 with "invalid length 7, expected a tuple of size 8", while a ninth is
  // noticed after the eight fields have been read.
  static constexpr bool kPositionalRow = true;

  std::int64_t product_id = 0;
  std::int64_t unit_id = 0;
  double per_price = 0;
  double amount = 0;
  std::optional<std::int64_t> purchase_item_id;
  std::optional<std::string> sale_type;
  std::optional<std::string> discount_type;
  double discount_value = 0;

  // product_id and unit_id have the same type, so swapping their entries would compile and put
  // each id in the other's member without a refusal.
  static constexpr auto fields() {
    return std::tuple{
        field("product_id", &SaleItemRow::product_id),
        field("unit_id", &SaleItemRow::unit_id),
        field("per_price", &SaleItemRow::per_price),
        field("amount", &SaleItemRow::amount),
        field("purchase_item_id", &SaleItemRow::purchase_item_id),
        field("sale_type", &SaleItemRow::sale_type),
        field("discount_type", &SaleItemRow::discount_type),
        field("discount_value", &SaleItemRow::discount_value),
    };
  }
};

// A service line of a sale.
struct SaleServiceItemRow {
  static constexpr bool kPositionalRow = true;

  std::int64_t service_id = 0;
  std::string name;
  double price = 0;
  double quantity = 0;
  std::optional<std::string> discount_type;
  double discount_value = 0;

  // An array such as [3, "Delivery", 50.0, 2.0, null, 0.0] fits this order; the null leaves
  // discount_type absent.
  static constexpr auto fields() {
    return std::tuple{
        field("service_id", &SaleServiceItemRow::service_id),
        field("name", &SaleServiceItemRow::name),
        field("price", &SaleServiceItemRow::price),
        field("quantity", &SaleServiceItemRow::quantity),
        field("discount_type", &SaleServiceItemRow::discount_type),
        field("discount_value", &SaleServiceItemRow::discount_value),
    };
  }
};

// A product line of a purchase.
struct PurchaseItemRow {
  static constexpr bool kPositionalRow = true;

  std::int64_t product_id = 0;
  std::int64_t unit_id = 0;
  double per_price = 0;
  double amount = 0;
  // This and the four members after it may arrive as null, which becomes an absent value, but
  // their places must be filled: dropping a trailing null makes the array too short.
  std::optional<double> per_unit;
  std::optional<double> cost_price;
  std::optional<double> wholesale_price;
  std::optional<double> retail_price;
  std::optional<std::string> expiry_date;

  static constexpr auto fields() {
    return std::tuple{
        field("product_id", &PurchaseItemRow::product_id),
        field("unit_id", &PurchaseItemRow::unit_id),
        field("per_price", &PurchaseItemRow::per_price),
        field("amount", &PurchaseItemRow::amount),
        field("per_unit", &PurchaseItemRow::per_unit),
        field("cost_price", &PurchaseItemRow::cost_price),
        field("wholesale_price", &PurchaseItemRow::wholesale_price),
        field("retail_price", &PurchaseItemRow::retail_price),
        field("expiry_date", &PurchaseItemRow::expiry_date),
    };
  }
};

// An additional cost of a sale or a purchase.
struct AdditionalCostRow {
  // Without this flag the struct would satisfy neither PositionalRow nor Payload, and read_list
  // would not compile for it.
  static constexpr bool kPositionalRow = true;

  std::string name;
  double amount = 0;

  static constexpr auto fields() {
    return std::tuple{
        field("name", &AdditionalCostRow::name),
        field("amount", &AdditionalCostRow::amount),
    };
  }
};

// A line of a journal entry.
struct JournalEntryLineRow {
  static constexpr bool kPositionalRow = true;

  std::int64_t account_id = 0;
  std::int64_t currency_id = 0;
  double debit_amount = 0;
  double credit_amount = 0;
  // The zero lasts only until the read: a row that is accepted has had all six members set from
  // the array.
  double exchange_rate = 0;
  std::optional<std::string> description;

  static constexpr auto fields() {
    return std::tuple{
        field("account_id", &JournalEntryLineRow::account_id),
        field("currency_id", &JournalEntryLineRow::currency_id),
        field("debit_amount", &JournalEntryLineRow::debit_amount),
        field("credit_amount", &JournalEntryLineRow::credit_amount),
        field("exchange_rate", &JournalEntryLineRow::exchange_rate),
        field("description", &JournalEntryLineRow::description),
    };
  }
};

// The list arguments "items", "serviceItems", "additionalCosts", "lines", "newLines".
inline Result<std::vector<SaleItemRow>> read_sale_item_rows(const nlohmann::json& value) {
  // An empty array succeeds with an empty vector. One bad row refuses the whole list, so the
  // caller never receives part of a sale.
  return read_list<SaleItemRow>(value);
}
inline Result<std::vector<SaleServiceItemRow>> read_sale_service_item_rows(const nlohmann::json& value) {
  return read_list<SaleServiceItemRow>(value);
}
inline Result<std::vector<PurchaseItemRow>> read_purchase_item_rows(const nlohmann::json& value) {
  return read_list<PurchaseItemRow>(value);
}
inline Result<std::vector<AdditionalCostRow>> read_additional_cost_rows(const nlohmann::json& value) {
  return read_list<AdditionalCostRow>(value);
}
inline Result<std::vector<JournalEntryLineRow>> read_journal_entry_line_rows(const nlohmann::json& value) {
  return read_list<JournalEntryLineRow>(value);
}

}  // namespace korvel::records
