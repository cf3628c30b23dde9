#include <cmath>
#include <limits>

#include "db/json_values.h"
#include "db/open_database.h"

namespace korvel::db {
namespace {

// Server column type and stored literal, and the JSON its value reads back as.
struct StoredCase {
  const char* column;
  const char* literal;
  const char* json;
};

class ValuesTest : public OpenDatabase {};

TEST_F(ValuesTest, EveryColumnTypeReadsBackAsItsJsonForm) {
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
    run("DROP TABLE IF EXISTS v");
    run(std::string("CREATE TABLE v (c ") + c.column + ")");
    run(std::string("INSERT INTO v VALUES (") + c.literal + ")");
    EXPECT_EQ(rows_json("SELECT c FROM v"), std::string("[[") + c.json + "]]");
  }
}

TEST(ValueToJson, ValuesTheServerCannotStore) {
  struct Case {
    Value value;
    const char* json;
  };
  const Case cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<float>::infinity(), "null"},
      {Date{2024, 3, 5, 0, 0, 0, 0}, "\"2024-03-05 00:00:00\""},
      {Date{}, "\"0000-00-00 00:00:00\""},
      {Time{false, 1234, 1, 2, 3, 4}, "\"1234:01:02:03.000004\""},
      {std::string("\xC3\x28", 2), "\"[BLOB:2 bytes]\""},
      {std::string("\xED\xA0\x80", 3), "\"[BLOB:3 bytes]\""},  // a UTF-16 surrogate is not UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(json::to_text(mysql_value_to_json(c.value)), c.json);
}

TEST(JsonToValue, EachJsonKindBindsAsItsMysqlValue) {
  struct Case {
    const char* json;
    Value value;
  };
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
  EXPECT_EQ(rows_json("SELECT i, u, d, s, b, dt, t, n, f, MICROSECOND(dt) FROM p"),
            "[[-7,9223372036854775808,0.25,\"\",\"[BLOB:2 bytes]\",\"2024-03-05 07:08:09\","
            "\"-001:02:03:04.000005\",null,1,250000]]");
  // An int32 and an int64 of equal value, and a boolean, bind the same integer.
  auto same = db_.query("SELECT ? = ?, ? = 1", params(std::int32_t{2024}, std::int64_t{2024}, true), single<bool>());
  ASSERT_TRUE(same) << same.error();
  EXPECT_TRUE(same->at(0));
}

}  // namespace
}  // namespace korvel::db
