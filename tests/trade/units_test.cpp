/*
 * Checks units of measure and their groups against the fixture's seeded tables. Units are created,
 * moved between groups, listed and deleted through state_, while count, run and snapshot work on
 * the tables directly to prepare rows or to prove that nothing was written. The seed names used
 * here, such as the box and the gram, must exist with the ratios the first test expects.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "trade/catalogue/units.h"
#include "trade/catalogue_fixture.h"

namespace korvel::trade {
namespace {

class UnitsTest : public test::CatalogueTest {};

TEST_F(UnitsTest, RatiosOfSeedUnitsAndOfMissingOnes) {
  EXPECT_EQ(get_unit_ratio(db(), unit_id("جعبه")).value(), 12.0);
  EXPECT_EQ(get_unit_ratio(db(), unit_id("گرم")).value(), 0.001);
  // A unit without a row yields 1.0, the neutral factor, not an error.
  EXPECT_EQ(get_unit_ratio(db(), 987654).value(), 1.0);
}

TEST_F(UnitsTest, CreateUpdateAndList) {
  const std::int64_t count_group = count("SELECT id FROM unit_groups WHERE name = 'تعداد'");
  auto first = create_unit(state_, "بسته", count_group, 6, true);
  ASSERT_TRUE(first.has_value()) << first.error();
  // The same name as the first unit on purpose: unit names may repeat, while group names may not,
  // as the last test shows.
  auto second = create_unit(state_, "بسته", std::nullopt, 10, false);
  ASSERT_TRUE(second.has_value()) << second.error();
  EXPECT_GT(second->id, first->id);
  EXPECT_EQ(second->ratio, 10);
  EXPECT_EQ(second->group_id, std::nullopt);
  EXPECT_EQ(second->group_name, std::nullopt);
  EXPECT_EQ(first->group_name, "تعداد");
  EXPECT_TRUE(first->is_base);
  EXPECT_FALSE(first->created_at.empty());

  // Puts a flag other than 0 or 1 into the row; it must still be read as true.
  run("UPDATE units SET is_base = 2 WHERE id = " + std::to_string(second->id));
  auto units = get_units(state_);
  ASSERT_TRUE(units.has_value()) << units.error();
  // Counts the matches, since the check inside the loop would pass unnoticed if the unit were not
  // listed at all.
  int found = 0;
  for (const auto& u : *units)
    if (u.id == second->id) {
      EXPECT_TRUE(u.is_base);
      ++found;
    }
  EXPECT_EQ(found, 1);

  // Passing nullopt as the group takes the unit out of the group it was created in.
  auto moved = update_unit(state_, first->id, "بسته کوچک", std::nullopt, 4, false);
  ASSERT_TRUE(moved.has_value()) << moved.error();
  EXPECT_EQ(moved->name, "بسته کوچک");
  EXPECT_EQ(moved->group_id, std::nullopt);
  EXPECT_EQ(moved->ratio, 4);
  EXPECT_EQ(update_unit(state_, 987654, "x", std::nullopt, 1, false).error(), "Failed to retrieve updated unit");
}

TEST_F(UnitsTest, RatiosOfZeroOrBelowAreRefusedAndWriteNothing) {
  const std::int64_t box = unit_id("جعبه");
  const std::string before = snapshot();
  // Negative zero compares equal to zero, so the "greater than 0" rule must refuse it as well.
  for (double ratio : {0.0, -1.0, -0.0}) {
    EXPECT_EQ(create_unit(state_, "bad", std::nullopt, ratio, false).error(),
              "Failed to insert unit: ratio must be greater than 0");
    // The box exists, so the refusal can come only from the ratio and not from a missing row.
    EXPECT_EQ(update_unit(state_, box, "bad", std::nullopt, ratio, false).error(),
              "Failed to update unit: ratio must be greater than 0");
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(UnitsTest, DeleteAndGroups) {
  const std::int64_t box = unit_id("جعبه");
  // A purchase line that uses the box is what makes the deletion below fail.
  add_purchase_lines(add_product(), 1, box);
  auto refused = delete_unit(state_, box);
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().starts_with("Failed to delete unit: ")) << refused.error();
  EXPECT_EQ(unit_id("جعبه"), box);
  EXPECT_EQ(delete_unit(state_, 987654).value(), "Unit deleted successfully");

  auto made = create_unit_group(state_, "مساحت");
  ASSERT_TRUE(made.has_value()) << made.error();
  EXPECT_EQ(made->name, "مساحت");
  auto again = create_unit_group(state_, "مساحت");
  ASSERT_FALSE(again.has_value());
  EXPECT_TRUE(again.error().starts_with("Failed to insert unit group: ")) << again.error();
  // "Duplicate entry" is the database server's own wording, so the refusal comes from a unique key
  // on the group name.
  EXPECT_NE(again.error().find("Duplicate entry"), std::string::npos);

  auto groups = get_unit_groups(state_);
  ASSERT_TRUE(groups.has_value()) << groups.error();
  EXPECT_EQ(static_cast<std::int64_t>(groups->size()), count("SELECT COUNT(*) FROM unit_groups"));
}

}  // namespace
}  // namespace korvel::trade
