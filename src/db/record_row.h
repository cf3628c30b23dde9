#pragma once

#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "db/row.h"
#include "db/row_mapping.h"
#include "util/result.h"

namespace korvel::db {

namespace detail {

// Text fields also take DATETIME values, as their text (created_at, updated_at).
template <class M>
Result<M> read_record_column(const Row& row, std::size_t i) {
  if constexpr (std::is_same_v<M, std::string>) {
    return column_as_string(row, i);
  } else {
    return read_column<M>(row, i);
  }
}

template <class R, class F>
Result<void> read_record_field(const Row& row, std::size_t i, R& record, const F& field) {
  using M = std::remove_cvref_t<decltype(record.*(field.member))>;
  auto value = read_record_column<M>(row, i);
  if (!value) return fail(std::move(value.error()));
  record.*(field.member) = std::move(*value);
  return {};
}

}  // namespace detail

// A row mapping into a described record (a struct whose static `fields()` lists its
// members in column order, as the records do): column i fills field i by its type.
//   db.query("SELECT id, name, ... FROM accounts", {}, db::as_record<records::Account>())
template <class R>
auto as_record() {
  return [](const Row& row) -> Result<R> {
    R record{};
    Result<void> status;
    std::size_t i = 0;
    std::apply(
        [&](const auto&... field) {
          ((status ? (status = detail::read_record_field(row, i++, record, field), 0) : 0), ...);
        },
        R::fields());
    if (!status) return fail(std::move(status.error()));
    return record;
  };
}

}  // namespace korvel::db
