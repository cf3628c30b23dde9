// The argument readers and the answer of the generic binding, through a small table
// of test commands: each reads one argument of one kind under the key `v` and
// answers the value it got; a few read a request struct under the struct's own keys.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/app_state.h"
#include "commands/command_table.h"
#include "records/discount_code_payload.h"
#include "records/rows.h"

namespace korvel::commands {
namespace {

// The parameter type selects the argument reader under test, and the same value then goes through
// the answer writer, so one call covers both directions.
template <class T>
Result<T> echo(T value) {
  return value;
}

// Two arguments of different kinds, so a swapped or misnamed key shows in the answer.
Result<std::string> two(std::int64_t first, const std::string& second) { return std::to_string(first) + "/" + second; }
Result<std::string> none() { return std::string("ran"); }
Result<void> nothing(bool) { return {}; }
// The parameter is optional so that a call without arguments gets past the reader and reaches the
// handler's own error.
Result<std::string> refuses(const std::optional<std::string>&) { return fail("Failed to fetch thing: gone"); }
// The state parameter has no key in the table: its binding lists only v, which belongs to the
// integer.
Result<bool> takes_db(db::DbState&, std::int64_t) { return true; }
Result<std::optional<std::pair<std::string, std::string>>> pair_or_null(bool present) {
  if (!present) return std::nullopt;
  return std::pair<std::string, std::string>{"app", "token"};
}
// The guard has to be alive when the exception leaves, because the lock is poisoned by unwinding
// while it is held. Without the named variable the lock would be released before the throw.
Result<void> throws_inside(db::DbState& state) {
  auto held = state.lock();
  throw std::runtime_error("boom");
}
// A lock that cannot be taken returns its error from here. Otherwise the answer tells whether the
// state holds a database, which is false for a fresh AppState.
Result<bool> locks(db::DbState& state) {
  KORVEL_TRY(auto held, state.lock());
  return (*held).has_value();
}

// A handler's request struct, read member by member under its own keys.
struct Probe {
  // Being plain, this member must be present in the arguments; 0 is only its value before reading
  // and does not stand in for a missing key.
  std::int64_t count = 0;
  // Absent and null both leave this empty, which probe_text shows as a dash.
  std::optional<std::string> note;
  // Required like count: an empty list is accepted, a missing key is not.
  std::vector<records::AdditionalCostRow> costs;
};

}  // namespace

// A specialization has to stand in a namespace that encloses its template, so the unnamed
// namespace is closed before it and opened again after it. It also has to come before the bindings
// that use Probe.
template <>
struct RequestFields<Probe> {
  // The order of the entries is the reading order, and so decides which of several bad fields is
  // reported. Each entry ties a JSON key to a member.
  static constexpr std::tuple fields{
      records::field("count", &Probe::count),
      records::field("note", &Probe::note),
      records::field("costs", &Probe::costs),
  };
};

namespace {

// A count of 2, the note n and two costs give 2/n/2; without a note and costs it is 2/-/0.
std::string probe_text(const Probe& probe) {
  return std::to_string(probe.count) + "/" + probe.note.value_or("-") + "/" + std::to_string(probe.costs.size());
}
Result<std::string> request(const Probe& probe) { return probe_text(probe); }
// The id has a key in the table while the struct brings its own, so this covers a plain argument
// read before a struct.
Result<std::string> id_then_request(std::int64_t id, const Probe& probe) {
  return std::to_string(id) + ":" + probe_text(probe);
}
// Here the struct stands between the database state, which takes no key, and a flag that is read
// after the struct's fields.
Result<std::string> request_then_flag(db::DbState&, const Probe& probe, bool flag) {
  return probe_text(probe) + (flag ? "/yes" : "/no");
}

// The commands are open before login because the tests never sign in; without that mark the
// dispatcher would refuse them before reading an argument. Keys are listed for plain parameters in
// handler order, and none for the database state or a request struct.
constexpr Binding kTestBindings[] = {
    bind<&echo<std::int64_t>>("i64", "v").before_login(),
    bind<&echo<std::int32_t>>("i32", "v").before_login(),
    bind<&echo<std::uint16_t>>("u16", "v").before_login(),
    bind<&echo<double>>("f64", "v").before_login(),
    bind<&echo<bool>>("bool", "v").before_login(),
    bind<&echo<std::string>>("text", "v").before_login(),
    bind<&echo<std::optional<std::string>>>("opt_text", "v").before_login(),
    bind<&echo<std::optional<std::int64_t>>>("opt_i64", "v").before_login(),
    bind<&echo<std::optional<double>>>("opt_f64", "v").before_login(),
    bind<&echo<std::vector<std::int64_t>>>("list_i64", "v").before_login(),
    bind<&echo<std::vector<nlohmann::json>>>("list_json", "v").before_login(),
    bind<&echo<nlohmann::json>>("params", "v").before_login(),
    bind<&echo<records::DiscountCodePayload>>("payload", "v").before_login(),
    bind<&echo<std::vector<records::AdditionalCostRow>>>("rows", "v").before_login(),
    bind<&two>("two", "id", "perPage").before_login(),
    bind<&none>("none").before_login(),
    bind<&nothing>("nothing", "v").before_login(),
    bind<&refuses>("refuses", "v").before_login(),
    bind<&takes_db>("takes_db", "v").before_login(),
    bind<&pair_or_null>("pair_or_null", "v").before_login(),
    bind<&throws_inside>("throws_inside").before_login(),
    bind<&locks>("locks").before_login(),
    bind<&request>("request").before_login(),
    bind<&id_then_request>("id_then_request", "id").before_login(),
    bind<&request_then_flag>("request_then_flag", "flag").before_login(),
};

// Built once, on first use. The result is dereferenced unchecked, so the names above have to stay
// unique or build would give an error instead of a table.
const CommandTable& test_table() {
  static const CommandTable table = *CommandTable::build({kTestBindings});
  return table;
}

// One AppState serves the calls made through this helper. A command that poisons the lock must not
// go through it, since later calls would meet the poisoned state; the test for that makes its own.
Result<std::string> call(std::string_view name, std::string_view args) {
  static AppState app;
  return dispatch(test_table(), app, name, args);
}

// Leaving out the last two members describes a success. A failure leaves the answer empty and
// gives the reason alone, which expect_cases wraps with command and key.
struct Case {
  std::string_view command;
  std::string_view args;
  std::string_view answer;  // the JSON answer, or empty when `error` is expected
  std::string_view error = {};
  std::string_view key = "v";  // the argument `error` names
};

// For the command i64 and the reason "invalid type: null, expected i64" this gives: invalid args
// `v` for command `i64`: invalid type: null, expected i64.
std::string bad(std::string_view command, std::string_view reason, std::string_view key = "v") {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(reason);
}

// An empty error selects the success branch, so a case that expects failure must state its reason.
// A failed ASSERT leaves the function and skips the remaining cases, while a failed EXPECT goes on
// to the next.
void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Names the command and its arguments in a failure message, which would otherwise point only
    // at this shared loop.
    SCOPED_TRACE(std::string(c.command) + " " + std::string(c.args));
    const auto got = call(c.command, c.args);
    if (c.error.empty()) {
      ASSERT_TRUE(got.has_value()) << got.error();
      EXPECT_EQ(*got, c.answer);
    } else {
      ASSERT_FALSE(got.has_value()) << *got;
      EXPECT_EQ(got.error(), bad(c.command, c.error, c.key));
    }
  }
}

// Each width is tried at a limit and one step past it: 2147483647 fits i32 and 2147483648 does
// not. A number out of range is an invalid value, a number of another kind an invalid type.
// Anything written with a point or exponent counts as floating point even when whole, so 3.0 and
// 1e3 are refused.
TEST(ArgumentReaders, IntegerKindsTakeOnlyIntegersInRange) {
  expect_cases({
      {"i64", R"({"v":5})", "5"},
      {"i64", R"({"v":-9223372036854775808})", "-9223372036854775808"},
      {"i64", R"({"v":9223372036854775807})", "9223372036854775807"},
      {"i64", R"({})", "", "command i64 missing required key v"},
      {"i64", R"({"v":null})", "", "invalid type: null, expected i64"},
      {"i64", R"({"v":1.5})", "", "invalid type: floating point `1.5`, expected i64"},
      {"i64", R"({"v":3.0})", "", "invalid type: floating point `3.0`, expected i64"},
      {"i64", R"({"v":1e3})", "", "invalid type: floating point `1000.0`, expected i64"},
      {"i64", R"({"v":"5"})", "", R"(invalid type: string "5", expected i64)"},
      {"i64", R"({"v":true})", "", "invalid type: boolean `true`, expected i64"},
      {"i64", R"({"v":[1]})", "", "invalid type: sequence, expected i64"},
      {"i64", R"({"v":{"a":1}})", "", "invalid type: map, expected i64"},
      {"i64", R"({"v":9223372036854775808})", "", "invalid value: integer `9223372036854775808`, expected i64"},
      {"i32", R"({"v":2147483647})", "2147483647"},
      {"i32", R"({"v":-2147483648})", "-2147483648"},
      {"i32", R"({})", "", "command i32 missing required key v"},
      {"i32", R"({"v":null})", "", "invalid type: null, expected i32"},
      {"i32", R"({"v":2.5})", "", "invalid type: floating point `2.5`, expected i32"},
      {"i32", R"({"v":2147483648})", "", "invalid value: integer `2147483648`, expected i32"},
      {"i32", R"({"v":-2147483649})", "", "invalid value: integer `-2147483649`, expected i32"},
      {"u16", R"({"v":0})", "0"},
      {"u16", R"({"v":65535})", "65535"},
      {"u16", R"({})", "", "command u16 missing required key v"},
      {"u16", R"({"v":"3306"})", "", R"(invalid type: string "3306", expected u16)"},
      {"u16", R"({"v":70000})", "", "invalid value: integer `70000`, expected u16"},
      {"u16", R"({"v":-1})", "", "invalid value: integer `-1`, expected u16"},
  });
}

// A double accepts an integer and answers it as 3.0, but there is no conversion the other way, nor
// from text. Booleans do not accept 0 or 1. An empty string is a value and not a missing one.
TEST(ArgumentReaders, DoubleBoolAndText) {
  expect_cases({
      {"f64", R"({"v":3})", "3.0"},
      {"f64", R"({"v":-0.25})", "-0.25"},
      {"f64", R"({})", "", "command f64 missing required key v"},
      {"f64", R"({"v":null})", "", "invalid type: null, expected f64"},
      {"f64", R"({"v":"3"})", "", R"(invalid type: string "3", expected f64)"},
      {"f64", R"({"v":false})", "", "invalid type: boolean `false`, expected f64"},
      {"bool", R"({"v":false})", "false"},
      {"bool", R"({})", "", "command bool missing required key v"},
      {"bool", R"({"v":1})", "", "invalid type: integer `1`, expected a boolean"},
      {"bool", R"({"v":0})", "", "invalid type: integer `0`, expected a boolean"},
      {"bool", R"({"v":"true"})", "", R"(invalid type: string "true", expected a boolean)"},
      {"bool", R"({"v":null})", "", "invalid type: null, expected a boolean"},
      {"text", R"({"v":""})", R"("")"},
      {"text", R"({"v":"سلام \"x\""})", R"("سلام \"x\"")"},
      {"text", R"({})", "", "command text missing required key v"},
      {"text", R"({"v":null})", "", "invalid type: null, expected a string"},
      {"text", R"({"v":5})", "", "invalid type: integer `5`, expected a string"},
      {"text", R"({"v":{}})", "", "invalid type: map, expected a string"},
      // The found text is shown as a quoted literal.
      {"i64", R"({"v":"a\"b\\c\nd\u0001"})", "", R"(invalid type: string "a\"b\\c\nd\u{1}", expected i64)"},
  });
}

// Only a missing key or null gives an empty optional. A present value of the wrong kind still
// fails, with the same message as the plain reader, so a mistake is not silently taken as absent.
TEST(ArgumentReaders, OptionalFormsTreatAbsentAndNullAlike) {
  expect_cases({
      {"opt_text", R"({})", "null"},
      {"opt_text", R"({"v":null})", "null"},
      {"opt_text", R"({"v":""})", R"("")"},
      {"opt_text", R"({"v":5})", "", "invalid type: integer `5`, expected a string"},
      {"opt_i64", R"({})", "null"},
      {"opt_i64", R"({"v":null})", "null"},
      {"opt_i64", R"({"v":7})", "7"},
      {"opt_i64", R"({"v":5.5})", "", "invalid type: floating point `5.5`, expected i64"},
      {"opt_i64", R"({"v":"7"})", "", R"(invalid type: string "7", expected i64)"},
      {"opt_f64", R"({"v":null})", "null"},
      {"opt_f64", R"({"v":2})", "2.0"},
      {"opt_f64", R"({"v":[]})", "", "invalid type: sequence, expected f64"},
  });
}

// Elements are read from the front and the first bad one is reported: [1,"x",2.5] names "x" and
// not 2.5. The error carries no element index. Lists of free JSON values take mixed elements
// unchanged, but the outer value must still be an array.
TEST(ArgumentReaders, ListsFailWholeOnOneBadElement) {
  expect_cases({
      {"list_i64", R"({"v":[]})", "[]"},
      {"list_i64", R"({"v":[1,2,3]})", "[1,2,3]"},
      {"list_i64", R"({})", "", "command list_i64 missing required key v"},
      {"list_i64", R"({"v":null})", "", "invalid type: null, expected a sequence"},
      {"list_i64", R"({"v":5})", "", "invalid type: integer `5`, expected a sequence"},
      {"list_i64", R"({"v":[1,"x",2.5]})", "", R"(invalid type: string "x", expected i64)"},
      {"list_json", R"({"v":[1,"a",null,[true],{"k":2.5}]})", R"([1,"a",null,[true],{"k":2.5}])"},
      {"list_json", R"({"v":{"0":1}})", "", "invalid type: map, expected a sequence"},
      {"list_json", R"({"v":"[]"})", "", R"(invalid type: string "[]", expected a sequence)"},
      {"params", R"({"v":[]})", "[]"},
      {"params", R"({"v":[1,"a",null,{"k":[2.5]}]})", R"([1,"a",null,{"k":[2.5]}])"},
      {"params", R"({})", "", "command params missing required key v"},
      {"params", R"({"v":null})", "", "invalid type: null, expected a sequence"},
      {"params", R"({"v":{"0":1}})", "", "invalid type: map, expected a sequence"},
      {"params", R"({"v":7})", "", "invalid type: integer `7`, expected a sequence"},
  });
}

TEST(ArgumentReaders, PayloadsAndPositionalRows) {
  // The answer has one fixed member order whatever the order of the input. Members left out become
  // null, the unknown member other is dropped, and the integers 10 and 0 come back as 10.0 and
  // 0.0.
  const std::string_view stored =
      R"({"code":"A","type":"percent","value":10.0,"min_purchase":0.0,"valid_from":null,"valid_to":null,"max_uses":null})";
  // A payload may be an object or an array with its seven values in order. A row is read only as
  // an array of two, yet answered as an object with names, so an answer cannot be sent back as an
  // argument unchanged.
  expect_cases({
      {"payload", R"({"v":{"type":"percent","code":"A","min_purchase":0,"value":10,"other":1}})", stored},
      {"payload", R"({"v":["A","percent",10,0,null,null,null]})", stored},
      {"payload", R"({"v":{"code":"A","type":"percent","value":10}})", "", "missing field `min_purchase`"},
      // Members are taken in byte order of their keys: the wrong value comes before the missing field.
      {"payload", R"({"v":{"value":"x","code":"A"}})", "", R"(invalid type: string "x", expected f64)"},
      {"payload", R"({"v":["A","percent",10]})", "",
       "invalid length 3, expected struct DiscountCodePayload with 7 elements"},
      {"payload", R"({"v":5})", "", "invalid type: integer `5`, expected struct DiscountCodePayload"},
      {"payload", R"({"v":null})", "", "invalid type: null, expected struct DiscountCodePayload"},
      {"payload", R"({})", "", "command payload missing required key v"},
      {"rows", R"({"v":[["Freight",12.5],["Tax",1]]})",
       R"([{"name":"Freight","amount":12.5},{"name":"Tax","amount":1.0}])"},
      {"rows", R"({"v":[]})", "[]"},
      {"rows", R"({"v":[["Freight"]]})", "", "invalid length 1, expected a tuple of size 2"},
      {"rows", R"({"v":[["Freight",1,2]]})", "", "invalid length 3, expected fewer elements in array"},
      {"rows", R"({"v":[["Freight","x"]]})", "", R"(invalid type: string "x", expected f64)"},
      {"rows", R"({"v":[{"name":"Freight","amount":1}]})", "", "invalid type: map, expected a tuple of size 2"},
      {"rows", R"({"v":["Freight",1]})", "", R"(invalid type: string "Freight", expected a tuple of size 2)"},
      {"rows", R"({"v":null})", "", "invalid type: null, expected a sequence"},
  });
}

// A command without parameters reads no key, so it runs on an empty text, an array or unknown
// members alike.
TEST(ArgumentReaders, KeysAreExactAndReadInOrder) {
  expect_cases({
      {"two", R"({"id":4,"perPage":"x"})", R"("4/x")"},
      // Other members are ignored, whatever their value.
      {"two", R"({"id":4,"perPage":"x","extra":{"deep":[null]},"id2":"no"})", R"("4/x")"},
      {"none", R"({"anything":[1,2]})", R"("ran")"},
      {"none", "", R"("ran")"},
      {"none", "[1,2]", R"("ran")"},
  });
  // Another case or snake_case counts as absent.
  EXPECT_EQ(call("two", R"({"id":4,"PerPage":"x"})").error(),
            bad("two", "command two missing required key perPage", "perPage"));
  EXPECT_EQ(call("two", R"({"id":4,"per_page":"x"})").error(),
            bad("two", "command two missing required key perPage", "perPage"));
  // When two arguments are wrong only the first in reading order is reported.
  EXPECT_EQ(call("two", R"({"perPage":5})").error(), bad("two", "command two missing required key id", "id"));
  // Both values have the wrong type here, and id wins because it comes first in the binding.
  EXPECT_EQ(call("two", R"({"id":"1","perPage":5})").error(),
            bad("two", R"(invalid type: string "1", expected i64)", "id"));
  // Arguments that are not an object have no keys at all.
  EXPECT_EQ(call("two", R"([4,"x"])").error(), bad("two", "command two missing required key id", "id"));
  // A bare 5 is valid JSON, so it gives the missing-key error and not the one for a bytes payload.
  EXPECT_EQ(call("i64", "5").error(), bad("i64", "command i64 missing required key v"));
}

// Text that does not parse fails even for an optional argument: it is not treated as an absent
// key, which would have answered null.
TEST(ArgumentReaders, ArgumentsThatAreNotJsonAreABytesPayload) {
  const std::string reason = "command {} expected a value for key v but the IPC call used a bytes payload";
  for (std::string_view name : {"i64", "opt_text"}) {
    std::string expected = reason;
    // Puts the command's name in place of the braces: for i64 the reason begins "command i64
    // expected a value for key v".
    expected.replace(expected.find("{}"), 2, name);
    EXPECT_EQ(call(name, "\x01\x02not json").error(), bad(name, expected));
  }
  // Nothing asks for a key here, so the broken text is never reported.
  EXPECT_EQ(call("none", "{broken").value(), R"("ran")");
}

// The error names the struct's own key, such as count or costs, and not a key for the struct as a
// whole. A fault inside a list is reported under the list's key: [["a"]] is an error of costs.
TEST(ArgumentReaders, RequestStructsReadTheirFieldsInTableOrder) {
  expect_cases({
      {"request", R"({"count":2,"note":"n","costs":[["a",1],["b",2]]})", R"("2/n/2")"},
      {"request", R"({"count":2,"note":null,"costs":[]})", R"("2/-/0")"},
      {"request", R"({"count":2,"costs":[],"other":"x"})", R"("2/-/0")"},
      {"request", R"({"note":"n","costs":[]})", "", "command request missing required key count", "count"},
      {"request", R"({"count":2,"note":"n"})", "", "command request missing required key costs", "costs"},
      // Two bad fields: the one listed first is reported, whatever the order of the object.
      {"request", R"({"costs":5,"note":7,"count":1})", "", "invalid type: integer `7`, expected a string", "note"},
      {"request", R"({"count":"2","note":7})", "", R"(invalid type: string "2", expected i64)", "count"},
      {"request", R"({"count":1,"costs":[["a"]]})", "", "invalid length 1, expected a tuple of size 2", "costs"},
      {"request", "\x01not json", "",
       "command request expected a value for key count but the IPC call used a bytes payload", "count"},
      // The line's keys come before and after the struct's, in the handler's order.
      {"id_then_request", R"({"id":9,"count":2,"costs":[]})", R"("9:2/-/0")"},
      {"id_then_request", R"({"count":"x","costs":[]})", "", "command id_then_request missing required key id", "id"},
      {"id_then_request", R"({"id":9,"costs":[]})", "", "command id_then_request missing required key count", "count"},
      {"request_then_flag", R"({"count":1,"costs":[],"flag":true})", R"("1/-/0/yes")"},
      {"request_then_flag", R"({"count":1,"costs":[]})", "", "command request_then_flag missing required key flag",
       "flag"},
      {"request_then_flag", R"({"costs":[],"flag":1})", "", "command request_then_flag missing required key count",
       "count"},
  });
}

TEST(Answers, ValuesErrorsAndNothing) {
  // No value is null; a handler's error is the bare text, nothing added.
  EXPECT_EQ(call("nothing", R"({"v":true})").value(), "null");
  // The empty object gives the handler an empty optional, so the error is its own and has no
  // "invalid args" prefix.
  EXPECT_EQ(call("refuses", R"({})").error(), "Failed to fetch thing: gone");
  // A pair is written as an array of two, and an empty optional as null.
  EXPECT_EQ(call("pair_or_null", R"({"v":true})").value(), R"(["app","token"])");
  EXPECT_EQ(call("pair_or_null", R"({"v":false})").value(), "null");
  // The database state is the binding's to hand over, never an argument.
  EXPECT_EQ(call("takes_db", R"({"v":1,"dbState":"x"})").value(), "true");
  // The caller's dbState is ignored, so the only complaint is about the missing v.
  EXPECT_EQ(call("takes_db", R"({"dbState":1})").error(), bad("takes_db", "command takes_db missing required key v"));
}

// Uses its own AppState because the poisoned lock stays with it. The three calls depend on their
// order: the first shows that the lock works, the second throws while holding it, and the third
// finds it poisoned. The exception becomes an error answer and does not leave dispatch.
TEST(Answers, AFailureInsideACommandStaysInsideAndPoisonsTheLock) {
  AppState app;
  EXPECT_EQ(dispatch(test_table(), app, "locks", "{}").value(), "false");
  EXPECT_EQ(dispatch(test_table(), app, "throws_inside", "{}").error(), "Command throws_inside failed: boom");
  EXPECT_EQ(dispatch(test_table(), app, "locks", "{}").error(),
            "Lock error: poisoned lock: another task failed inside");
}

// The name is refused both across two groups and within one. These bindings are only built into
// tables and not dispatched, so they need no before_login.
TEST(CommandTable, RefusesANameBoundTwice) {
  constexpr Binding first[] = {bind<&none>("alpha"), bind<&none>("beta")};
  constexpr Binding second[] = {bind<&none>("gamma"), bind<&none>("alpha")};
  constexpr Binding repeated[] = {bind<&none>("delta"), bind<&none>("delta")};
  EXPECT_EQ(CommandTable::build({first, second}).error(), "Command alpha is bound twice");
  EXPECT_EQ(CommandTable::build({repeated}).error(), "Command delta is bound twice");
  // The span of length 1 takes gamma and leaves out the second alpha, so the same arrays now build
  // without a clash.
  const auto fine = CommandTable::build({first, std::span<const Binding>(second, 1)});
  ASSERT_TRUE(fine.has_value());
  EXPECT_EQ(fine->names(), (std::vector<std::string_view>{"alpha", "beta", "gamma"}));
}

}  // namespace
}  // namespace korvel::commands
