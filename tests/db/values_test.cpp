/*
 * Checks the conversion between MySQL values and JSON in both directions, along with the UTF-8
 * test. Going to JSON there are two paths, one that builds a JSON value and one that writes text
 * directly, and both must give the same characters; rows_json and rows_text compare them on stored
 * columns, ValueToJson on hand-made values. Going back, json_to_mysql_value and
 * collect_mysql_params turn JSON into bindable parameters. The final case binds values of each
 * kind and reads them back through both paths.
 */
#include <cmath>
#include <limits>

#include "db/json_values.h"
#include "db/open_database.h"
#include "util/text.h"

namespace korvel::db {
namespace {

// Server column type and stored literal, and the JSON its value reads back as.
struct StoredCase {
  const char* column;
  // The literal is pasted into the INSERT as it stands, so text and dates carry their own SQL
  // quotes.
  const char* literal;
  const char* json;
};

class ValuesTest : public OpenDatabase {};

TEST_F(ValuesTest, EveryColumnTypeReadsBackAsItsJsonForm) {
  // FLOAT 0.1 is widened to double and shows its stored value, a whole DOUBLE keeps ".0", and
  // DECIMAL stays text so no digit is lost. Bytes that form valid UTF-8 read as text, as C3A9
  // does, and others become a length note. DATE gains midnight, and fractions of a second are
  // dropped. TIME splits hours into days: 838 hours are 34 days (816 hours) and 22 hours, hence
  // "034:22:59:59.000000".
  const StoredCase cases[] = {
      {"TINYINT", "-5", "-5"},
      {"TINYINT(1)", "1", "1"},
      {"SMALLINT UNSIGNED", "65535", "65535"},
      {"INT", "-2147483648", "-2147483648"},
      {"BIGINT", "-9223372036854775808", "-9223372036854775808"},
      {"BIGINT UNSIGNED", "9223372036854775807", "9223372036854775807"},
      {"BIGINT UNSIGNED", "9223372036854775808", "9223372036854775808"},
      {"BIGINT UNSIGNED", "18446744073709551615", "18446744073709551615"},
      {"YEAR", "2024", "2024"},
      {"FLOAT", "0.1", "0.10000000149011612"},
      {"DOUBLE", "1.5", "1.5"},
      {"DOUBLE", "3", "3.0"},
      {"DOUBLE", "1e-7", "1e-7"},
      {"DECIMAL(10,2)", "12.5", "\"12.50\""},
      {"DECIMAL(30,10)", "-12345678901234567890.0000000001", "\"-12345678901234567890.0000000001\""},
      {"VARCHAR(20)", "'héllo دری'", "\"héllo دری\""},
      {"TEXT", "''", "\"\""},
      {"CHAR(3)", "'ab'", "\"ab\""},
      {"VARBINARY(8)", "X'FF00FE'", "\"[BLOB:3 bytes]\""},
      {"BLOB", "X'C3A9'", "\"é\""},
      {"JSON", "'{\"b\": 1}'", "\"{\\\"b\\\": 1}\""},
      {"ENUM('x','y')", "'y'", "\"y\""},
      {"DATE", "'2024-03-05'", "\"2024-03-05 00:00:00\""},
      {"DATETIME", "'0999-01-02 03:04:05'", "\"0999-01-02 03:04:05\""},
      {"DATETIME(6)", "'2024-03-05 07:08:09.250000'", "\"2024-03-05 07:08:09\""},
      {"TIMESTAMP(6) NULL", "'2024-03-05 07:08:09.123456'", "\"2024-03-05 07:08:09\""},
      {"TIME", "'10:30:00'", "\"000:10:30:00.000000\""},
      {"TIME", "'36:00:00'", "\"001:12:00:00.000000\""},
      {"TIME", "'838:59:59'", "\"034:22:59:59.000000\""},
      {"TIME(6)", "'-26:03:04.000005'", "\"-001:02:03:04.000005\""},
      {"INT NULL", "NULL", "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " " + c.literal);
    // The table is rebuilt for each column type; IF EXISTS covers the first pass, when there is no
    // table yet.
    run("DROP TABLE IF EXISTS v");
    run(std::string("CREATE TABLE v (c ") + c.column + ")");
    run(std::string("INSERT INTO v VALUES (") + c.literal + ")");
    std::string expected = std::string("[[") + c.json + "]]";
    EXPECT_EQ(rows_json("SELECT c FROM v"), expected);
    EXPECT_EQ(rows_text("SELECT c FROM v"), expected);
  }
}

TEST(ValueToJson, EachKindAndValuesTheServerCannotStoreBothWays) {
  struct Case {
    Value value;
    const char* json;
  };
  // JSON has no NaN or infinity, so these become null, while -0.0 keeps its sign. Days in a time
  // are padded to at least three digits but not cut, so 1234 days print in full. An all-zero Date
  // still prints as a date, not as null.
  const Case cases[] = {
      {Null{}, "null"},
      {std::int64_t{-3}, "-3"},
      {std::uint64_t{UINT64_MAX}, "18446744073709551615"},
      {-0.0, "-0.0"},
      {1e16, "1e+16"},
      {std::string("a\"\\\n\x01"), "\"a\\\"\\\\\\n\\u0001\""},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<float>::infinity(), "null"},
      {Date{2024, 3, 5, 0, 0, 0, 0}, "\"2024-03-05 00:00:00\""},
      {Date{}, "\"0000-00-00 00:00:00\""},
      {Time{false, 1234, 1, 2, 3, 4}, "\"1234:01:02:03.000004\""},
      {std::string("\xC3\x28", 2), "\"[BLOB:2 bytes]\""},
      {std::string("\xED\xA0\x80", 3), "\"[BLOB:3 bytes]\""},  // a UTF-16 surrogate is not UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(json::to_text(mysql_value_to_json(c.value)), c.json);
    json::Writer w;
    write_mysql_value(w, c.value);
    EXPECT_EQ(w.take(), c.json);
  }
}

TEST(Utf8Check, WellFormedSequencesOnly) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  // The commented valid rows sit at the edges of each sequence length and the invalid ones just
  // outside. E0 A0 80 is U+0800, the first code point that needs three bytes, while E0 9F BF would
  // spell U+07FF, which fits in two. F4 8F BF BF is U+10FFFF, and F4 90 80 80 would be the next
  // one up.
  const Case cases[] = {
      {"", true},
      {"plain ASCII text, longer than one word", true},
      {"\xC2\x80\xDF\xBF", true},                      // U+0080, U+07FF
      {"\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF", true},  // U+0800, U+D7FF, U+FFFF
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true},      // U+10000, U+10FFFF
      {"eight ok\xD9\x85\xD8\xAD\xD8\xB5\xD9\x88\xD9\x84", true},
      {"\x80", false},      // a continuation byte alone
      {"\xC0\x80", false},  // overlong forms
      {"\xC1\xBF", false},
      {"\xE0\x9F\xBF", false},
      {"\xF0\x8F\xBF\xBF", false},
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xFF", false},
      {"abcdefgh\xC3", false},  // cut short after a word of ASCII
      {"\xE2\x82", false},
      {"\xF0\x9F\x98", false},
      {"\xE2\x28\xA1", false},  // a lead byte without its continuation
  };
  for (const auto& c : cases) {
    // PrintToString escapes unprintable bytes, so the trace stays readable for malformed input.
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
  }
}

TEST(JsonToValue, EachJsonKindBindsAsItsMysqlValue) {
  struct Case {
    const char* json;
    Value value;
  };
  // Integers up to 9223372036854775807 bind as int64 and the next one up as uint64, so no value
  // wraps. 1.0 stays a double although it is whole. Arrays and objects bind as compact JSON text
  // with keys sorted at each level, so "b" before "a" comes out as "a" before "b".
  const Case cases[] = {
      {"null", Null{}},
      {"false", std::int64_t{0}},
      {"true", std::int64_t{1}},
      {"-1", std::int64_t{-1}},
      {"9223372036854775807", std::int64_t{INT64_MAX}},
      {"9223372036854775808", std::uint64_t{9223372036854775808ULL}},
      {"18446744073709551615", std::uint64_t{UINT64_MAX}},
      {"1.0", 1.0},
      {"-2.5e-7", -2.5e-7},
      {"\"دری\"", std::string("دری")},
      {"[1, \"a\", null]", std::string("[1,\"a\",null]")},
      {"{\"b\": 1, \"a\": {\"d\": 2, \"c\": 1.5}}", std::string("{\"a\":{\"c\":1.5,\"d\":2},\"b\":1}")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Comparing variants also compares which alternative they hold, so an int64 1 would not pass
    // for a double 1.0.
    EXPECT_EQ(json_to_mysql_value(nlohmann::json::parse(c.json)), c.value);
  }
  EXPECT_TRUE(collect_mysql_params(nlohmann::json::array()).empty());
  EXPECT_EQ(collect_mysql_params(nlohmann::json::parse("[true, 2]")), (Params{std::int64_t{1}, std::int64_t{2}}));
}

TEST_F(ValuesTest, BoundValuesAreStoredAsTheirColumnTypes) {
  run("CREATE TABLE p (i BIGINT, u BIGINT UNSIGNED, d DOUBLE, s TEXT, b VARBINARY(8), dt DATETIME(6), t TIME(6), "
      "n INT, f TINYINT)");
  run("INSERT INTO p VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {std::int64_t{-7}, std::uint64_t{9223372036854775808ULL}, 0.25, std::string(""), std::string("\xFF\x01", 2),
       Date{2024, 3, 5, 7, 8, 9, 250000}, Time{true, 1, 2, 3, 4, 5}, Null{},
       json_to_mysql_value(nlohmann::json(true))});
  // The tenth value is MICROSECOND(dt): 250000 shows that the fraction was bound and stored,
  // although the date's JSON form leaves it out.
  const std::string stored =
      "[[-7,9223372036854775808,0.25,\"\",\"[BLOB:2 bytes]\",\"2024-03-05 07:08:09\","
      "\"-001:02:03:04.000005\",null,1,250000]]";
  EXPECT_EQ(rows_json("SELECT i, u, d, s, b, dt, t, n, f, MICROSECOND(dt) FROM p"), stored);
  EXPECT_EQ(rows_text("SELECT i, u, d, s, b, dt, t, n, f, MICROSECOND(dt) FROM p"), stored);
  // An int32 and an int64 of equal value, and a boolean, bind the same integer.
  auto same = db_.query("SELECT ? = ?, ? = 1", params(std::int32_t{2024}, std::int64_t{2024}, true), single<bool>());
  ASSERT_TRUE(same) << same.error();
  EXPECT_TRUE(same->at(0));
}

}  // namespace
}  // namespace korvel::db
