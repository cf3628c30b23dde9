/*
 * Pairs each column list with a mapping that reads the result by position. A query is built by
 * adding a WHERE or ORDER BY tail to a select text and passing the matching map function along
 * with it. A column added, removed or moved in one half has to change at the same place in the
 * other.
 */
#pragma once

// The select lists of the purchase tables and the row mappings that read them,
// shared by every purchase command.

#include <string_view>

#include "db/row_mapping.h"
#include "records/purchase.h"

namespace korvel::trade {

// A bare column list: the caller writes SELECT and must alias purchases as p. Leaving SELECT out
// lets kPurchaseCostSum be added after a comma.
inline constexpr std::string_view kPurchaseColumns =
    "p.id, p.supplier_id, p.date, p.notes, p.currency_id, p.total_amount, p.batch_number, p.created_at, p.updated_at";

// The header columns; additional_cost is left for the caller to fill.
inline auto map_purchase() {
  using records::Purchase;
  // Nine members for the nine columns of kPurchaseColumns, in the same order.
  return db::columns<Purchase>(&Purchase::id, &Purchase::supplier_id, &Purchase::date, &Purchase::notes,
                               &Purchase::currency_id, &Purchase::total_amount, &Purchase::batch_number,
                               db::stamp(&Purchase::created_at), db::stamp(&Purchase::updated_at));
}

// The header columns followed by the sum of the purchase's additional costs.
inline auto map_purchase_with_costs() {
  using records::Purchase;
  // additional_cost comes tenth, so the cost sum has to directly follow kPurchaseColumns. COALESCE
  // in that sum makes a purchase without extra costs read as 0 rather than NULL.
  return db::columns<Purchase>(&Purchase::id, &Purchase::supplier_id, &Purchase::date, &Purchase::notes,
                               &Purchase::currency_id, &Purchase::total_amount, &Purchase::batch_number,
                               db::stamp(&Purchase::created_at), db::stamp(&Purchase::updated_at),
                               &Purchase::additional_cost);
}

// The correlated sum that map_purchase_with_costs() reads after the header columns.
inline constexpr std::string_view kPurchaseCostSum =
    "(SELECT COALESCE(SUM(c.amount), 0) FROM purchase_additional_costs c WHERE c.purchase_id = p.id)";

// Ends without a space, so a tail must begin with one, as in " WHERE id = ?". The same holds for
// the cost and payment selects below.
inline constexpr std::string_view kPurchaseItemSelect =
    "SELECT id, purchase_id, product_id, unit_id, per_price, amount, total, per_unit, cost_price, wholesale_price, "
    "retail_price, expiry_date, created_at FROM purchase_items";

// wholesale_price comes before retail_price here, the reverse of the stock report's batch query,
// so columns cannot be copied between the two unchecked.
inline auto map_purchase_item() {
  using records::PurchaseItem;
  return db::columns<PurchaseItem>(&PurchaseItem::id, &PurchaseItem::purchase_id, &PurchaseItem::product_id,
                                   &PurchaseItem::unit_id, &PurchaseItem::per_price, &PurchaseItem::amount,
                                   &PurchaseItem::total, &PurchaseItem::per_unit, &PurchaseItem::cost_price,
                                   &PurchaseItem::wholesale_price, &PurchaseItem::retail_price,
                                   &PurchaseItem::expiry_date, db::stamp(&PurchaseItem::created_at));
}

// These amounts are the ones kPurchaseCostSum adds up per purchase.
inline constexpr std::string_view kPurchaseCostSelect =
    "SELECT id, purchase_id, name, amount, created_at FROM purchase_additional_costs";

inline auto map_purchase_cost() {
  using records::PurchaseAdditionalCost;
  return db::columns<PurchaseAdditionalCost>(&PurchaseAdditionalCost::id, &PurchaseAdditionalCost::purchase_id,
                                             &PurchaseAdditionalCost::name, &PurchaseAdditionalCost::amount,
                                             db::stamp(&PurchaseAdditionalCost::created_at));
}

// The currency is stored by name, not by id; the withdrawal code looks up the id when it needs
// one.
inline constexpr std::string_view kPurchasePaymentSelect =
    "SELECT id, purchase_id, account_id, amount, currency, rate, total, date, notes, created_at FROM purchase_payments";

// amount, rate and total must each land in their own member: reverse_withdrawal() matches the
// account transaction on these exact values.
inline auto map_purchase_payment() {
  using records::PurchasePayment;
  return db::columns<PurchasePayment>(&PurchasePayment::id, &PurchasePayment::purchase_id, &PurchasePayment::account_id,
                                      &PurchasePayment::amount, &PurchasePayment::currency, &PurchasePayment::rate,
                                      &PurchasePayment::total, &PurchasePayment::date, &PurchasePayment::notes,
                                      db::stamp(&PurchasePayment::created_at));
}

}  // namespace korvel::trade
