#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "records/json_value.h"
#include "records/read.h"
#include "util/result.h"

namespace korvel::commands {

// How one argument kind is read from its JSON value: `read` gives the value or the
// reason of the refusal (the part after "invalid args `key` for command `name`: ").
// The single values, payloads and positional rows are the records' readers, so an
// argument and a field of a payload are refused in the same words.
template <class T>
struct ArgReader;

template <auto Read>
struct ReadWith {
  static auto read(const nlohmann::json& value) { return Read(value); }
};

template <>
struct ArgReader<std::int64_t> : ReadWith<&records::read_i64> {};
template <>
struct ArgReader<std::int32_t> : ReadWith<&records::read_i32> {};
template <>
struct ArgReader<std::uint16_t> : ReadWith<&records::read_u16> {};
template <>
struct ArgReader<double> : ReadWith<&records::read_f64> {};
template <>
struct ArgReader<bool> : ReadWith<&records::read_bool> {};
template <>
struct ArgReader<std::string> : ReadWith<&records::read_text> {};

// A payload given as an object or an array, or one positional row.
template <records::Readable T>
struct ArgReader<T> : ReadWith<&records::read<T>> {};

// A list of JSON values (statement parameters), kept as the one JSON array it came as.
template <>
struct ArgReader<nlohmann::json> {
  static Result<nlohmann::json> read(const nlohmann::json& value) {
    if (!value.is_array()) return fail(records::invalid_type(value, "a sequence"));
    return value;
  }
};

// The same list taken apart: its elements may be anything at all.
template <>
struct ArgReader<std::vector<nlohmann::json>> {
  static Result<std::vector<nlohmann::json>> read(const nlohmann::json& value) {
    KORVEL_TRY(auto list, ArgReader<nlohmann::json>::read(value));
    return list.get<std::vector<nlohmann::json>>();
  }
};

// A list: an array whose every element its kind accepts; the first bad element fails it.
template <class T>
struct ArgReader<std::vector<T>> {
  static Result<std::vector<T>> read(const nlohmann::json& value) {
    if (!value.is_array()) return fail(records::invalid_type(value, "a sequence"));
    std::vector<T> items;
    items.reserve(value.size());
    for (const auto& element : value) {
      KORVEL_TRY(auto item, ArgReader<T>::read(element));
      items.push_back(std::move(item));
    }
    return items;
  }
};

// The optional forms: absent and null are no value; anything else is read as the inner kind.
template <class T>
struct ArgReader<std::optional<T>> {
  static Result<std::optional<T>> read(const nlohmann::json& value) {
    if (value.is_null()) return std::optional<T>{};
    KORVEL_TRY(auto inner, ArgReader<T>::read(value));
    return std::optional<T>(std::move(inner));
  }
};

}  // namespace korvel::commands
