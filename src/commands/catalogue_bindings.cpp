/*
 * Binds the commands for units, products, customers, suppliers and services to their handlers.
 * Most lines name the handler directly, but creating and updating a product pass through two
 * adapters here, which take the separately sent values and gather them into the one braced
 * argument that the catalogue functions expect. Key lists used by several lines are macros that
 * exist only around the table. None of the lines is opened with before_login(), so all of these
 * commands need a login.
 */
#include <cstdint>
#include <optional>
#include <string>

#include "commands/bindings.h"
#include "trade/catalogue/parties.h"
#include "trade/catalogue/products.h"
#include "trade/catalogue/services.h"
#include "trade/catalogue/units.h"

namespace korvel::commands {
namespace {

using namespace korvel::trade;

using OptText = std::optional<std::string>;

// The interface sends a product's nine values as separate arguments.
Result<records::Product> create_product_from_args(db::DbState& state, std::string name, OptText description,
                                                  std::optional<double> price, std::optional<std::int64_t> currency_id,
                                                  std::optional<std::int64_t> supplier_id,
                                                  std::optional<double> stock_quantity, OptText unit,
                                                  OptText image_path, OptText bar_code) {
  // The values are matched by position, so this order must follow the members of the type being
  // filled. currency_id and supplier_id have the same type, as do the four optional texts, and the
  // compiler would not notice an exchange.
  return create_product(state, {std::move(name), std::move(description), price, currency_id, supplier_id,
                                stock_quantity, std::move(unit), std::move(image_path), std::move(bar_code)});
}

// The id stays apart from the nine values because it selects the product and is read from the
// line's first key. Only id and name must be present: a missing or null price, for example,
// arrives as an empty optional and is passed on as such.
Result<records::Product> update_product_from_args(db::DbState& state, std::int64_t id, std::string name,
                                                  OptText description, std::optional<double> price,
                                                  std::optional<std::int64_t> currency_id,
                                                  std::optional<std::int64_t> supplier_id,
                                                  std::optional<double> stock_quantity, OptText unit,
                                                  OptText image_path, OptText bar_code) {
  return update_product(state, id,
                        {std::move(name), std::move(description), price, currency_id, supplier_id, stock_quantity,
                         std::move(unit), std::move(image_path), std::move(bar_code)});
}

// These are macros because bind takes its keys as separate arguments and checks their count
// against the handler's parameters; the preprocessor splices each list in as if it were typed out.
#define KORVEL_PAGE_KEYS "page", "perPage", "search", "sortBy", "sortOrder"
// Must keep the parameter order of both adapters: the fifth key, "supplierId", fills the fifth
// value after the state, supplier_id. With "id" in front, update_product has ten keys, within the
// limit of kMaxKeys, twelve.
#define KORVEL_PRODUCT_KEYS \
  "name", "description", "price", "currencyId", "supplierId", "stockQuantity", "unit", "imagePath", "barCode"
// Shared by the create and update lines of both customers and suppliers, so a change here alters
// four commands at once.
#define KORVEL_PARTY_KEYS "fullName", "phone", "address", "email", "notes"

// Units and unit groups, products, customers, suppliers and services.
constexpr Binding kCatalogueBindings[] = {
    bind<&get_units>("get_units"),
    bind<&create_unit>("create_unit", "name", "groupId", "ratio", "isBase"),
    bind<&update_unit>("update_unit", "id", "name", "groupId", "ratio", "isBase"),
    bind<&delete_unit>("delete_unit", "id"),
    bind<&get_unit_groups>("get_unit_groups"),
    bind<&create_unit_group>("create_unit_group", "name"),

    bind<&get_products>("get_products", KORVEL_PAGE_KEYS),
    bind<&create_product_from_args>("create_product", KORVEL_PRODUCT_KEYS),
    bind<&update_product_from_args>("update_product", "id", KORVEL_PRODUCT_KEYS),
    bind<&delete_product>("delete_product", "id"),

    bind<&get_customers>("get_customers", KORVEL_PAGE_KEYS),
    bind<&create_customer>("create_customer", KORVEL_PARTY_KEYS),
    bind<&update_customer>("update_customer", "id", KORVEL_PARTY_KEYS),
    bind<&delete_customer>("delete_customer", "id"),

    bind<&get_suppliers>("get_suppliers", KORVEL_PAGE_KEYS),
    bind<&create_supplier>("create_supplier", KORVEL_PARTY_KEYS),
    bind<&update_supplier>("update_supplier", "id", KORVEL_PARTY_KEYS),
    bind<&delete_supplier>("delete_supplier", "id"),

    bind<&get_services>("get_services", KORVEL_PAGE_KEYS),
    bind<&get_service>("get_service", "id"),
    bind<&create_service>("create_service", "name", "price", "currencyId", "description"),
    bind<&update_service>("update_service", "id", "name", "price", "currencyId", "description"),
    bind<&delete_service>("delete_service", "id"),
};

#undef KORVEL_PAGE_KEYS
#undef KORVEL_PRODUCT_KEYS
#undef KORVEL_PARTY_KEYS

}  // namespace

std::span<const Binding> catalogue_bindings() { return kCatalogueBindings; }

}  // namespace korvel::commands
