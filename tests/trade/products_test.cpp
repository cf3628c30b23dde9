/*
 * Runs the product functions against a database and checks both what they answer and what is left
 * in the table. Deletion is tried with purchase lines, sale lines, both and neither, because the
 * message is put together from the parts that apply. Products are written from designated
 * initialisers, so a field left out is absent and must be stored as null, on update as well as on
 * create. The last test sends a large picture through create and list, first on the table as made
 * and then on one that had to be widened.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "startup/table_init.h"
#include "trade/catalogue/products.h"
#include "trade/catalogue_fixture.h"

namespace korvel::trade {
namespace {

class ProductsTest : public test::CatalogueTest {};

TEST_F(ProductsTest, DeleteCountsLinesAndNamesEach) {
  struct Case {
    int purchase_lines, sale_lines;
    std::string error;  // empty: deleted
  } cases[] = {
      {2, 5, "Cannot delete product: it is used in 2 purchase(s) and used in 5 sale(s)"},
      {0, 1, "Cannot delete product: it is used in 1 sale(s)"},
      {3, 0, "Cannot delete product: it is used in 3 purchase(s)"},
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // A new product for each case, so lines added for earlier cases do not enter its counts.
    const std::int64_t product = add_product();
    if (c.purchase_lines) add_purchase_lines(product, c.purchase_lines);
    if (c.sale_lines) add_sale_lines(product, c.sale_lines);
    auto answer = delete_product(state_, product);
    const std::int64_t left = count("SELECT COUNT(*) FROM products WHERE id = ?", db::params(product));
    if (c.error.empty()) {
      EXPECT_EQ(answer.value(), "Product deleted successfully");
      EXPECT_EQ(left, 0);
    } else {
      // A count of zero drops its part and the "and" with it: 0 and 1 give "used in 1 sale(s)"
      // alone. The product itself must still be there.
      EXPECT_EQ(answer.error(), c.error);
      EXPECT_EQ(left, 1);
    }
  }
  // An unknown id has no lines to count and answers the same success.
  EXPECT_EQ(delete_product(state_, 987654).value(), "Product deleted successfully");
}

TEST_F(ProductsTest, CreateAndUpdateWriteEveryColumn) {
  auto bare = create_product(state_, {.name = "چای"});
  ASSERT_TRUE(bare.has_value()) << bare.error();
  EXPECT_EQ(bare->description, std::nullopt);
  EXPECT_EQ(bare->price, std::nullopt);
  EXPECT_EQ(bare->currency_id, std::nullopt);
  EXPECT_EQ(bare->supplier_id, std::nullopt);
  EXPECT_EQ(bare->stock_quantity, std::nullopt);
  EXPECT_EQ(bare->unit, std::nullopt);
  EXPECT_EQ(bare->image_path, std::nullopt);
  EXPECT_EQ(bare->bar_code, std::nullopt);

  // A name may repeat. The price of 0.0 has to come back as zero, distinct from the null of a
  // price that was not given.
  auto twin = create_product(state_, {.name = "چای", .price = 0.0, .bar_code = "590"});
  ASSERT_TRUE(twin.has_value()) << twin.error();
  EXPECT_GT(twin->id, bare->id);
  EXPECT_EQ(twin->price, 0.0);
  EXPECT_EQ(twin->bar_code, "590");

  // An update replaces the whole row: bar_code "590" and price 0.0 are not repeated here, so both
  // become null. A caller changing one field must send the others again.
  auto cleared = update_product(state_, twin->id, {.name = "چای سبز", .stock_quantity = 3.5});
  ASSERT_TRUE(cleared.has_value()) << cleared.error();
  EXPECT_EQ(cleared->name, "چای سبز");
  EXPECT_EQ(cleared->bar_code, std::nullopt);
  EXPECT_EQ(cleared->price, std::nullopt);
  EXPECT_EQ(cleared->stock_quantity, 3.5);
  EXPECT_EQ(update_product(state_, 987654, {.name = "x"}).error(), "Failed to retrieve updated product");

  // No supplier has this id, so the insert itself is refused and the server's reason follows the
  // fixed prefix.
  auto refused = create_product(state_, {.name = "y", .supplier_id = 987654});
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().starts_with("Failed to insert product: ")) << refused.error();
}

TEST_F(ProductsTest, APictureOfAlmostFiveMebibytesRoundTrips) {
  // 4900 * 1024 is 5,017,600 characters plus the short prefix, just under the 5,242,880 of five
  // mebibytes.
  const std::string picture = "data:image/png;base64," + std::string(4900 * 1024, 'A');
  for (int round = 0; round < 2; ++round) {
    if (round == 1) {
      // A table made before the column was widened is widened by its initialisation.
      run("DELETE FROM products");
      // TEXT holds at most 65,535 bytes. The rows were deleted first because the picture stored in
      // round 0 would not fit the narrowed column.
      run("ALTER TABLE products MODIFY COLUMN image_path TEXT");
      ASSERT_EQ(startup::init_products_table(state_).value(), "OK");
    }
    auto made = create_product(state_, {.name = "با عکس", .image_path = picture});
    ASSERT_TRUE(made.has_value()) << made.error();
    EXPECT_EQ(made->image_path, picture);
    // The list reads the row by a path of its own, so the picture must come through whole there
    // too.
    auto listed = get_products(state_, 1, 1, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(listed.has_value()) << listed.error();
    EXPECT_EQ(listed->items.at(0).image_path, picture);
  }
}

}  // namespace
}  // namespace korvel::trade
