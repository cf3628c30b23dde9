/*
 * Holds currencies and dated exchange rates as plain data and lists their members for the shared
 * JSON writer. fields() pairs a key with a member pointer, and write() walks that tuple in order,
 * so the tuple alone fixes the output.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// A currency; exactly one is the base currency.
struct Currency {
  std::int64_t id = 0;
  std::string name;
  bool base = false;
  double rate = 0;  // relative to the base currency
  std::string created_at;
  std::string updated_at;

  // Keys come out in tuple order. A member added above but not listed here still compiles and is
  // silently missing from the JSON.
  static constexpr auto fields() {
    return std::tuple{
        field("id", &Currency::id),
        field("name", &Currency::name),
        field("base", &Currency::base),
        field("rate", &Currency::rate),
        field("created_at", &Currency::created_at),
        field("updated_at", &Currency::updated_at),
    };
  }
};

// A dated rate between two currencies.
struct ExchangeRate {
  std::int64_t id = 0;
  std::int64_t from_currency_id = 0;
  std::int64_t to_currency_id = 0;
  // A plain double without null state: an unset rate is written as 0.
  double rate = 0;
  std::string date;
  std::string created_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &ExchangeRate::id),
        field("from_currency_id", &ExchangeRate::from_currency_id),
        field("to_currency_id", &ExchangeRate::to_currency_id),
        field("rate", &ExchangeRate::rate),
        field("date", &ExchangeRate::date),
        field("created_at", &ExchangeRate::created_at),
    };
  }
};

}  // namespace korvel::records
