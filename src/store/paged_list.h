#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "db/database.h"
#include "records/paginated_response.h"
#include "store/locked_database.h"
#include "util/result.h"

namespace korvel::store {

enum class SortDirection { Ascending, Descending };

// What sets one paged list apart from another; every text here is a constant of the
// list, so nothing a caller sends reaches the statement text.
struct PagedList {
  std::string_view table = {};    // "purchases"
  std::string_view alias = {};    // "p", or empty for none
  std::string_view columns = {};  // the select list, in the order the row mapping reads it
  // The search clause, "WHERE (name LIKE ? OR ...)", or empty for a list without search;
  // each of its `filter_slots` placeholders takes the search pattern.
  std::string_view filter = {};
  int filter_slots = 0;
  std::span<const std::string_view> sort_columns = {};        // the names a caller may sort by
  bool alias_on_sort = false;                                 // "ORDER BY p.date" rather than "ORDER BY date"
  std::string_view default_order = {};                        // "ORDER BY created_at DESC"
  std::string_view noun = {};                                 // "customers": "Failed to fetch customers: ..."
  SortDirection absent_direction = SortDirection::Ascending;  // for a sortBy without sortOrder
};

// The five arguments of a paged list command, as the caller sent them.
struct PageRequest {
  std::int64_t page = 1;
  std::int64_t per_page = 10;
  std::optional<std::string_view> search = {};
  std::optional<std::string_view> sort_by = {};
  std::optional<std::string_view> sort_order = {};
};

// The two statements of one page and their parameters.
struct PageStatements {
  std::string count_sql;
  db::Params count_params;
  std::string rows_sql;
  db::Params rows_params;
};

// Builds the count and page statements: the search clause only for a search that is not
// blank (the pattern keeps the text as sent, % and _ included), the order from the list's
// own names only, and the row id as the last key so that rows of equal keys keep one
// place across pages. A page or perPage below 1, or an offset beyond 64 bits, is refused.
Result<PageStatements> plan_page(const PagedList& list, const PageRequest& request);

// Whether a sortOrder asks for descending: its upper-case form is exactly "DESC".
bool asks_descending(std::string_view sort_order);

// One page of `list`: the count, then the rows read by `map`, answered as a page.
// The caller holds the database; nothing here opens a transaction.
template <class Mapping>
auto fetch_page(db::Database& db, const PagedList& list, const PageRequest& request, Mapping&& map)
    -> Result<records::PaginatedResponse<typename std::invoke_result_t<Mapping&, const db::Row&>::value_type>> {
  KORVEL_TRY(PageStatements plan, plan_page(list, request));
  const std::string noun(list.noun);
  KORVEL_TRY_PREFIX(auto counts, db.query(plan.count_sql, std::move(plan.count_params), db::single<std::int64_t>()),
                    "Failed to count " + noun + ": ");
  const std::int64_t total = counts.empty() ? 0 : counts.front();
  KORVEL_TRY_PREFIX(auto items, db.query(plan.rows_sql, std::move(plan.rows_params), map),
                    "Failed to fetch " + noun + ": ");
  return records::make_page(std::move(items), total, request.page, request.per_page);
}

// The whole command: the shared state held for the count and the page together.
template <class Mapping>
auto locked_page(db::DbState& state, const PagedList& list, const PageRequest& request, Mapping&& map) {
  return store::with_open_database(state, [&](db::Database& db) { return fetch_page(db, list, request, map); });
}

}  // namespace korvel::store
