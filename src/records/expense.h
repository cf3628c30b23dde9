/*
 * Describes an expense row for JSON output, with amount, rate and total held as separate values.
 * No arithmetic happens here, so whoever fills the record must keep the three consistent.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"
#include "records/named_row.h"

namespace korvel::records {

// An expense paid from an account; the currency is named by its name.
struct Expense {
  std::int64_t id = 0;
  std::int64_t expense_type_id = 0;
  // Readers must handle an expense without an account: the key stays in the JSON with the value
  // null, and the rest of the row is still written.
  std::optional<std::int64_t> account_id;  // null once the account is deleted
  double amount = 0;
  // Text rather than an id, unlike the account and the expense type, so a lookup of the currency
  // has to go by name.
  std::string currency;
  double rate = 0;
  double total = 0;
  std::string date;
  std::optional<std::string> bill_no;
  std::optional<std::string> description;
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &Expense::id),
        field("expense_type_id", &Expense::expense_type_id),
        field("account_id", &Expense::account_id),
        field("amount", &Expense::amount),
        field("currency", &Expense::currency),
        field("rate", &Expense::rate),
        field("total", &Expense::total),
        field("date", &Expense::date),
        field("bill_no", &Expense::bill_no),
        field("description", &Expense::description),
        field("created_at", &Expense::created_at),
        field("updated_at", &Expense::updated_at),
    };
  }
};

}  // namespace korvel::records
