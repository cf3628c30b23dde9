// Chart-of-accounts categories: levels from the parent, moves that renumber the branch,
// refused cycles, and the rules of deletion.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "accounts/money_fixture.h"

namespace korvel::accounts {
namespace {

using nlohmann::json;

// Builds small category trees through the commands, moves and deletes parts of them, and reads the
// level column back with SQL. The rule under test is that a category's level is one more than its
// parent's, and 0 without a parent, also for everything below a moved category. move() returns the
// raw result because the tests expect both successes and refusals of it. One test stores a cycle
// by hand, which the update command refuses to make.
class CoaTest : public test::MoneyTest {
 protected:
  std::int64_t create(json parent, const std::string& code) {
    const json made = json::parse(
        ok("create_coa_category",
           json({{"parentId", parent}, {"name", "n" + code}, {"code", code}, {"categoryType", "Asset"}}).dump()));
    return made["id"];
  }
  // An update sends every field, so a move that is to keep the code must repeat it. Another code
  // changes the name as well.
  Result<std::string> move(std::int64_t id, json parent, const std::string& code) {
    return call(
        "update_coa_category",
        json({{"id", id}, {"parentId", parent}, {"name", "n" + code}, {"code", code}, {"categoryType", "Asset"}})
            .dump());
  }
  std::int64_t level(std::int64_t id) {
    return one<std::int64_t>("SELECT level FROM coa_categories WHERE id = ?", db::params(id));
  }
};

TEST_F(CoaTest, LevelsFollowTheParent) {
  const std::int64_t top = create(nullptr, "2");
  const std::int64_t mid = create(top, "10");
  const std::int64_t leaf = create(mid, "1");
  const std::int64_t deep = create(leaf, "1000");
  EXPECT_EQ(level(top), 0);
  EXPECT_EQ(level(mid), 1);
  EXPECT_EQ(level(leaf), 2);

  // Up to the top: the whole branch below follows.
  ASSERT_TRUE(move(leaf, nullptr, "1"));
  EXPECT_EQ(level(leaf), 0);
  EXPECT_EQ(level(deep), 1);
  // Under top and no longer under mid, so the leaf ends on level 1 where it began on 2, and deep
  // on 2 where it began on 3.
  ASSERT_TRUE(move(leaf, top, "1"));
  EXPECT_EQ(level(deep), 2);

  const std::string flat = ok("get_coa_categories", "{}");
  // The tree command answers the same flat list, byte for byte, and ignores a key it does not
  // know.
  EXPECT_EQ(ok("get_coa_category_tree", R"({"ignored":1})"), flat);
  const json listed = json::parse(flat);
  ASSERT_EQ(listed.size(), 4u);
  // Level outranks code: "2" is on level 0 and so comes before "1" on level 1.
  EXPECT_EQ(listed[0]["code"], "2");
  EXPECT_EQ(listed[1]["code"], "1");  // level 1, "1" before "10"
  EXPECT_EQ(listed[2]["code"], "10");

  const std::string before = money_rows();
  // Under itself or under its own child, the leaf would form a loop with no way up to a top
  // category.
  for (std::int64_t parent : {leaf, deep}) {
    EXPECT_EQ(move(leaf, parent, "1").error(), "Cannot move a category under itself or its descendants");
  }
  EXPECT_TRUE(move(leaf, 999, "1").error().starts_with("Failed to update COA category: "));
  EXPECT_TRUE(move(leaf, nullptr, "2").error().starts_with("Failed to update COA category: "));  // code taken
  EXPECT_EQ(move(999, nullptr, "x").error(), "COA category not found");
  auto orphan = call("create_coa_category", R"({"parentId":999,"name":"o","code":"o","categoryType":"Asset"})");
  EXPECT_TRUE(orphan.error().starts_with("Failed to insert COA category: "));
  EXPECT_TRUE(call("create_coa_category", R"({"name":"o","code":"2","categoryType":"Asset"})")
                  .error()
                  .starts_with("Failed to insert COA category: "));

  // A descendant that cannot be renumbered undoes the move itself.
  run("CREATE TRIGGER refuse_deep BEFORE UPDATE ON coa_categories FOR EACH ROW "
      "IF NEW.code = '1000' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; END IF");
  // The trigger lets the leaf itself change and refuses only deep, so the failure comes from
  // renumbering below the moved category.
  EXPECT_EQ(move(leaf, nullptr, "1").error(), "Failed to update COA category: " + std::string(kRefused));
  EXPECT_EQ(money_rows(), before);
}

TEST_F(CoaTest, MovesEndOnCyclicData) {
  const std::int64_t a = create(nullptr, "a");
  const std::int64_t b = create(a, "b");
  run("UPDATE coa_categories SET parent_id = ? WHERE id = ?", db::params(b, a));  // a ⇄ b, stored by hand
  const std::int64_t c = create(nullptr, "c");
  // b is now both parent and child of a, so the check has to end although neither has a top
  // category above it.
  EXPECT_EQ(move(a, b, "a").error(), "Cannot move a category under itself or its descendants");
  ASSERT_TRUE(move(c, a, "c"));  // under a category of the cycle
  // The SQL above changed only the parent of a and left its level at 0, hence 0 + 1.
  EXPECT_EQ(level(c), 1);
  ASSERT_TRUE(move(a, nullptr, "a"));  // the walk below a meets a again through b and stops
  EXPECT_EQ(level(a), 0);
  // b and c both sit directly under a, which is now on level 0.
  EXPECT_EQ(level(b), 1);
  EXPECT_EQ(level(c), 1);
}

TEST_F(CoaTest, DeleteOnlyLeavesWithoutAccounts) {
  const std::int64_t top = create(nullptr, "1");
  const std::int64_t leaf = create(top, "11");
  run("INSERT INTO accounts (name, coa_category_id) VALUES ('A', ?)", db::params(top));
  run("INSERT INTO accounts (name, coa_category_id) VALUES ('B', ?)", db::params(leaf));
  // The top category has a child and an account; the message shows that children are checked
  // first.
  EXPECT_EQ(call("delete_coa_category", json({{"id", top}}).dump()).error(),
            "Cannot delete category with child categories");
  EXPECT_EQ(call("delete_coa_category", json({{"id", leaf}}).dump()).error(),
            "Cannot delete category with assigned accounts");
  run("DELETE FROM accounts WHERE name = 'B'");
  EXPECT_EQ(ok("delete_coa_category", json({{"id", leaf}}).dump()), R"("COA category deleted successfully")");
  // As with accounts, deleting an unknown id answers success.
  EXPECT_EQ(ok("delete_coa_category", R"({"id":999})"), R"("COA category deleted successfully")");
}

}  // namespace
}  // namespace korvel::accounts
