/*
 * Connects the purchase command names that the interface sends to the trade functions that carry
 * them out. Each table row pairs a function with its command name and its argument keys, and
 * purchase_bindings() hands the table out as a span. Creating or updating a purchase takes a
 * request struct, so those keys come from the RequestFields specialization and not from the row.
 */
#include <tuple>

#include "commands/bindings.h"
#include "trade/catalogue/batch_stock.h"
#include "trade/catalogue/product_stock_lookup.h"
#include "trade/purchases/purchase_items.h"
#include "trade/purchases/purchase_list.h"
#include "trade/purchases/purchase_payments.h"
#include "trade/purchases/purchase_request.h"
#include "trade/purchases/purchases.h"

namespace korvel::commands {

// The keys of create_purchase and update_purchase, after update_purchase's "id".
template <>
struct RequestFields<trade::PurchaseRequest> {
  using R = trade::PurchaseRequest;
  // RequestFields has no general definition, so without this member ReadAsRequest would be false
  // for PurchaseRequest. The specialization must also stay above the table, because it has to be
  // declared before the first use that would instantiate it.
  static constexpr std::tuple fields{
      records::field("supplierId", &R::supplier_id),
      records::field("date", &R::date),
      records::field("notes", &R::notes),
      records::field("currencyId", &R::currency_id),
      records::field("additionalCosts", &R::additional_costs),
      records::field("items", &R::items),
  };
};

namespace {

using namespace korvel::trade;

// Keys are matched to parameters by position, as a function pointer carries no parameter names. A
// reordered parameter list therefore needs the same reordering here.
constexpr Binding kPurchaseBindings[] = {
    bind<&create_purchase>("create_purchase"),
    bind<&update_purchase>("update_purchase", "id"),
    bind<&delete_purchase>("delete_purchase", "id"),
    bind<&get_purchase>("get_purchase", "id"),
    bind<&get_purchases>("get_purchases", "page", "perPage", "search", "sortBy", "sortOrder"),

    bind<&get_purchase_items>("get_purchase_items", "purchaseId"),
    bind<&create_purchase_item>("create_purchase_item", "purchaseId", "productId", "unitId", "perPrice", "amount"),
    bind<&update_purchase_item>("update_purchase_item", "id", "productId", "unitId", "perPrice", "amount"),
    bind<&delete_purchase_item>("delete_purchase_item", "id"),
    bind<&get_purchase_additional_costs>("get_purchase_additional_costs", "purchaseId"),

    bind<&get_purchase_payments>("get_purchase_payments", "page", "perPage", "search", "sortBy", "sortOrder"),
    bind<&get_purchase_payments_by_purchase>("get_purchase_payments_by_purchase", "purchaseId"),
    bind<&create_purchase_payment>("create_purchase_payment", "purchaseId", "accountId", "amount", "currency", "rate",
                                   "date", "notes"),
    bind<&update_purchase_payment>("update_purchase_payment", "id", "amount", "currency", "rate", "date", "notes"),
    bind<&delete_purchase_payment>("delete_purchase_payment", "id"),

    bind<&get_product_batches>("get_product_batches", "productId"),
    bind<&get_product_stock>("get_product_stock", "productId", "unitId"),
};

}  // namespace

// Purchases, their lines, additional costs and payments, and batch stock.
std::span<const Binding> purchase_bindings() { return kPurchaseBindings; }

}  // namespace korvel::commands
