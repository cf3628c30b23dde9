#pragma once

// Reading what the interface sends, driven by the same field lists as the
// writers. A payload (a struct with kStructName) comes as a JSON object keyed
// by field name or as an array in field order; a positional row (kPositionalRow)
// only as an array of exactly its length. Reading is all or nothing: the first
// problem refuses the whole value with one reason text.
//
// Object form: members are taken in ascending byte order of their keys (the
// order nlohmann::json keeps), keys naming no field are skipped unseen, so a
// wrong value is reported before a missing field.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "records/describe.h"
#include "records/json_value.h"
#include "util/result.h"

namespace korvel::records {

template <class T>
concept Payload = Described<T> && requires {
  { T::kStructName } -> std::convertible_to<std::string_view>;
};

template <class T>
concept PositionalRow = Described<T> && T::kPositionalRow;

template <class T>
concept Readable = Payload<T> || PositionalRow<T>;

template <Readable T>
Result<T> read(const nlohmann::json& value);

// A JSON array of T, element by element; the first refusal refuses the list.
template <Readable T>
Result<std::vector<T>> read_list(const nlohmann::json& value) {
  if (!value.is_array()) return fail(invalid_type(value, "a sequence"));
  std::vector<T> out;
  out.reserve(value.size());
  for (const auto& element : value) {
    auto item = read<T>(element);
    if (!item) return fail(std::move(item.error()));
    out.push_back(std::move(*item));
  }
  return out;
}

namespace detail {

template <class T>
constexpr std::size_t field_count = std::tuple_size_v<decltype(T::fields())>;

// Converts one field's JSON value by the member's C++ type.
template <class M>
Result<M> convert(const nlohmann::json& value) {
  if constexpr (std::is_same_v<M, std::int64_t>) {
    return read_i64(value);
  } else if constexpr (std::is_same_v<M, std::int32_t>) {
    return read_i32(value);
  } else if constexpr (std::is_same_v<M, double>) {
    return read_f64(value);
  } else if constexpr (std::is_same_v<M, std::string>) {
    return read_text(value);
  } else if constexpr (is_optional<M>) {
    if (value.is_null()) return M{};
    auto inner = convert<typename M::value_type>(value);
    if (!inner) return fail(std::move(inner.error()));
    return M{std::move(*inner)};
  } else if constexpr (is_vector<M>) {
    return read_list<typename M::value_type>(value);
  } else {
    static_assert(unsupported<M>, "no reader for this field type");
  }
}

// Sets one field from its JSON value; answers the refusal, if any.
template <class T, class M>
std::optional<std::string> read_into(T& out, const Field<T, M>& f, const nlohmann::json& value) {
  auto converted = convert<M>(value);
  if (!converted) return std::move(converted.error());
  out.*(f.member) = std::move(*converted);
  return std::nullopt;
}

template <class T>
std::string array_expecting() {
  constexpr std::size_t n = field_count<T>;
  if constexpr (Payload<T>)
    return "struct " + std::string(T::kStructName) + " with " + std::to_string(n) + " elements";
  else
    return "a tuple of size " + std::to_string(n);
}

template <class T>
std::string whole_expecting() {
  if constexpr (Payload<T>)
    return "struct " + std::string(T::kStructName);
  else
    return array_expecting<T>();
}

template <Readable T>
Result<T> from_json_array(const nlohmann::json& array) {
  T out{};
  std::optional<std::string> refusal;
  std::size_t index = 0;
  auto step = [&](const auto& f) {
    if (index >= array.size()) {
      refusal = "invalid length " + std::to_string(index) + ", expected " + array_expecting<T>();
      return false;
    }
    refusal = read_into(out, f, array[index]);
    ++index;
    return !refusal;
  };
  std::apply([&](const auto&... f) { (void)(step(f) && ...); }, T::fields());
  if (refusal) return fail(std::move(*refusal));
  if (array.size() > field_count<T>)
    return fail("invalid length " + std::to_string(array.size()) + ", expected fewer elements in array");
  return out;
}

template <Payload T, std::size_t... I>
std::optional<std::string> read_member(T& out, std::array<bool, field_count<T>>& seen, std::string_view key,
                                       const nlohmann::json& value, std::index_sequence<I...>) {
  std::optional<std::string> refusal;
  const auto fields = T::fields();
  // At most one field has this key; keys match byte for byte.
  ((std::get<I>(fields).key == key ? (seen[I] = true, refusal = read_into(out, std::get<I>(fields), value), 0) : 0),
   ...);
  return refusal;
}

template <Payload T, std::size_t... I>
std::optional<std::string> first_missing(const std::array<bool, field_count<T>>& seen, std::index_sequence<I...>) {
  std::optional<std::string> missing;
  const auto fields = T::fields();
  auto check = [&](std::size_t i, const auto& f) {
    using M = std::remove_cvref_t<decltype(std::declval<T&>().*(f.member))>;
    if constexpr (!is_optional<M>) {
      if (!seen[i]) {
        missing = "missing field `" + std::string(f.key) + "`";
        return false;
      }
    }
    return true;
  };
  (void)(check(I, std::get<I>(fields)) && ...);
  return missing;
}

template <Payload T>
Result<T> from_json_object(const nlohmann::json& object) {
  T out{};
  std::array<bool, field_count<T>> seen{};
  constexpr auto indices = std::make_index_sequence<field_count<T>>{};
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (auto refusal = read_member(out, seen, it.key(), it.value(), indices)) return fail(std::move(*refusal));
  }
  if (auto missing = first_missing<T>(seen, indices)) return fail(std::move(*missing));
  return out;
}

}  // namespace detail

template <Readable T>
Result<T> read(const nlohmann::json& value) {
  if (value.is_array()) return detail::from_json_array<T>(value);
  if constexpr (Payload<T>) {
    if (value.is_object()) return detail::from_json_object<T>(value);
  }
  return fail(invalid_type(value, detail::whole_expecting<T>()));
}

}  // namespace korvel::records
