#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "commands/answer.h"
#include "commands/app_state.h"
#include "commands/arg_errors.h"
#include "commands/arg_readers.h"
#include "commands/request_fields.h"
#include "util/result.h"

namespace korvel::commands {

// One call as a binding sees it: the command's name, its parsed arguments (nullptr
// when the call carried bytes instead of JSON) and the binding's keys in order.
struct Call {
  std::string_view command;
  const nlohmann::json* args = nullptr;
  std::span<const std::string_view> keys;
};

// Who may call a command: everyone, or only once someone logged in during this run.
enum class Access { anyone, signed_in };

inline constexpr std::size_t kMaxKeys = 12;

// One line of the command table: the name, what the binding reads and whom it answers.
struct Binding {
  using Run = Result<std::string> (*)(AppState&, const Call&);

  std::string_view name;
  Run run = nullptr;
  std::array<std::string_view, kMaxKeys> key_list{};
  std::size_t key_count = 0;
  Access access = Access::signed_in;

  std::span<const std::string_view> keys() const { return {key_list.data(), key_count}; }

  // Marks a command that the connection and login screens call before anyone logged in.
  constexpr Binding before_login() const {
    Binding open = *this;
    open.access = Access::anyone;
    return open;
  }
};

// The value of `key` in the call's arguments: nullptr when absent (or when the
// arguments are not an object); the bytes-payload reason when they are not JSON.
Result<const nlohmann::json*> find_arg(const Call& call, std::string_view key);

namespace binding_detail {

template <class... T>
struct TypeList {};

template <class F>
struct Signature;
template <class R, class... P>
struct Signature<R (*)(P...)> {
  using result = R;
  using params = TypeList<P...>;
};
template <class R, class... P>
struct Signature<R (*)(P...) noexcept> : Signature<R (*)(P...)> {};

// What a handler may take first instead of an argument: the whole state or the database.
template <class P>
inline constexpr bool is_state_v =
    std::is_same_v<std::remove_cvref_t<P>, AppState> || std::is_same_v<std::remove_cvref_t<P>, db::DbState>;

template <class P>
decltype(auto) state_of(AppState& app) {
  if constexpr (std::is_same_v<std::remove_cvref_t<P>, AppState>) {
    return (app);
  } else {
    return (app.db);
  }
}

// How an argument is held between reading it and calling the handler.
template <class P>
struct Stored {
  using type = std::remove_cvref_t<P>;
};
template <>
struct Stored<std::string_view> {
  using type = std::string;
};
template <class T>
struct Stored<std::span<const T>> {
  using type = std::vector<T>;
};
template <class P>
using stored_t = typename Stored<std::remove_cvref_t<P>>::type;

template <class T>
bool read_key(const Call& call, std::string_view key, T& out, std::string& error) {
  auto found = find_arg(call, key);
  if (!found) {
    error = argument_error(key, call.command, found.error());
    return false;
  }
  if (*found == nullptr) {
    if constexpr (is_optional_v<T>) {
      return true;
    } else {
      error = argument_error(key, call.command, missing_key(call.command, key));
      return false;
    }
  }
  auto value = ArgReader<T>::read(**found);
  if (!value) {
    error = argument_error(key, call.command, value.error());
    return false;
  }
  out = std::move(*value);
  return true;
}

// How many of the binding's keys a parameter takes: a request struct names its own.
template <class P>
inline constexpr std::size_t keys_of_v = ReadAsRequest<stored_t<P>> ? 0 : 1;

// Reads one handler parameter: a request struct member by member under its fields'
// keys, anything else under the binding's next key.
template <class T>
bool read_param(const Call& call, std::size_t& next_key, T& out, std::string& error) {
  if constexpr (ReadAsRequest<T>) {
    return std::apply(
        [&](const auto&... field) { return (read_key(call, field.key, out.*field.member, error) && ...); },
        RequestFields<T>::fields);
  } else {
    return read_key(call, call.keys[next_key++], out, error);
  }
}

template <class R>
Result<std::string> answer(R&& result) {
  using T = std::remove_cvref_t<R>;
  if constexpr (requires {
                  result.error();
                  typename T::value_type;
                }) {
    if (!result) return fail(std::move(result).error());
    if constexpr (std::is_void_v<typename T::value_type>) {
      return std::string("null");
    } else {
      return answer(std::move(*result));
    }
  } else {
    std::string text;
    json::Writer out(text);
    write_answer(out, result);
    return text;
  }
}

template <auto Handler, bool WithState, class State, class... A>
Result<std::string> run(AppState& app, const Call& call) {
  std::tuple<stored_t<A>...> values;
  std::string error;
  std::size_t next_key = 0;
  const bool read =
      std::apply([&](auto&... value) { return (read_param(call, next_key, value, error) && ...); }, values);
  if (!read) return fail(std::move(error));

  auto invoke = [&](auto&... value) -> decltype(auto) {
    if constexpr (WithState) {
      return Handler(state_of<State>(app), std::move(value)...);
    } else {
      return Handler(std::move(value)...);
    }
  };
  if constexpr (std::is_void_v<typename Signature<decltype(Handler)>::result>) {
    std::apply(invoke, values);
    return std::string("null");
  } else {
    return answer(std::apply(invoke, values));
  }
}

template <auto Handler, class First, class... Rest>
consteval Binding::Run pick_run() {
  if constexpr (is_state_v<First>) {
    return &binding_detail::run<Handler, true, First, Rest...>;
  } else {
    return &binding_detail::run<Handler, false, void, First, Rest...>;
  }
}

template <auto Handler, class Params>
struct Runner;
template <auto Handler>
struct Runner<Handler, TypeList<>> {
  static constexpr std::size_t arity = 0;
  static constexpr Binding::Run run = &binding_detail::run<Handler, false, void>;
};
template <auto Handler, class First, class... Rest>
struct Runner<Handler, TypeList<First, Rest...>> {
  static constexpr std::size_t arity = (keys_of_v<Rest> + ... + (is_state_v<First> ? 0 : keys_of_v<First>));
  static constexpr Binding::Run run = pick_run<Handler, First, Rest...>();
};

}  // namespace binding_detail

// A binding line: `bind<&startup::get_users>("get_users", "page", "perPage", ...)`.
// The handler's parameter types say how each key is read; a first parameter of
// AppState& or db::DbState& is handed the state instead, and a request struct with
// RequestFields is read under its own keys, taking none of the line's. Keys are read
// in order and the first that cannot be read is answered as the argument error; the
// handler then does not run.
template <auto Handler, class... Keys>
consteval Binding bind(std::string_view name, Keys... keys) {
  using Runner = binding_detail::Runner<Handler, typename binding_detail::Signature<decltype(Handler)>::params>;
  static_assert(sizeof...(Keys) == Runner::arity, "one key per argument of the handler");
  static_assert(sizeof...(Keys) <= kMaxKeys);
  Binding line{name, Runner::run, {std::string_view(keys)...}, sizeof...(Keys), Access::signed_in};
  return line;
}

}  // namespace korvel::commands
