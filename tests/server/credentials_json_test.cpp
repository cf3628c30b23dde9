// Reading the AI credentials from JSON text: the accepted forms, and for every refusal
// its kind (not JSON, or JSON of another shape), its words, its field and its position.
#include <gtest/gtest.h>

#include "server/credentials_json.h"

namespace korvel::server {
namespace {

using Kind = CredentialsJsonError::Kind;

// Both accepted forms are read through the same two calls, so a row only names its text and the
// two strings that must come out.
TEST(CredentialsJson, AcceptsTheObjectAndTheArrayForm) {
  struct Case {
    std::string text;
    std::string app_id;
    std::string auth_token;
  };
  const Case cases[] = {
      {R"({"app_id":"a","auth_token":"t"})", "a", "t"},
      {" \n\t{ \"auth_token\" : \"t\" , \"app_id\" : \"a\" }\r\n ", "a", "t"},
      {R"({"skip":{"deep":[1,-2.5e3,true,false,null,"x",{}]},"app_id":"","auth_token":"","skip":0})", "", ""},
      {R"(["a\"\\\/\b\f\n\r\t","\u00e9\u200c\ud83d\ude00"])", "a\"\\/\b\f\n\r\t", "é\u200c😀"},
      {R"(["شناسه", "توکن"])", "شناسه", "توکن"},
  };
  for (const Case& c : cases) {
    // No row has more than whitespace after its value, so both modes must give the same result.
    for (const AfterValue after : {AfterValue::nothing, AfterValue::ignored}) {
      const auto read = read_puter_credentials(c.text, after);
      ASSERT_TRUE(read.has_value()) << c.text << ": " << read.error().text;
      EXPECT_EQ(read->app_id, c.app_id);
      EXPECT_EQ(read->auth_token, c.auth_token);
    }
  }
}

// Kind::syntax is for text that breaks JSON's grammar or limits, Kind::data for well-formed JSON
// that does not fit the credentials.
TEST(CredentialsJson, SaysWhatIsWrongAndWhere) {
  struct Case {
    std::string text;
    Kind kind;
    std::string field;
    std::string error;
  };
  const Case cases[] = {
      {"", Kind::syntax, "", "EOF while parsing a value at line 1 column 0"},
      {"\n\n  @", Kind::syntax, "", "expected value at line 3 column 3"},
      {"tru", Kind::syntax, "", "EOF while parsing a value at line 1 column 3"},
      {"5", Kind::data, "", "invalid type: integer `5`, expected struct PuterCredentials at line 1 column 1"},
      {"-1.5", Kind::data, "",
       "invalid type: floating point `-1.5`, expected struct PuterCredentials at line 1 column 4"},
      {"null", Kind::data, "", "invalid type: null, expected struct PuterCredentials at line 1 column 4"},
      {"[]", Kind::data, "", "invalid length 0, expected struct PuterCredentials with 2 elements at line 1 column 2"},
      {R"(["a",1])", Kind::data, "[1]", "invalid type: integer `1`, expected a string at line 1 column 6"},
      {R"(["a","b",])", Kind::syntax, "", "trailing comma at line 1 column 10"},
      {R"(["a" "b"])", Kind::syntax, "", "expected `,` or `]` at line 1 column 6"},
      {R"(["a","b")", Kind::syntax, "", "EOF while parsing a list at line 1 column 8"},
      {"{}", Kind::data, "", "missing field `app_id` at line 1 column 2"},
      {R"({"auth_token":"t","auth_token":"u"})", Kind::data, "", "duplicate field `auth_token` at line 1 column 30"},
      {R"({"app_id":true,"auth_token":"t"})", Kind::data, "app_id",
       "invalid type: boolean `true`, expected a string at line 1 column 14"},
      {R"({"app_id":{},"auth_token":"t"})", Kind::data, "app_id",
       "invalid type: map, expected a string at line 1 column 10"},
      {R"({"app_id":"a\q"})", Kind::syntax, "app_id", "invalid escape at line 1 column 14"},
      {"{\"app_id\":\"a\x01\"}", Kind::syntax, "app_id",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 13"},
      {R"({"app_id":"\ud800"})", Kind::syntax, "app_id", "lone leading surrogate in hex escape at line 1 column 17"},
      {R"({"app_id":"a",})", Kind::syntax, "", "trailing comma at line 1 column 15"},
      {R"({"app_id" "a"})", Kind::syntax, "", "expected `:` at line 1 column 11"},
      {R"({app_id:"a"})", Kind::syntax, "", "key must be a string at line 1 column 2"},
      {R"({"x":01,"app_id":"a","auth_token":"t"})", Kind::syntax, "x", "invalid number at line 1 column 7"},
      {R"({"x":1e999,"app_id":"a","auth_token":"t"})", Kind::syntax, "x", "number out of range at line 1 column 10"},
      {R"({"app_id":"a","auth_token":"t")", Kind::syntax, "", "EOF while parsing an object at line 1 column 30"},
      {std::string(200, '[') + std::string(200, ']'), Kind::data, "", ""},
  };
  // Reading with AfterValue::ignored makes every refusal come from the value itself, not from what
  // follows it.
  for (const Case& c : cases) {
    const auto read = read_puter_credentials(c.text, AfterValue::ignored);
    // Must stop the test here, because the lines below read error(), which only a refusal has.
    ASSERT_FALSE(read.has_value()) << c.text;
    EXPECT_EQ(read.error().kind, c.kind) << c.text;
    // An empty expected text means that only the kind is checked. The row of 200 nested arrays
    // uses this: its first element is an array where a string belongs, so it is a data error.
    if (c.error.empty()) continue;
    EXPECT_EQ(read.error().field, c.field) << c.text;
    EXPECT_EQ(read.error().text, c.error) << c.text;
  }
}

TEST(CredentialsJson, DeepNestingIsRefusedNotFollowed) {
  // The nesting sits under an unknown key, so the reader meets it while skipping a value it does
  // not want. The missing auth_token is not what gets reported, since the depth is met first.
  const std::string deep = R"({"x":)" + std::string(500, '[') + std::string(500, ']') + R"(,"app_id":"a"})";
  const auto read = read_puter_credentials(deep, AfterValue::ignored);
  ASSERT_FALSE(read.has_value());
  EXPECT_TRUE(read.error().text.starts_with("recursion limit exceeded")) << read.error().text;
}

TEST(CredentialsJson, ABodyIgnoresWhatFollowsItsValueAFileDoesNot) {
  // The first object takes 31 characters and two spaces follow, so the second object's brace is at
  // column 34, the position expected below.
  const std::string text = R"({"app_id":"a","auth_token":"t"}  {"more":1})";
  EXPECT_TRUE(read_puter_credentials(text, AfterValue::ignored).has_value());
  const auto file = read_puter_credentials(text, AfterValue::nothing);
  ASSERT_FALSE(file.has_value());
  EXPECT_EQ(file.error().kind, Kind::syntax);
  EXPECT_EQ(file.error().text, "trailing characters at line 1 column 34");
  // Whitespace after the value, line ends included, does not count as trailing characters, so a
  // file may end with a newline.
  EXPECT_EQ(read_puter_credentials(R"(["a","t"])"
                                   "\n\t ",
                                   AfterValue::nothing)
                ->auth_token,
            "t");
}

}  // namespace
}  // namespace korvel::server
