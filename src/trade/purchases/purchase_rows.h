/*
 * Keeps each select list beside the mapping that reads it. The mappings name record fields but no
 * columns, so values are matched by position: the two orders must be changed together. The lists
 * are macros so that adjacent string literals join into one constant at compile time; the macros
 * are undefined at the end, and including files see only the constants and mapping functions.
 */
#pragma once

// The select lists of the purchase tables and the row mappings that read them,
// shared by every purchase command.

#include <string_view>

#include "db/row_mapping.h"
#include "records/purchase.h"

namespace korvel::trade {

// Every column carries the prefix p., so a statement using this list must give purchases that
// alias.
#define KORVEL_PURCHASE_COLUMNS \
  "p.id, p.supplier_id, p.date, p.notes, p.currency_id, p.total_amount, p.batch_number, p.created_at, p.updated_at"
// Tied to the outer row through p.id. As a subselect it keeps one result row per purchase however
// many costs there are: costs of 5 and 7.5 come back as 12.5, and no costs as 0.
#define KORVEL_PURCHASE_COST_SUM \
  "(SELECT COALESCE(SUM(c.amount), 0) FROM purchase_additional_costs c WHERE c.purchase_id = p.id)"
#define KORVEL_PURCHASE_PAYMENT_COLUMNS \
  "id, purchase_id, account_id, amount, currency, rate, total, date, notes, created_at"

// The header columns of `purchases p`.
inline constexpr std::string_view kPurchaseColumns = KORVEL_PURCHASE_COLUMNS;
// The header columns followed by the correlated sum of the purchase's additional costs.
inline constexpr std::string_view kPurchaseColumnsWithCosts = KORVEL_PURCHASE_COLUMNS ", " KORVEL_PURCHASE_COST_SUM;

// The header columns; additional_cost is left for the caller to fill.
inline auto map_purchase() {
  using records::Purchase;
  // Nine fields for the nine header columns, in the same order.
  return db::columns<Purchase>(&Purchase::id, &Purchase::supplier_id, &Purchase::date, &Purchase::notes,
                               &Purchase::currency_id, &Purchase::total_amount, &Purchase::batch_number,
                               db::stamp(&Purchase::created_at), db::stamp(&Purchase::updated_at));
}

// The columns of kPurchaseColumnsWithCosts.
inline auto map_purchase_with_costs() {
  using records::Purchase;
  // The sum is the tenth column, so additional_cost has to stay last.
  return db::columns<Purchase>(&Purchase::id, &Purchase::supplier_id, &Purchase::date, &Purchase::notes,
                               &Purchase::currency_id, &Purchase::total_amount, &Purchase::batch_number,
                               db::stamp(&Purchase::created_at), db::stamp(&Purchase::updated_at),
                               &Purchase::additional_cost);
}

// Ends at the table name; callers append their own WHERE, starting with a space.
inline constexpr std::string_view kPurchaseItemSelect =
    "SELECT id, purchase_id, product_id, unit_id, per_price, amount, total, per_unit, cost_price, wholesale_price, "
    "retail_price, expiry_date, created_at FROM purchase_items";

inline auto map_purchase_item() {
  using records::PurchaseItem;
  // Swapping two neighbouring fields of the same type would still compile and quietly put each
  // figure in the wrong place.
  return db::columns<PurchaseItem>(&PurchaseItem::id, &PurchaseItem::purchase_id, &PurchaseItem::product_id,
                                   &PurchaseItem::unit_id, &PurchaseItem::per_price, &PurchaseItem::amount,
                                   &PurchaseItem::total, &PurchaseItem::per_unit, &PurchaseItem::cost_price,
                                   &PurchaseItem::wholesale_price, &PurchaseItem::retail_price,
                                   &PurchaseItem::expiry_date, db::stamp(&PurchaseItem::created_at));
}

inline constexpr std::string_view kPurchaseCostSelect =
    "SELECT id, purchase_id, name, amount, created_at FROM purchase_additional_costs";

inline auto map_purchase_cost() {
  using records::PurchaseAdditionalCost;
  return db::columns<PurchaseAdditionalCost>(&PurchaseAdditionalCost::id, &PurchaseAdditionalCost::purchase_id,
                                             &PurchaseAdditionalCost::name, &PurchaseAdditionalCost::amount,
                                             db::stamp(&PurchaseAdditionalCost::created_at));
}

// The bare list is for store::PagedList, which takes the table and the columns apart; the full
// select below is for direct queries. Both come from one macro, so map_purchase_payment fits
// either.
inline constexpr std::string_view kPurchasePaymentColumns = KORVEL_PURCHASE_PAYMENT_COLUMNS;
inline constexpr std::string_view kPurchasePaymentSelect =
    "SELECT " KORVEL_PURCHASE_PAYMENT_COLUMNS " FROM purchase_payments";

inline auto map_purchase_payment() {
  using records::PurchasePayment;
  return db::columns<PurchasePayment>(&PurchasePayment::id, &PurchasePayment::purchase_id, &PurchasePayment::account_id,
                                      &PurchasePayment::amount, &PurchasePayment::currency, &PurchasePayment::rate,
                                      &PurchasePayment::total, &PurchasePayment::date, &PurchasePayment::notes,
                                      db::stamp(&PurchasePayment::created_at));
}

}  // namespace korvel::trade

#undef KORVEL_PURCHASE_COLUMNS
#undef KORVEL_PURCHASE_COST_SUM
#undef KORVEL_PURCHASE_PAYMENT_COLUMNS
