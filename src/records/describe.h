#pragma once

// One description per record drives its JSON form. A record is a plain struct
// with a static `fields()` listing (key, member pointer) pairs in key order; a
// positional shape (written as a JSON array without keys) lists its member
// pointers in `elements()` instead. `write` then serialises any record, shape,
// list or optional of them, and the value kind of each field follows from the
// member's C++ type:
//   std::int64_t, std::int32_t        integer
//   std::uint64_t, std::uint16_t      unsigned integer / port number
//   double                            number (not finite: null)
//   bool                              flag
//   std::string                       text
//   std::optional<X>                  X or null
//   std::vector<X>                    list of X
//   nlohmann::json                    generic JSON value (object keys in byte order)
//   JsonText                          a value already in compact JSON form, as it is

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "json/writer.h"

namespace korvel::records {

// A value whose compact JSON text is already made.
struct JsonText {
  std::string text;
};

// What an optional field writes when it holds no value.
enum class Absent { WriteNull, LeaveOut };

template <class T, class M>
struct Field {
  std::string_view key;
  M T::*member;
  Absent absent = Absent::WriteNull;
};

template <class T, class M>
constexpr Field<T, M> field(std::string_view key, M T::*member, Absent absent = Absent::WriteNull) {
  return {key, member, absent};
}

template <class T>
concept Described = requires {
  T::fields();
};

template <class T>
concept Positional = requires {
  T::elements();
};

namespace detail {

template <class V>
inline constexpr bool is_optional = false;
template <class V>
inline constexpr bool is_optional<std::optional<V>> = true;

template <class V>
inline constexpr bool is_vector = false;
template <class V>
inline constexpr bool is_vector<std::vector<V>> = true;

template <class V>
inline constexpr bool unsupported = false;

}  // namespace detail

template <class V>
void write(json::Writer& w, const V& value);

namespace detail {

template <class T, class M>
void write_field(json::Writer& w, const T& record, const Field<T, M>& f) {
  const M& value = record.*(f.member);
  if constexpr (is_optional<M>) {
    if (!value && f.absent == Absent::LeaveOut) return;
  }
  w.key(f.key);
  write(w, value);
}

}  // namespace detail

template <class V>
void write(json::Writer& w, const V& value) {
  if constexpr (std::is_same_v<V, bool>) {
    w.boolean(value);
  } else if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, std::int32_t>) {
    w.integer(value);
  } else if constexpr (std::is_same_v<V, std::uint64_t> || std::is_same_v<V, std::uint16_t>) {
    w.unsigned_integer(value);
  } else if constexpr (std::is_same_v<V, double>) {
    w.number(value);
  } else if constexpr (std::is_same_v<V, std::string>) {
    w.text(value);
  } else if constexpr (std::is_same_v<V, nlohmann::json>) {
    w.value(value);
  } else if constexpr (std::is_same_v<V, JsonText>) {
    // Appending a long text sizes the buffer to the byte, and the closing
    // bracket after it would copy it all again: grow with room to spare.
    std::string& buffer = w.buffer();
    std::size_t needed = buffer.size() + value.text.size() + 64;
    if (needed > buffer.capacity()) buffer.reserve(std::max(needed, 2 * buffer.capacity()));
    w.raw(value.text);
  } else if constexpr (detail::is_optional<V>) {
    if (value)
      write(w, *value);
    else
      w.null();
  } else if constexpr (detail::is_vector<V>) {
    w.begin_array();
    for (const auto& element : value) write(w, element);
    w.end_array();
  } else if constexpr (Described<V>) {
    w.begin_object();
    std::apply([&](const auto&... f) { (detail::write_field(w, value, f), ...); }, V::fields());
    w.end_object();
  } else if constexpr (Positional<V>) {
    w.begin_array();
    std::apply([&](const auto&... member) { (write(w, value.*member), ...); }, V::elements());
    w.end_array();
  } else {
    static_assert(detail::unsupported<V>, "no JSON form for this type");
  }
}

// The compact JSON text of one value.
template <class V>
std::string to_json(const V& value) {
  json::Writer w;
  write(w, value);
  return w.take();
}

}  // namespace korvel::records
