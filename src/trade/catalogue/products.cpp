/*
 * Lists, creates, updates and deletes products. Creates and updates bind their values through
 * field_params and return the row that read_back selects afterwards, so ids and times set by the
 * database reach the caller. Listing and read-back share kColumns and map_product. Deletion is the
 * guarded path: in one transaction it locks the product, counts the purchase and sale lines that
 * name it, and removes it only when both counts are zero.
 */
#include "trade/catalogue/products.h"

#include <array>
#include <string_view>

#include "store/locked_database.h"
#include "store/one_row.h"
#include "store/paged_list.h"

namespace korvel::trade {
namespace {

using records::Product;

// Same order as the members in map_product, which are matched by position; change the two
// together.
constexpr std::string_view kColumns =
    "id, name, description, price, currency_id, supplier_id, stock_quantity, unit, image_path, bar_code, "
    "created_at, updated_at";

constexpr std::array<std::string_view, 4> kSortColumns = {"name", "price", "created_at", "stock_quantity"};

// The search covers name and bar code, hence two filter slots for two placeholders. Newest
// products come first by default.
constexpr store::PagedList kProducts = {
    .table = "products",
    .columns = kColumns,
    .filter = "WHERE (name LIKE ? OR bar_code LIKE ?)",
    .filter_slots = 2,
    .sort_columns = kSortColumns,
    .default_order = "ORDER BY created_at DESC",
    .noun = "products",
};

auto map_product() {
  return db::columns<Product>(&Product::id, &Product::name, &Product::description, &Product::price,
                              &Product::currency_id, &Product::supplier_id, &Product::stock_quantity, &Product::unit,
                              &Product::image_path, &Product::bar_code, db::stamp(&Product::created_at),
                              db::stamp(&Product::updated_at));
}

// The space after the table name is already here, so tails start directly with WHERE.
std::string select_products(std::string_view tail) {
  return "SELECT " + std::string(kColumns) + " FROM products " + std::string(tail);
}

// The word in made tells the caller which write went before: "updated" gives "Failed to retrieve
// updated product".
Result<Product> read_back(db::Database& db, std::string_view tail, db::Params params, std::string_view made) {
  return store::read_one(db, select_products(tail), std::move(params), map_product(),
                         "Failed to fetch product: ", "Failed to retrieve " + std::string(made) + " product");
}

// Shared by INSERT and UPDATE, so both statements must name these nine columns in this order. A
// new field needs a place here and in both statements.
db::Params field_params(const ProductFields& f) {
  return db::params(f.name, f.description, f.price, f.currency_id, f.supplier_id, f.stock_quantity, f.unit,
                    f.image_path, f.bar_code);
}

// Counts rows of a line table that name the product. The table name is joined into the SQL and
// must be a constant from the code, as it is in delete_product.
Result<std::int64_t> count_lines(db::Database& db, std::string_view table, std::int64_t product_id,
                                 std::string_view failure) {
  KORVEL_TRY_PREFIX(auto counts,
                    db.query("SELECT COUNT(*) FROM " + std::string(table) + " WHERE product_id = ?",
                             db::params(product_id), db::single<std::int64_t>()),
                    std::string(failure));
  // COUNT(*) yields one row even when nothing matches; the empty case merely keeps front() from
  // being called on an empty vector.
  return counts.empty() ? 0 : counts.front();
}

}  // namespace

Result<records::PaginatedResponse<Product>> get_products(db::DbState& state, std::int64_t page, std::int64_t per_page,
                                                         const std::optional<std::string>& search,
                                                         const std::optional<std::string>& sort_by,
                                                         const std::optional<std::string>& sort_order) {
  return store::locked_page(state, kProducts, {page, per_page, search, sort_by, sort_order}, map_product());
}

Result<Product> create_product(db::DbState& state, const ProductFields& fields) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<Product> {
    return store::insert_then_read(
        db,
        "INSERT INTO products (name, description, price, currency_id, supplier_id, stock_quantity, unit, "
        "image_path, bar_code) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        field_params(fields), "Failed to insert product: ", "Failed to insert product: ", [&](std::int64_t id) {
          return read_back(db, "WHERE id = ?", db::params(id), "created");
        });
  });
}

// Overwrites all nine fields, so the caller must send the complete product: leaving out price, for
// instance, clears the stored one.
Result<Product> update_product(db::DbState& state, std::int64_t id, const ProductFields& fields) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<Product> {
    db::Params params = field_params(fields);
    // Appended last because the WHERE placeholder follows the nine from field_params.
    params.push_back(db::to_value(id));
    return store::write_then_read(
        db,
        "UPDATE products SET name = ?, description = ?, price = ?, currency_id = ?, supplier_id = ?, "
        "stock_quantity = ?, unit = ?, image_path = ?, bar_code = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?",
        params, "Failed to update product: ", [&] { return read_back(db, "WHERE id = ?", db::params(id), "updated"); });
  });
}

Result<std::string> delete_product(db::DbState& state, std::int64_t id) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    return db.in_transaction("Failed to delete product: ", [&](db::Transaction& scope) -> Result<std::string> {
      // The product before the counts: a till adding a line of it holds it in share mode
      // until its line is in, so the counts see that line, or its insert finds no product.
      KORVEL_TRY(const bool found, store::lock_row(db, "products", id, "Failed to delete product: "));
      (void)found;
      KORVEL_TRY(const std::int64_t purchases,
                 count_lines(db, "purchase_items", id, "Failed to check purchase items: "));
      KORVEL_TRY(const std::int64_t sales, count_lines(db, "sale_items", id, "Failed to check sale items: "));
      // One line of either kind is enough to refuse. This return leaves the scope without a
      // commit, and nothing has been changed by then.
      if (purchases > 0 || sales > 0) {
        std::string reasons;
        if (purchases > 0) reasons = "used in " + std::to_string(purchases) + " purchase(s)";
        // " and " is put in only after a purchase part: 0 purchases and 5 sales give just "used in
        // 5 sale(s)". The inner parentheses build a std::string first, as two plain character
        // pointers cannot be added.
        if (sales > 0) reasons += (reasons.empty() ? "" : " and ") + ("used in " + std::to_string(sales) + " sale(s)");
        return fail("Cannot delete product: it is " + reasons);
      }
      // An id without a product also gets here if no line names it. The statement then removes
      // nothing and the success message is still returned.
      KORVEL_TRY_PREFIX(auto deleted, db.execute("DELETE FROM products WHERE id = ?", db::params(id)),
                        "Failed to delete product: ");
      (void)deleted;
      // The delete takes effect with this commit, and it must come before the success text so that
      // a failed commit is reported as a failure.
      KORVEL_CHECK_PREFIX(scope.commit(), "Failed to delete product: ");
      return std::string("Product deleted successfully");
    });
  });
}

}  // namespace korvel::trade
