/*
 * Serves purchases and purchase payments one page at a time. Each list is described once by a
 * constant holding its table, columns, search filter and sorting, and each function passes that
 * constant, the caller's paging arguments and a row mapping to store::locked_page. The columns and
 * the mapping both come from purchase_rows.h and must be chosen as a pair.
 */
#include "trade/purchases/purchase_list.h"

#include <array>
#include <string_view>

#include "store/paged_list.h"
#include "trade/purchases/purchase_rows.h"

namespace korvel::trade {
namespace {

constexpr std::array<std::string_view, 3> kPurchaseSorts = {"date", "total_amount", "created_at"};
constexpr std::array<std::string_view, 6> kPaymentSorts = {"rate", "date", "total", "amount", "currency", "created_at"};

// The filter holds three question marks and filter_slots says so; a new condition has to change
// both. The columns and the filter spell out the alias p, so .alias must stay p as well.
constexpr store::PagedList kPurchases{
    .table = "purchases",
    .alias = "p",
    .columns = kPurchaseColumnsWithCosts,
    .filter =
        "WHERE (CAST(p.date AS CHAR) LIKE ? OR p.notes LIKE ? OR "
        "p.supplier_id IN (SELECT s.id FROM suppliers s WHERE s.full_name LIKE ?))",
    .filter_slots = 3,
    .sort_columns = kPurchaseSorts,
    .alias_on_sort = true,
    .default_order = "ORDER BY p.date DESC, p.created_at DESC",
    .noun = "purchases",
    .absent_direction = store::SortDirection::Descending,
};

// No alias here, because kPurchasePaymentColumns names its columns bare. In the default order
// created_at decides between payments of the same date.
constexpr store::PagedList kPayments{
    .table = "purchase_payments",
    .columns = kPurchasePaymentColumns,
    .filter = "WHERE (currency LIKE ? OR notes LIKE ? OR CAST(amount AS CHAR) LIKE ?)",
    .filter_slots = 3,
    .sort_columns = kPaymentSorts,
    .default_order = "ORDER BY date DESC, created_at DESC",
    .noun = "purchase payments",
};

}  // namespace

Result<records::PaginatedResponse<records::Purchase>> get_purchases(db::DbState& state, std::int64_t page,
                                                                    std::int64_t per_page,
                                                                    const std::optional<std::string>& search,
                                                                    const std::optional<std::string>& sort_by,
                                                                    const std::optional<std::string>& sort_order) {
  return store::locked_page(state, kPurchases, {page, per_page, search, sort_by, sort_order},
                            map_purchase_with_costs());
}

Result<records::PaginatedResponse<records::PurchasePayment>> get_purchase_payments(
    db::DbState& state, std::int64_t page, std::int64_t per_page, const std::optional<std::string>& search,
    const std::optional<std::string>& sort_by, const std::optional<std::string>& sort_order) {
  return store::locked_page(state, kPayments, {page, per_page, search, sort_by, sort_order}, map_purchase_payment());
}

}  // namespace korvel::trade
