/*
 * Checks how result rows become C++ values: first the single-column reads on hand-made rows, then
 * db_.query with record, tuple and single-value mappings, and last the generic access by
 * column_names and rows_json. A mapping turns a row into a value or an error, and an error from
 * the mapping or the server fails the whole call without handing out the rows before it. QueryTest
 * cases start from the same three rows in items. Several run another statement after the one under
 * test, because results left unread would disturb the shared connection.
 */
#include <sstream>
#include <tuple>

#include "db/open_database.h"

namespace korvel::db {
namespace {

// One column read on one value: the answer's form, or "error" when it does not convert.
struct ReadCase {
  Value value;
  // The expected forms stand in the order the table lists them. Quotes mark text, so '12' is a
  // string result and 12 a numeric one.
  std::string int64, int32, dbl, text, string, opt_string;
};

template <class T>
std::string shown(const Result<T>& r) {
  if (!r) return "error";
  if constexpr (std::is_same_v<T, std::string>) {
    return "'" + *r + "'";
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    return *r ? "'" + **r + "'" : "none";
  } else {
    // Default stream precision is six digits, which is why the double read of 9223372036854775808
    // is expected as 9.22337e+18.
    std::ostringstream out;
    out << *r;
    return out.str();
  }
}

TEST(ColumnReads, ConvertOnlyWhatTheirTypeAllows) {
  const std::string e = "error";
  // Numeric reads take text only if all of it is a number: "+7" and "007" give 7, while " 12" and
  // "" fail, and "12.50" reads only as a double. A stored integer is not read as a double.
  // 4294967296 is 2^32 and fits int64 but not int32; 9223372036854775808 is one past the int64
  // maximum. Dates and times convert only through column_as_string, which drops a date's
  // microseconds but keeps a time's. The byte FF is not UTF-8, so even the text reads refuse it.
  const ReadCase cases[] = {
      {Null{}, e, e, e, e, e, "none"},
      {std::int64_t{5}, "5", "5", e, e, e, e},
      {std::int64_t{4294967296}, "4294967296", e, e, e, e, e},
      {std::uint64_t{9223372036854775808ULL}, e, e, e, e, e, e},
      {std::string("12"), "12", "12", "12", "'12'", "'12'", "'12'"},
      {std::string("12.50"), e, e, "12.5", "'12.50'", "'12.50'", "'12.50'"},
      {std::string(" 12"), e, e, e, "' 12'", "' 12'", "' 12'"},
      {std::string(""), e, e, e, "''", "''", "''"},
      {std::string("+7"), "7", "7", "7", "'+7'", "'+7'", "'+7'"},
      {std::string("007"), "7", "7", "7", "'007'", "'007'", "'007'"},
      {std::string("-9223372036854775808"), "-9223372036854775808", e, "-9.22337e+18", "'-9223372036854775808'",
       "'-9223372036854775808'", "'-9223372036854775808'"},
      {std::string("9223372036854775808"), e, e, "9.22337e+18", "'9223372036854775808'", "'9223372036854775808'",
       "'9223372036854775808'"},
      {std::string("1e3"), e, e, "1000", "'1e3'", "'1e3'", "'1e3'"},
      {std::string("\xFF", 1), e, e, e, e, e, e},
      {2.5, e, e, "2.5", e, e, e},
      {0.5f, e, e, "0.5", e, e, e},
      {Date{2024, 3, 5, 7, 8, 9, 250000}, e, e, e, e, "'2024-03-05 07:08:09'", e},
      {Date{999, 1, 2, 0, 0, 0, 0}, e, e, e, e, "'0999-01-02 00:00:00'", e},
      {Time{false, 1, 12, 0, 0, 0}, e, e, e, e, "'001:12:00:00.000000'", e},
      {Time{true, 1, 2, 3, 4, 5}, e, e, e, e, "'-001:02:03:04.000005'", e},
  };
  for (const auto& c : cases) {
    std::vector<Value> values{c.value};
    Row row(values);
    // The trace prints the index of the variant's alternative, so a failure names the kind of
    // value and not the value itself.
    SCOPED_TRACE(json::to_text(nlohmann::json(c.value.index())));
    EXPECT_EQ(shown(column_as_int64(row, 0)), c.int64);
    EXPECT_EQ(shown(column_as_int32(row, 0)), c.int32);
    EXPECT_EQ(shown(column_as_double(row, 0)), c.dbl);
    EXPECT_EQ(shown(column_as_text(row, 0)), c.text);
    EXPECT_EQ(shown(column_as_string(row, 0)), c.string);
    EXPECT_EQ(shown(column_as_opt_string(row, 0)), c.opt_string);
    // The optional read succeeds where the plain one does and also on NULL. Only the Null row
    // expects "none", so that text serves as the mark for NULL.
    EXPECT_EQ(column_as_opt_int64(row, 0).has_value(), c.int64 != e || c.opt_string == "none");
  }
  std::vector<Value> two{std::int64_t{1}, Null{}};
  // With two columns, index 2 is the first past the end. A missing column is an error even for an
  // optional read, whereas a NULL in an existing column succeeds with nullopt.
  EXPECT_EQ(column_as_int64(Row(two), 2).error(), "column 2");
  EXPECT_EQ(column_as_opt_string(Row(two), 5).error(), "column 5");
  EXPECT_EQ(column_as_opt_double(Row(two), 1).value(), std::nullopt);
}

struct Item {
  std::int64_t id = 0;
  std::string name;
  std::optional<double> price;
  bool active = false;
  std::string created_at;
};

class QueryTest : public OpenDatabase {
 protected:
  void SetUp() override {
    OpenDatabase::SetUp();
    run("CREATE TABLE items (id INT PRIMARY KEY, name TEXT NOT NULL, price DOUBLE NULL, is_active TINYINT(1), "
        "amount INT, created_at DATETIME DEFAULT '2024-03-05 07:08:09')");
    // The cases below rely on these gaps: row 2 has no price, row 3 has no amount, and row 3 has
    // is_active 5 to show that a nonzero number other than 1 reads as true.
    run("INSERT INTO items (id, name, price, is_active, amount) VALUES (1, 'a', 1.5, 1, 3), (2, 'b', NULL, 0, 4), "
        "(3, 'c', 2.0, 5, NULL)");
  }
  // The order of this select list must match the member list given to columns<Item>, since fields
  // are filled by position and not by name.
  const char* kItems = "SELECT id, name, price, is_active, created_at FROM items ORDER BY id";
};

TEST_F(QueryTest, RecordMappingsFillFieldsByPosition) {
  auto items = db_.query(kItems, {},
                         columns<Item>(&Item::id, &Item::name, &Item::price, &Item::active, stamp(&Item::created_at)));
  ASSERT_TRUE(items) << items.error();
  ASSERT_EQ(items->size(), 3u);
  EXPECT_EQ((*items)[1].name, "b");
  EXPECT_EQ((*items)[1].price, std::nullopt);
  EXPECT_FALSE((*items)[1].active);
  EXPECT_TRUE((*items)[2].active);
  EXPECT_EQ((*items)[0].created_at, "2024-03-05 07:08:09");

  auto empty = db_.query("SELECT id FROM items WHERE id > ?", params(99), single<std::int64_t>());
  // No matching row is a success with an empty list, not an error.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST_F(QueryTest, AFailingReadEndsTheCallWithoutRowsAndTheNextCallWorks) {
  struct Case {
    const char* sql;
    const char* error_start;
  };
  // Row shape (int64, text, int64): too wide, or a NULL / a double where it does not convert.
  const Case cases[] = {
      {"SELECT id, name FROM items ORDER BY id", "column 2"},
      {"SELECT id, name, amount FROM items ORDER BY id", "column 2: NULL"},
      {"SELECT id, name, price FROM items ORDER BY id", "column 2: a double"},
      {"SELECT id, name, id, amount FROM items WHERE id < 3 ORDER BY id", ""},
  };
  // In the second case amounts 3 and 4 convert and only row 3 fails, so two rows already mapped
  // are dropped. In the third, the price 1.5 of row 1 fails at once. The fourth has one column
  // more than the tuple, which is accepted, as its extra amount is not read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    auto rows = db_.query(c.sql, {}, tuple_of<std::int64_t, std::string, std::int64_t>());
    // An empty error_start marks the case that must succeed.
    if (*c.error_start == '\0') {
      ASSERT_TRUE(rows) << rows.error();
      EXPECT_EQ(rows->size(), 2u);
    } else {
      ASSERT_FALSE(rows);
      EXPECT_THAT(rows.error(), ::testing::StartsWith(c.error_start));
    }
    // This runs a new query on the same connection, which works only if the failed call left no
    // rows waiting.
    EXPECT_EQ(connection_id() > 0, true);
  }
}

TEST_F(QueryTest, ServerValuesConvertByTheirKind) {
  // SUM skips the NULL price, so 1.5 + 2.0 gives 3.5. The DECIMAL arrives as the text "12", which
  // the int64 read parses.
  auto sums = db_.query("SELECT COALESCE(SUM(price), 0), CAST(12 AS DECIMAL(10,0)), COUNT(*) FROM items", {},
                        tuple_of<double, std::int64_t, std::int64_t>());
  ASSERT_TRUE(sums) << sums.error();
  EXPECT_EQ(sums->at(0), std::make_tuple(3.5, std::int64_t{12}, std::int64_t{3}));
  auto integer_as_double = db_.query("SELECT amount FROM items WHERE id = 1", {}, single<double>());
  ASSERT_FALSE(integer_as_double);
  // The value is 2^63, one more than int64 can hold, so the read fails instead of wrapping to a
  // negative number.
  auto huge = db_.query("SELECT CAST(9223372036854775808 AS UNSIGNED)", {}, single<std::int64_t>());
  ASSERT_FALSE(huge);
  // A quoted literal is text to the server, so it comes back as written, without the time part a
  // DATE column would gain.
  auto business_date = db_.query("SELECT '2024-03-05'", {}, single<std::string>());
  ASSERT_TRUE(business_date);
  EXPECT_EQ(business_date->at(0), "2024-03-05");
}

TEST_F(QueryTest, LongValuesArriveWhole) {
  std::string longer(60000, 'x');
  // Three two-byte letters bring the value to 60006 bytes, still within the 65535 of a TEXT
  // column. The short names before and after it check that its length does not affect neighbouring
  // rows.
  longer += "دری";
  run("UPDATE items SET name = ? WHERE id = 2", params(longer));
  auto names = db_.query("SELECT name FROM items ORDER BY id", {}, single<std::string>());
  ASSERT_TRUE(names) << names.error();
  EXPECT_EQ(names->at(0), "a");
  EXPECT_EQ(names->at(1).size(), longer.size());
  EXPECT_TRUE(names->at(1) == longer);
  EXPECT_EQ(names->at(2), "c");
}

TEST_F(QueryTest, OnlyTheFirstResultSetIsMappedAndTheRestIsDrained) {
  run("CREATE PROCEDURE two_sets() BEGIN SELECT 1; SELECT 2; SELECT 3; END");
  // The second pass reuses the connection, so it fails if the sets holding 2 and 3 were left
  // unread after the first.
  for (int i = 0; i < 2; ++i) {
    auto first = db_.query("CALL two_sets()", {}, single<std::int64_t>());
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(*first, std::vector<std::int64_t>{1});
  }
  EXPECT_EQ(db_.execute("CALL two_sets()"), 0u);
  // A statement without a result set gives an empty list but still takes effect, as the 9 read
  // back below shows.
  auto updated = db_.query("UPDATE items SET amount = 9 WHERE id = 1", {}, single<std::int64_t>());
  ASSERT_TRUE(updated);
  EXPECT_TRUE(updated->empty());
  EXPECT_EQ(rows_json("SELECT amount FROM items WHERE id = 1"), "[[9]]");
}

TEST_F(QueryTest, AServerErrorWhileRowsArriveDiscardsTheRowsBefore) {
  // The scalar subquery fails only when the third row is evaluated.
  const char* sql = "SELECT IF(id = 3, (SELECT 1 UNION SELECT 2), id) FROM items ORDER BY id";
  auto rows = db_.query(sql, {}, single<std::int64_t>());
  ASSERT_FALSE(rows);
  EXPECT_THAT(rows.error(), ::testing::HasSubstr("1242"));
  // Each layer adds its own prefix: "error: " comes from rows_json, "Row error: " from
  // query_values, and the rest is the server's message.
  EXPECT_THAT(rows_json(sql), ::testing::StartsWith("error: Row error: Server error: ERROR 1242"));
  EXPECT_EQ(rows_json("SELECT COUNT(*) FROM items"), "[[3]]");
}

TEST_F(QueryTest, GenericAccessNamesColumnsAndPrefixesItsErrors) {
  auto names = db_.column_names("SELECT a.id, b.id, a.name AS `nom` FROM items a JOIN items b ON a.id = b.id");
  ASSERT_TRUE(names) << names.error();
  // Names keep their select order, duplicates stay, and an alias replaces the column's own name.
  EXPECT_EQ(*names, (std::vector<std::string>{"id", "id", "nom"}));
  EXPECT_EQ(db_.column_names("UPDATE items SET amount = 1").value(), std::vector<std::string>{});

  EXPECT_EQ(rows_json("SELECT id, price FROM items WHERE id > ? ORDER BY id", params(1)), "[[2,null],[3,2.0]]");
  EXPECT_EQ(rows_json("SELECT id FROM items WHERE id > 10"), "[]");
  EXPECT_EQ(rows_json("UPDATE items SET amount = 7 WHERE id = 3"), "[]");
  EXPECT_EQ(rows_json("SELECT amount FROM items WHERE id = 3"), "[[7]]");

  auto bad = db_.column_names("SELEC 1");
  ASSERT_FALSE(bad);
  EXPECT_THAT(bad.error(), ::testing::StartsWith("Server error: ERROR 1064"));
  // query_values puts "SQL prepare error: " before the same text column_names gives, while a wrong
  // parameter count, as in the next check, falls under "SQL query error: ".
  EXPECT_EQ(rows_json("SELEC 1"), "error: SQL prepare error: " + bad.error());
  EXPECT_THAT(rows_json("SELECT id FROM items WHERE id = ?"),
              ::testing::StartsWith("error: SQL query error: Client error: the statement takes 1 parameters, but 0"));
}

}  // namespace
}  // namespace korvel::db
