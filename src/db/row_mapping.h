#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "db/row.h"
#include "util/result.h"

namespace korvel::db {

// A text column that may also hold a DATETIME, read with column_as_string
// (created_at, updated_at). Plain std::string fields and tuple elements read as text.
template <class R>
struct StampField {
  std::string R::*member;
};
template <class R>
StampField<R> stamp(std::string R::*member) {
  return {member};
}

namespace detail {

template <class T>
Result<T> read_column(const Row& row, std::size_t i) {
  if constexpr (std::is_same_v<T, std::int64_t>) {
    return column_as_int64(row, i);
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return column_as_int32(row, i);
  } else if constexpr (std::is_same_v<T, double>) {
    return column_as_double(row, i);
  } else if constexpr (std::is_same_v<T, bool>) {
    return column_as_flag(row, i);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return column_as_text(row, i);
  } else if constexpr (std::is_same_v<T, std::optional<std::int64_t>>) {
    return column_as_opt_int64(row, i);
  } else if constexpr (std::is_same_v<T, std::optional<std::int32_t>>) {
    return column_as_opt_int32(row, i);
  } else if constexpr (std::is_same_v<T, std::optional<double>>) {
    return column_as_opt_double(row, i);
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    return column_as_opt_string(row, i);
  } else {
    static_assert(sizeof(T) == 0, "no column read for this type");
  }
}

template <class R, class F>
Result<void> read_field(const Row& row, std::size_t i, R& record, F R::*member) {
  auto value = read_column<F>(row, i);
  if (!value) return fail(std::move(value.error()));
  record.*member = std::move(*value);
  return {};
}

template <class R>
Result<void> read_field(const Row& row, std::size_t i, R& record, StampField<R> field) {
  auto value = column_as_string(row, i);
  if (!value) return fail(std::move(value.error()));
  record.*(field.member) = std::move(*value);
  return {};
}

}  // namespace detail

// A row mapping that fills record fields from columns 0, 1, 2, … in turn,
// each read by its field's type; the first failing read is the answer.
//   db.query(sql, params, db::columns<Unit>(&Unit::id, &Unit::name, db::stamp(&Unit::created_at)))
template <class R, class... Fields>
auto columns(Fields... fields) {
  return [=](const Row& row) -> Result<R> {
    R record{};
    std::size_t i = 0;
    Result<void> status;
    ((status ? (status = detail::read_field(row, i++, record, fields), 0) : 0), ...);
    if (!status) return fail(std::move(status.error()));
    return record;
  };
}

// A row mapping into a tuple of the given column types, in select-list order.
//   db.query(sql, {}, db::tuple_of<std::int64_t>())  -> rows of std::tuple<std::int64_t>
template <class... T>
auto tuple_of() {
  return [](const Row& row) -> Result<std::tuple<T...>> {
    std::tuple<T...> out;
    Result<void> status;
    std::size_t i = 0;
    std::apply(
        [&](auto&... element) {
          ((status ? (
                         status = [&]() -> Result<void> {
                           auto value = detail::read_column<std::remove_reference_t<decltype(element)>>(row, i++);
                           if (!value) return fail(std::move(value.error()));
                           element = std::move(*value);
                           return {};
                         }(),
                         0)
                   : 0),
           ...);
        },
        out);
    if (!status) return fail(std::move(status.error()));
    return out;
  };
}

// A row mapping of one column: rows of T instead of one-element tuples.
template <class T>
auto single() {
  return [](const Row& row) -> Result<T> { return detail::read_column<T>(row, 0); };
}

}  // namespace korvel::db
