// The standard chart of accounts on real databases.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "schema_fixture.h"
#include "startup/chart_of_accounts.h"

namespace korvel::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Tests the seeding of the standard account tree against real tables, which make_schema() creates
// before each test. The tests call the startup functions through state_ and db(), then read
// coa_categories back with SQL, so they judge what was stored and not only the returned text.
// Between them they cover a first run, a repeated run, a table that already holds a row, a run
// refused part-way and plain database errors.
class StandardChartTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    make_schema();
  }

  struct Category {
    std::int64_t id;
    std::optional<std::int64_t> parent_id;
    std::string name;
    std::string code;
    std::string type;
    std::int64_t level;
  };

  // The member pointers are matched to the selected columns by position, so both lists must keep
  // the same order. A failed query is reported here and gives an empty vector, which then fails
  // the caller's size check.
  std::vector<Category> categories() {
    auto rows = db().query("SELECT id, parent_id, name, code, category_type, level FROM coa_categories ORDER BY id", {},
                           db::columns<Category>(&Category::id, &Category::parent_id, &Category::name, &Category::code,
                                                 &Category::type, &Category::level));
    EXPECT_TRUE(rows.has_value()) << rows.error();
    return rows.value_or(std::vector<Category>{});
  }
};

TEST_F(StandardChartTest, WritesTheTreeOnceWithParentsByCode) {
  EXPECT_EQ(startup::init_standard_coa_categories(state_),
            Result<std::string>("Standard COA categories initialized successfully"));
  auto rows = categories();
  ASSERT_EQ(rows.size(), 57u);

  // Both maps point into rows, so rows must stay unchanged while they are in use. Equal codes
  // would fall onto one key, so a by_code size of 57 proves that no code repeats.
  std::map<std::string, const Category*> by_code;
  std::map<std::int64_t, const Category*> by_id;
  for (const auto& row : rows) {
    by_code[row.code] = &row;
    by_id[row.id] = &row;
  }
  ASSERT_EQ(by_code.size(), 57u);

  std::map<std::int64_t, int> per_level;
  int with_joiner = 0;
  for (const auto& row : rows) {
    ++per_level[row.level];
    // The level follows from the length of the code: "5" is level 0, "54" level 1 and "511" level
    // 2.
    EXPECT_EQ(row.level + 1, static_cast<std::int64_t>(row.code.size())) << row.code;
    if (row.level == 0) {
      EXPECT_FALSE(row.parent_id.has_value()) << row.code;
    } else {
      ASSERT_TRUE(row.parent_id.has_value()) << row.code;
      // A parent's code is the child's without its last digit, so "511" must hang under "51".
      EXPECT_EQ(by_id.at(*row.parent_id)->code, row.code.substr(0, row.code.size() - 1)) << row.code;
      // A parent has to exist before its id can be stored in a child, so its id is the smaller
      // one.
      EXPECT_LT(*row.parent_id, row.id) << row.code;
    }
    // The type comes from the root: "122" must have the type of "1", which is Asset.
    EXPECT_EQ(row.type, by_code.at(row.code.substr(0, 1))->type) << row.code;
    if (row.name.find("\u200c") != std::string::npos) ++with_joiner;
    // U+0643 and U+064A are the Arabic kaf and yeh. Persian text uses other code points for these
    // letters, and a mix would make names that look alike compare unequal.
    EXPECT_EQ(row.name.find("\u0643"), std::string::npos) << row.code;
    EXPECT_EQ(row.name.find("\u064A"), std::string::npos) << row.code;
  }
  // 5 + 14 + 38 gives the 57 rows.
  EXPECT_EQ(per_level, (std::map<std::int64_t, int>{{0, 5}, {1, 14}, {2, 38}}));
  EXPECT_EQ(with_joiner, 26);

  const std::vector<std::tuple<std::string, std::string, std::string>> samples{
      {"1", "دارایی\u200cها", "Asset"},
      {"122", "ماشین\u200cآلات و تجهیزات", "Asset"},
      {"2", "بدهی\u200cها", "Liability"},
      {"3", "حقوق صاحبان سهام", "Equity"},
      {"4", "درآمدها", "Revenue"},
      {"511", "بهای تمام شده کالای فروش رفته", "Expense"},
      {"54", "سایر هزینه\u200cها", "Expense"},
  };
  for (const auto& [code, name, type] : samples) {
    EXPECT_EQ(by_code.at(code)->name, name) << code;
    EXPECT_EQ(by_code.at(code)->type, type) << code;
  }

  // A second run is a success with another message, not an error, and adds no rows.
  EXPECT_EQ(startup::init_standard_coa_categories(state_), Result<std::string>("COA categories already initialized"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM coa_categories"), 57);
}

TEST_F(StandardChartTest, AChartWithAnyCategoryIsLeftAlone) {
  auto id = startup::insert_coa_category(db(), std::nullopt, "خودم", "9", "Asset", 0);
  ASSERT_TRUE(id.has_value()) << id.error();
  EXPECT_EQ(startup::init_standard_coa_categories(state_), Result<std::string>("COA categories already initialized"));
  // CONCAT_WS skips NULL arguments, so without IFNULL the missing parent would vanish from the
  // text instead of showing as "-".
  EXPECT_EQ(texts("SELECT CONCAT_WS('|', id, code, name, IFNULL(parent_id, '-'), level) FROM coa_categories"),
            std::vector<std::string>{std::to_string(*id) + "|9|خودم|-|0"});
}

// A run that fails part-way leaves no half tree behind; the next run writes it whole.
TEST_F(StandardChartTest, AFailedRunLeavesTheChartEmpty) {
  // SQLSTATE 45000 is the state for user-defined errors; its message text must come through in the
  // returned error.
  run("CREATE TRIGGER refuse_equity BEFORE INSERT ON coa_categories FOR EACH ROW "
      "IF NEW.code = '3' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF");
  auto failed = startup::init_standard_coa_categories(state_);
  ASSERT_FALSE(failed.has_value());
  EXPECT_THAT(failed.error(), AllOf(StartsWith("Failed to insert COA category 3: "), HasSubstr("refused")));
  EXPECT_EQ(count("SELECT COUNT(*) FROM coa_categories"), 0);

  run("DROP TRIGGER refuse_equity");
  EXPECT_EQ(startup::init_standard_coa_categories(state_),
            Result<std::string>("Standard COA categories initialized successfully"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM coa_categories"), 57);
}

TEST_F(StandardChartTest, InsertFailuresNameTheCode) {
  ASSERT_TRUE(startup::insert_coa_category(db(), std::nullopt, "a", "7", "Asset", 0).has_value());
  // The names differ while the code repeats; 1062 is the server's duplicate-key error.
  auto again = startup::insert_coa_category(db(), std::nullopt, "b", "7", "Asset", 0);
  ASSERT_FALSE(again.has_value());
  EXPECT_THAT(again.error(), AllOf(StartsWith("Failed to insert COA category 7: "), HasSubstr("ERROR 1062 (23000)")));

  // The server refuses to drop a table that another table's foreign key refers to, so the checks
  // are off for the drop. The next run then fails in its first look at the table, with 1146 for a
  // missing table.
  run("SET FOREIGN_KEY_CHECKS = 0");
  run("DROP TABLE coa_categories");
  run("SET FOREIGN_KEY_CHECKS = 1");
  auto check = startup::init_standard_coa_categories(state_);
  ASSERT_FALSE(check.has_value());
  EXPECT_THAT(check.error(), AllOf(StartsWith("Failed to check categories: "), HasSubstr("ERROR 1146 (42S02)")));
}

}  // namespace
}  // namespace korvel::test
