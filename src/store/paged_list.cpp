/*
 * Turns a list's constants and a caller's page request into a count statement and a rows
 * statement. plan_page checks the range first, then builds one FROM and one filter that both
 * statements share, so the total counts the same rows that the pages walk through. Search text,
 * limit and offset travel as bound parameters. A requested sort column reaches the SQL only by
 * matching one of the list's own names.
 */
#include "store/paged_list.h"

#include <algorithm>

#include "util/text.h"

namespace korvel::store {
namespace {

std::string_view direction_word(SortDirection d) { return d == SortDirection::Descending ? "DESC" : "ASC"; }

std::string from_clause(const PagedList& list) {
  std::string from = " FROM ";
  from += list.table;
  if (!list.alias.empty()) {
    from += ' ';
    from += list.alias;
  }
  return from;
}

// Qualified by the alias when there is one, since a joined table may have an id column too.
std::string id_column(const PagedList& list) {
  return list.alias.empty() ? std::string("id") : std::string(list.alias) + ".id";
}

// The default order with the row id as its last key, in the direction of the order's
// last key, unless that key already is the id.
std::string default_order(const PagedList& list) {
  // With alias p, "ORDER BY p.date DESC" has the last key "p.date DESC" and becomes "ORDER BY
  // p.date DESC, p.id DESC".
  std::string order(list.default_order);
  const std::string_view text = list.default_order;
  // The last key is taken to start after the last comma, so it must not hold a comma itself, as a
  // function call with two arguments would.
  const std::size_t comma = text.rfind(',');
  constexpr std::string_view kHead = "ORDER BY ";
  std::string_view last = comma != std::string_view::npos ? text.substr(comma + 1)
                          : text.starts_with(kHead)       ? text.substr(kHead.size())
                                                          : text;
  while (last.starts_with(' ')) last.remove_prefix(1);
  const std::string id = id_column(list);
  // The space after the id keeps a longer column name that merely begins with "id" from passing as
  // the id.
  if (last == id || last.starts_with(id + " ")) return order;
  const SortDirection d = last.ends_with(" DESC") ? SortDirection::Descending : SortDirection::Ascending;
  order += ", " + id + " ";
  order += direction_word(d);
  return order;
}

std::string order_clause(const PagedList& list, const PageRequest& request) {
  if (!request.sort_by) return default_order(list);
  const auto named = std::find(list.sort_columns.begin(), list.sort_columns.end(), *request.sort_by);
  // An unknown column is not refused: the default order applies and sort_order is ignored with it.
  if (named == list.sort_columns.end()) return default_order(list);

  // A sort_order that is present but not "DESC" sorts ascending, even in a list whose
  // absent_direction is Descending.
  const SortDirection d = !request.sort_order                    ? list.absent_direction
                          : asks_descending(*request.sort_order) ? SortDirection::Descending
                                                                 : SortDirection::Ascending;
  std::string column = list.alias_on_sort && !list.alias.empty() ? std::string(list.alias) + "." : std::string();
  column += *named;
  std::string order = "ORDER BY " + column + " ";
  order += direction_word(d);
  if (column != id_column(list)) {
    order += ", " + id_column(list) + " ";
    order += direction_word(d);
  }
  return order;
}

}  // namespace

bool asks_descending(std::string_view sort_order) {
  // Upper-casing maps only a, d, e, s, c, their capitals and the long s (U+017F) onto
  // D, E, S, C; everything else fails the comparison either way.
  constexpr std::string_view kWord = "DESC";
  std::size_t at = 0;
  for (std::size_t i = 0; i < sort_order.size();) {
    // Text left over after four matched letters fails, so "DESCENDING" does not count as
    // descending.
    if (at == kWord.size()) return false;
    char c = sort_order[i];
    if (sort_order.substr(i).starts_with("\xC5\xBF")) {
      c = 'S';
      // The long s is two bytes in UTF-8, so both are passed over for one matched letter.
      i += 2;
    } else {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      ++i;
    }
    if (c != kWord[at]) return false;
    ++at;
  }
  // Empty text or a mere beginning such as "de" arrives here with fewer than four letters matched
  // and is false.
  return at == kWord.size();
}

Result<PageStatements> plan_page(const PagedList& list, const PageRequest& request) {
  const std::string noun(list.noun);
  if (request.page < 1 || request.per_page < 1)
    return fail("Failed to fetch " + noun + ": page and perPage must be at least 1");
  std::int64_t offset = 0;
  // Page 3 with 25 per page gives offset 50. The subtraction cannot overflow because page is at
  // least 1, but the product can, and signed overflow would be undefined behaviour without the
  // checked builtin.
  if (__builtin_mul_overflow(request.page - 1, request.per_page, &offset))
    return fail("Failed to fetch " + noun + ": page " + std::to_string(request.page) + " with perPage " +
                std::to_string(request.per_page) + " is out of range");

  PageStatements plan;
  std::string filter;
  if (!list.filter.empty() && request.search && !trim_blanks(*request.search).empty()) {
    filter = " ";
    filter += list.filter;
    const std::string pattern = "%" + std::string(*request.search) + "%";
    // The pattern is bound once per placeholder, so filter_slots must equal the number of ? in the
    // filter.
    plan.count_params.assign(static_cast<std::size_t>(list.filter_slots), db::to_value(pattern));
  }

  const std::string from = from_clause(list);
  plan.count_sql = "SELECT COUNT(*)" + from + filter;
  plan.rows_sql =
      "SELECT " + std::string(list.columns) + from + filter + " " + order_clause(list, request) + " LIMIT ? OFFSET ?";
  // Parameters bind by position: the search patterns come first, then LIMIT, then OFFSET, as in
  // the statement above.
  plan.rows_params = plan.count_params;
  plan.rows_params.push_back(db::to_value(request.per_page));
  plan.rows_params.push_back(db::to_value(offset));
  return plan;
}

}  // namespace korvel::store
