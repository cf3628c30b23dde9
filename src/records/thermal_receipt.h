/*
 * Defines the receipt the interface sends for printing and reads it from JSON. read() takes the
 * payload as an object or as an array in field order, and the nested items go through read_list,
 * so each item may again take either form. A refusal inside an item refuses the whole receipt.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "records/describe.h"
#include "records/read.h"

namespace korvel::records {

// One line of a thermal receipt.
struct ThermalReceiptItem {
  // Marks the struct as a payload and appears in refusal texts, as in "struct ThermalReceiptItem
  // with 4 elements".
  static constexpr std::string_view kStructName = "ThermalReceiptItem";

  std::string name;
  double quantity = 0;
  double unit_price = 0;
  double line_total = 0;

  static constexpr auto fields() {
    return std::tuple{
        field("name", &ThermalReceiptItem::name),
        field("quantity", &ThermalReceiptItem::quantity),
        field("unit_price", &ThermalReceiptItem::unit_price),
        field("line_total", &ThermalReceiptItem::line_total),
    };
  }
};

// What print_sale_receipt_thermal prints, sent by the interface as "payload".
struct ThermalReceiptPayload {
  static constexpr std::string_view kStructName = "ThermalReceiptPayload";

  // In object form this key and notes may be left out. In array form their places must still be
  // filled, with null if there is no value.
  std::optional<std::string> company_name;
  std::int64_t sale_id = 0;
  std::string sale_date;
  double total_amount = 0;
  double paid_amount = 0;
  double order_discount_amount = 0;
  std::optional<std::string> notes;
  std::string customer_name;
  // An empty array is accepted, but a missing key is refused with "missing field `items`", since a
  // vector is not optional.
  std::vector<ThermalReceiptItem> items;
  std::string currency_label;

  // Array input depends on this order; object input depends on the keys alone.
  static constexpr auto fields() {
    return std::tuple{
        field("company_name", &ThermalReceiptPayload::company_name),
        field("sale_id", &ThermalReceiptPayload::sale_id),
        field("sale_date", &ThermalReceiptPayload::sale_date),
        field("total_amount", &ThermalReceiptPayload::total_amount),
        field("paid_amount", &ThermalReceiptPayload::paid_amount),
        field("order_discount_amount", &ThermalReceiptPayload::order_discount_amount),
        field("notes", &ThermalReceiptPayload::notes),
        field("customer_name", &ThermalReceiptPayload::customer_name),
        field("items", &ThermalReceiptPayload::items),
        field("currency_label", &ThermalReceiptPayload::currency_label),
    };
  }
};

// Totals are taken as sent; nothing here checks them against the items.
inline Result<ThermalReceiptPayload> read_thermal_receipt_payload(const nlohmann::json& value) {
  return read<ThermalReceiptPayload>(value);
}

}  // namespace korvel::records
