/*
 * Pins the writer's output byte for byte: numbers, escaped strings, nested containers built by
 * Writer calls, and parsed values printed through to_text.
 */
#include "json/writer.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace korvel::json {
namespace {

struct NumberCase {
  double value;
  const char* text;
};

// Plain notation holds from 0.00001 up to 1e15, and an exponent takes over at 1e-6 and 1e16. Whole
// values keep ".0", and NaN and the infinities become null because JSON has no form for them.
TEST(JsonWriter, NumbersTakeTheShortestFormWithTheirNotation) {
  const NumberCase cases[] = {
      {1.0, "1.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1500.0, "1500.0"},
      {12.34, "12.34"},
      {-2.5, "-2.5"},
      {0.05, "0.05"},
      {0.00001, "0.00001"},
      {0.00001234, "0.00001234"},
      {0.000001, "1e-6"},
      {1e-7, "1e-7"},
      {0.00000015, "1.5e-7"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {1.2345e20, "1.2345e+20"},
      {0.1 + 0.2, "0.30000000000000004"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_number(out, c.value);
    EXPECT_EQ(out, c.text) << "for " << c.text;
  }
}

TEST(JsonWriter, TextsEscapeOnlyWhatTheFormatRequires) {
  std::string out;
  append_text(out, std::string("a\"b\\c\b\t\n\f\r\x1b\x01/\x7f", 14) + "سلام");
  EXPECT_EQ(out,
            "\"a\\\"b\\\\c\\b\\t\\n\\f\\r\\u001b\\u0001/\x7f"
            "سلام\"");
  out.clear();
  // The explicit length keeps the leading NUL, where a plain C string would end before it.
  append_text(out, std::string("\0x", 2));
  EXPECT_EQ(out, "\"\\u0000x\"");
}

TEST(JsonWriter, ContainersAreCompactAndKeepTheirOrder) {
  Writer w;
  w.begin_object();
  w.key("b");
  w.integer(-5);
  w.key("a");
  w.begin_array();
  // number writes a floating-point value, so 1 comes out as 1.0, while integer writes no fraction.
  w.number(1);
  w.null();
  w.begin_object();
  w.end_object();
  w.begin_array();
  w.end_array();
  w.end_array();
  w.key("u");
  // The largest 64-bit unsigned value, beyond what a signed integer of that width can hold.
  w.unsigned_integer(18446744073709551615ull);
  w.key("t");
  w.boolean(true);
  w.end_object();
  EXPECT_EQ(w.take(), R"({"b":-5,"a":[1.0,null,{},[]],"u":18446744073709551615,"t":true})");
}

TEST(JsonWriter, ParsedValuesUseTheSameRules) {
  // ordered_json keeps z, y, x, w as read, where plain json would sort them.
  auto parsed = nlohmann::ordered_json::parse(R"({"z":1,"y":2.50,"x":[true,"q"],"w":1e16})");
  EXPECT_EQ(to_text(parsed), R"({"z":1,"y":2.5,"x":[true,"q"],"w":1e+16})");
}

}  // namespace
}  // namespace korvel::json
