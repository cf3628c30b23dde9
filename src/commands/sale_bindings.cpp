/*
 * Connects the interface's command names for sales, sale lines, payments, discount codes and the
 * stock report to the trade functions behind them. A row holds the function, the command name and
 * the keys of its arguments. The body of a sale is the exception: its keys are listed once in
 * RequestFields, so create_sale names none and update_sale only its id. Discount codes work
 * differently, with the whole body sitting under the single key "payload".
 */
#include <tuple>

#include "commands/bindings.h"
#include "trade/catalogue/discount_codes.h"
#include "trade/catalogue/stock_report.h"
#include "trade/sales/sale_create.h"
#include "trade/sales/sale_items.h"
#include "trade/sales/sale_list.h"
#include "trade/sales/sale_payment_create.h"
#include "trade/sales/sale_payments.h"
#include "trade/sales/sale_reads.h"
#include "trade/sales/sale_request.h"
#include "trade/sales/sales.h"

namespace korvel::commands {

// The keys of create_sale and update_sale, after update_sale's "id".
template <>
struct RequestFields<trade::SaleRequest> {
  using R = trade::SaleRequest;
  // Each key is the text looked up in the call's arguments and the pointer beside it is where the
  // value lands, so "paidAmount" fills paid_amount. Renaming a member leaves the interface
  // untouched, while changing a key breaks its callers.
  static constexpr std::tuple fields{
      records::field("customerId", &R::customer_id),
      records::field("date", &R::date),
      records::field("notes", &R::notes),
      records::field("currencyId", &R::currency_id),
      records::field("exchangeRate", &R::exchange_rate),
      records::field("paidAmount", &R::paid_amount),
      records::field("additionalCosts", &R::additional_costs),
      records::field("items", &R::items),
      records::field("serviceItems", &R::service_items),
      records::field("orderDiscountType", &R::order_discount_type),
      records::field("orderDiscountValue", &R::order_discount_value),
  };
};

namespace {

using namespace korvel::trade;

// Sales, their lines and payments, discount codes and the stock report.
constexpr Binding kSaleBindings[] = {
    bind<&create_sale>("create_sale"),
    bind<&update_sale>("update_sale", "id"),
    bind<&get_sales>("get_sales", "page", "perPage", "search", "sortBy", "sortOrder"),
    bind<&get_sale>("get_sale", "id"),
    bind<&delete_sale>("delete_sale", "id"),
    bind<&get_sale_items>("get_sale_items", "saleId"),
    bind<&get_sale_additional_costs>("get_sale_additional_costs", "saleId"),

    bind<&create_sale_item>("create_sale_item", "saleId", "productId", "unitId", "perPrice", "amount", "purchaseItemId",
                            "saleType", "discountType", "discountValue"),
    bind<&update_sale_item>("update_sale_item", "id", "productId", "unitId", "perPrice", "amount", "purchaseItemId",
                            "saleType", "discountType", "discountValue"),
    bind<&delete_sale_item>("delete_sale_item", "id"),

    bind<&get_sale_payments>("get_sale_payments", "saleId"),
    bind<&create_sale_payment>("create_sale_payment", "saleId", "accountId", "currencyId", "exchangeRate", "amount",
                               "date"),
    bind<&delete_sale_payment>("delete_sale_payment", "id"),

    bind<&get_discount_codes>("get_discount_codes", "search"),
    bind<&create_discount_code>("create_discount_code", "payload"),
    bind<&update_discount_code>("update_discount_code", "id", "payload"),
    bind<&delete_discount_code>("delete_discount_code", "id"),
    bind<&validate_discount_code>("validate_discount_code", "code", "subtotal"),

    bind<&get_stock_by_batches>("get_stock_by_batches"),
};

}  // namespace

// Hands out a view and not a copy. The array has static storage duration, so the span may be kept
// for the whole run, and its length comes from the array's type, so an added row is counted
// without a change here.
std::span<const Binding> sale_bindings() { return kSaleBindings; }

}  // namespace korvel::commands
