#include "trade/sales/sales.h"

#include "store/locked_database.h"
#include "trade/sales/sale_lines.h"
#include "trade/sales/sale_request.h"
#include "trade/sales/sale_rows.h"
#include "trade/sales/sale_stock.h"

namespace korvel::trade {

Result<records::Sale> update_sale(db::DbState& state, std::int64_t id, std::int64_t customer_id,
                                  const std::string& date, const std::optional<std::string>& notes,
                                  std::optional<std::int64_t> currency_id, double exchange_rate, double paid_amount,
                                  const std::vector<records::AdditionalCostRow>& additional_costs,
                                  const std::vector<records::SaleItemRow>& items,
                                  const std::vector<records::SaleServiceItemRow>& service_items,
                                  const std::optional<std::string>& order_discount_type, double order_discount_value) {
  return startup::with_open_database(state, [&](db::Database& db) -> Result<records::Sale> {
    const SaleRequest request{
        customer_id,      date,  notes,         currency_id,         exchange_rate,       paid_amount,
        additional_costs, items, service_items, order_discount_type, order_discount_value};
    KORVEL_CHECK(check_sale_request(request));
    const SaleTotals totals = compute_sale_totals(request);

    return db.in_transaction("Failed to update sale: ", [&](db::Transaction& scope) -> Result<records::Sale> {
      KORVEL_CHECK(lock_batches(db, items));
      // The lines being replaced still count as sold; what they hold is theirs to keep.
      KORVEL_TRY(const BatchQuantities held, sale_base_by_batch(db, id));
      KORVEL_CHECK(check_batch_demand(db, items, held));

      KORVEL_CHECK_PREFIX(
          db.execute("UPDATE sales SET customer_id = ?, date = ?, notes = ?, currency_id = ?, exchange_rate = ?, "
                     "total_amount = ?, base_amount = ?, additional_cost = ?, order_discount_type = ?, "
                     "order_discount_value = ?, order_discount_amount = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?",
                     db::params(customer_id, date, notes, currency_id, exchange_rate, totals.total_amount,
                                totals.base_amount, totals.additional_cost, order_discount_type, order_discount_value,
                                totals.order_discount_amount, id)),
          "Failed to update sale: ");
      KORVEL_CHECK(delete_sale_lines(db, id));
      KORVEL_CHECK(insert_sale_lines(db, id, request, totals));

      KORVEL_TRY_PREFIX(auto sale, find_sale(db, id), "Failed to fetch sale: ");
      if (!sale) return fail("Failed to retrieve updated sale");
      KORVEL_CHECK_PREFIX(scope.commit(), "Failed to update sale: ");
      return std::move(*sale);
    });
  });
}

Result<std::string> delete_sale(db::DbState& state, std::int64_t id) {
  return startup::with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    KORVEL_CHECK_PREFIX(db.execute("DELETE FROM sales WHERE id = ?", db::params(id)), "Failed to delete sale: ");
    return std::string("Sale deleted successfully");
  });
}

}  // namespace korvel::trade
