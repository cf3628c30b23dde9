#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/database.h"
#include "records/paginated_response.h"
#include "records/product.h"
#include "util/result.h"

namespace korvel::trade {

// What a product create or update writes; an absent optional is stored NULL.
struct ProductFields {
  std::string name = {};
  std::optional<std::string> description = {};
  std::optional<double> price = {};
  std::optional<std::int64_t> currency_id = {};
  std::optional<std::int64_t> supplier_id = {};
  std::optional<double> stock_quantity = {};
  std::optional<std::string> unit = {};
  std::optional<std::string> image_path = {};
  std::optional<std::string> bar_code = {};
};

Result<records::PaginatedResponse<records::Product>> get_products(db::DbState& state, std::int64_t page,
                                                                  std::int64_t per_page,
                                                                  const std::optional<std::string>& search,
                                                                  const std::optional<std::string>& sort_by,
                                                                  const std::optional<std::string>& sort_order);
Result<records::Product> create_product(db::DbState& state, const ProductFields& fields);
Result<records::Product> update_product(db::DbState& state, std::int64_t id, const ProductFields& fields);

// Refused while purchase or sale lines name the product: "Cannot delete product: it is
// used in 2 purchase(s) and used in 5 sale(s)", each part only when its count is above 0.
Result<std::string> delete_product(db::DbState& state, std::int64_t id);

}  // namespace korvel::trade
