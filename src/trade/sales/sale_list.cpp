/*
 * Describes the sales list as one constant and hands it, with the caller's page, search and sort,
 * to the shared paging code, which runs the query and maps each row to a sale.
 */
#include "trade/sales/sale_list.h"

#include <array>
#include <string_view>

#include "db/record_row.h"
#include "store/paged_list.h"

namespace korvel::trade {
namespace {

// A column name cannot be bound as a parameter, so the sortable columns are listed by name.
constexpr std::array<std::string_view, 4> kSortColumns = {"date", "created_at", "paid_amount", "total_amount"};

// The slot count has to match the question marks in the filter: date, notes, customer name and
// phone make 4. The columns, the filter and the default order all use the alias s, so renaming it
// means changing each of them.
constexpr store::PagedList kSales = {
    .table = "sales",
    .alias = "s",
    .columns =
        "s.id, s.customer_id, s.date, s.notes, s.currency_id, s.exchange_rate, s.total_amount, "
        "s.base_amount, s.paid_amount, s.additional_cost, s.order_discount_type, s.order_discount_value, "
        "s.order_discount_amount, s.discount_code_id, s.created_at, s.updated_at",
    .filter =
        "WHERE (CAST(s.date AS CHAR) LIKE ? OR s.notes LIKE ? OR s.customer_id IN "
        "(SELECT id FROM customers WHERE full_name LIKE ? OR phone LIKE ?))",
    .filter_slots = 4,
    .sort_columns = kSortColumns,
    .alias_on_sort = true,
    .default_order = "ORDER BY s.date DESC, s.created_at DESC",
    .noun = "sales",
    .absent_direction = store::SortDirection::Descending,
};

}  // namespace

Result<records::PaginatedResponse<records::Sale>> get_sales(db::DbState& state, std::int64_t page,
                                                            std::int64_t per_page,
                                                            const std::optional<std::string>& search,
                                                            const std::optional<std::string>& sort_by,
                                                            const std::optional<std::string>& sort_order) {
  return store::locked_page(state, kSales, {page, per_page, search, sort_by, sort_order},
                            db::as_record<records::Sale>());
}

}  // namespace korvel::trade
