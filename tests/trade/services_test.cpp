/*
 * Runs the service catalogue functions through the fixture's state_ and checks the records and
 * messages they return. The first test takes one service from creation through two updates, then
 * tries ids that name no row. The second ties a service to a sale line and shows that the deletion
 * fails while that line stands.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "trade/catalogue/services.h"
#include "trade/catalogue_fixture.h"

namespace korvel::trade {
namespace {

class ServicesTest : public test::CatalogueTest {};

TEST_F(ServicesTest, CreateReadUpdate) {
  auto made = create_service(state_, "نصب", 0, std::nullopt, std::nullopt);
  ASSERT_TRUE(made.has_value()) << made.error();
  EXPECT_EQ(made->price, 0);
  EXPECT_EQ(made->currency_id, std::nullopt);
  EXPECT_EQ(made->description, std::nullopt);

  // A currency id that surely has a row; the made-up 987654 further down is refused as a currency.
  const std::int64_t currency = count("SELECT MIN(id) FROM currencies");
  auto changed = update_service(state_, made->id, "نصب و راه اندازی", 250.5, currency, std::string("در محل"));
  ASSERT_TRUE(changed.has_value()) << changed.error();
  EXPECT_EQ(changed->currency_id, currency);
  EXPECT_EQ(changed->description, "در محل");
  EXPECT_EQ(get_service(state_, made->id)->name, "نصب و راه اندازی");

  // An update replaces every field it is given: nullopt clears the stored currency and
  // description, it does not mean "leave as is".
  auto cleared = update_service(state_, made->id, "نصب", 1, std::nullopt, std::nullopt);
  ASSERT_TRUE(cleared.has_value()) << cleared.error();
  EXPECT_EQ(cleared->currency_id, std::nullopt);
  EXPECT_EQ(cleared->description, std::nullopt);

  EXPECT_EQ(get_service(state_, 987654).error(), "Service not found");
  const std::string before = snapshot();
  EXPECT_EQ(update_service(state_, 987654, "x", 1, std::nullopt, std::nullopt).error(),
            "Failed to retrieve updated service");
  EXPECT_EQ(snapshot(), before);
  // Only the fixed prefix is compared, so the reason that follows it may change.
  auto refused = create_service(state_, "x", 1, 987654, std::nullopt);
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().starts_with("Failed to insert service: ")) << refused.error();
}

TEST_F(ServicesTest, DeleteIsRefusedWhileASaleLineNamesIt) {
  auto used = create_service(state_, "used", 5, std::nullopt, std::nullopt);
  ASSERT_TRUE(used.has_value()) << used.error();
  add_service_line(used->id);
  auto refused = delete_service(state_, used->id);
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().starts_with("Failed to delete service: ")) << refused.error();
  EXPECT_TRUE(get_service(state_, used->id).has_value());
  // Deleting an id without a row counts as success.
  EXPECT_EQ(delete_service(state_, 987654).value(), "Service deleted successfully");
}

}  // namespace
}  // namespace korvel::trade
