#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "json/writer.h"
#include "records/describe.h"

namespace korvel::commands {

template <class T>
inline constexpr bool is_optional_v = records::detail::is_optional<T>;

template <class T>
inline constexpr bool is_pair_v = false;
template <class A, class B>
inline constexpr bool is_pair_v<std::pair<A, B>> = true;

// Writes a command's success value in the compact JSON form. Records, response
// shapes, lists and the plain kinds go through the records' writer; a pair (the
// stored credentials) is a two-element array; an empty optional is null.
template <class T>
void write_answer(json::Writer& out, const T& value) {
  if constexpr (std::is_same_v<T, std::monostate>) {
    out.null();
  } else if constexpr (std::is_same_v<T, std::string_view> || std::is_same_v<T, const char*>) {
    out.text(value);
  } else if constexpr (is_optional_v<T>) {
    if (value) {
      write_answer(out, *value);
    } else {
      out.null();
    }
  } else if constexpr (is_pair_v<T>) {
    out.begin_array();
    write_answer(out, value.first);
    write_answer(out, value.second);
    out.end_array();
  } else {
    records::write(out, value);
  }
}

}  // namespace korvel::commands
