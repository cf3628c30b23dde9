#include "commands/bindings.h"
#include "trade/batch_stock.h"
#include "trade/purchases.h"

namespace korvel::commands {
namespace {

using namespace korvel::trade;

constexpr Binding kPurchaseBindings[] = {
    bind<&create_purchase>("create_purchase", "supplierId", "date", "notes", "currencyId", "additionalCosts", "items"),
    bind<&update_purchase>("update_purchase", "id", "supplierId", "date", "notes", "currencyId", "additionalCosts",
                           "items"),
    bind<&delete_purchase>("delete_purchase", "id"),
    bind<&get_purchase>("get_purchase", "id"),

    bind<&get_product_batches>("get_product_batches", "productId"),
};

}  // namespace

// Purchases, their lines, additional costs and payments, and batch stock.
std::span<const Binding> purchase_bindings() { return kPurchaseBindings; }

}  // namespace korvel::commands
