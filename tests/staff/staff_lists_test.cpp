// The three paged lists: search, sort, pages, and rows of equal sort keys across pages.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "staff/staff_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;
using Names = std::vector<std::string>;

// Adds the list call and two readers to the shared fixture: column() turns a page into comparable
// text, and every_id() walks a whole list.
class StaffLists : public StaffTest {
 protected:
  // One list call; the search, sortBy and sortOrder are sent only when given.
  json list(const std::string& command, const std::optional<std::string>& search,
            const std::optional<std::string>& sort_by = {}, const std::optional<std::string>& sort_order = {},
            std::int64_t page = 1, std::int64_t per_page = 100) {
    // An absent option leaves its key out altogether instead of sending null. The default of 100
    // rows a page lets the search and sort tests see their whole result at once.
    json args = {{"page", page}, {"perPage", per_page}};
    if (search) args["search"] = *search;
    if (sort_by) args["sortBy"] = *sort_by;
    if (sort_order) args["sortOrder"] = *sort_order;
    return ok(command, args);
  }

  // `key` of each item, in the answered order; numbers are written as text.
  static Names column(const json& page, const std::string& key) {
    // A floating-point 200 is dumped as "200.0", which is why the expected amounts further down
    // are written with ".0".
    Names out;
    for (const json& item : page["items"])
      out.push_back(item[key].is_string() ? item[key].get<std::string>() : item[key].dump());
    return out;
  }

  // Pages through the whole list `per_page` rows at a time and answers every id seen.
  std::vector<std::int64_t> every_id(const std::string& command, std::int64_t per_page) {
    std::vector<std::int64_t> ids;
    // This call is made for total_pages alone. The loop fetches page 1 again, so its rows are
    // counted once.
    const json first = list(command, {}, {}, {}, 1, per_page);
    for (std::int64_t page = 1; page <= first["total_pages"].get<std::int64_t>(); ++page)
      for (const json& item : list(command, {}, {}, {}, page, per_page)["items"]) ids.push_back(item["id"]);
    return ids;
  }
};

TEST_F(StaffLists, EmployeesSearchAndSort) {
  // The three rows give a different order for each kind of sort: newest first is Zahir, Sara, Ali;
  // by name Ali, Sara, Zahir; by rising salary Sara (100), Zahir (200), Ali (300). A wrong sort
  // column therefore cannot pass by chance.
  ok("create_employee", {{"fullName", "Ali Karimi"}, {"phone", "0700531"}, {"address", "a"}, {"baseSalary", 300}});
  ok("create_employee", {{"fullName", "Sara"},
                         {"phone", "0799"},
                         {"address", "a"},
                         {"email", "sara@shop.af"},
                         {"position", "Cashier"},
                         {"baseSalary", 100}});
  ok("create_employee", {{"fullName", "Zahir"}, {"phone", "0788"}, {"address", "Kabul"}, {"baseSalary", 200}});
  // Equal creation times: the newest-first fallback then goes by id, highest first.
  run("UPDATE employees SET created_at = '2024-01-01 10:00:00'");

  // An empty optional means the argument is not sent. `names` is the expected answer in order.
  // Only "desc" in any letter case sorts downwards, so "down" gives the ascending order. Column
  // names must match exactly, and an unknown one falls back to newest first without an error, even
  // when it holds SQL.
  struct Case {
    std::optional<std::string> search, sort_by, sort_order;
    Names names;
  } cases[] = {
      {{}, {}, {}, {"Zahir", "Sara", "Ali Karimi"}},
      {"  \t", {}, {}, {"Zahir", "Sara", "Ali Karimi"}},  // blank: no search
      {"_", {}, {}, {"Zahir", "Sara", "Ali Karimi"}},     // a wildcard, not a character
      {"5_1", {}, {}, {"Ali Karimi"}},                    // "531" in the phone
      {"Kari", {}, {}, {"Ali Karimi"}},                   // name
      {"shop.af", {}, {}, {"Sara"}},                      // e-mail
      {"cash", {}, {}, {"Sara"}},                         // position
      {"Kabul", {}, {}, {}},                              // the address is not searched
      {" Sara", {}, {}, {}},                              // the blank stays in the pattern
      {{}, "base_salary", "desc", {"Ali Karimi", "Zahir", "Sara"}},
      {{}, "base_salary", "Desc", {"Ali Karimi", "Zahir", "Sara"}},
      {{}, "base_salary", {}, {"Sara", "Zahir", "Ali Karimi"}},  // no order: ascending
      {{}, "base_salary", "down", {"Sara", "Zahir", "Ali Karimi"}},
      {{}, "full_name", "asc", {"Ali Karimi", "Sara", "Zahir"}},
      {{}, "Full_name", "asc", {"Zahir", "Sara", "Ali Karimi"}},  // not a sort column: newest first
      {{}, "id", "asc", {"Zahir", "Sara", "Ali Karimi"}},
      {{}, "notes; DROP TABLE employees", "asc", {"Zahir", "Sara", "Ali Karimi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search.value_or("-") + " / " + c.sort_by.value_or("-") + " / " + c.sort_order.value_or("-"));
    const json page = list("get_employees", c.search, c.sort_by, c.sort_order);
    EXPECT_EQ(column(page, "full_name"), c.names);
    // `total` counts the matches and not the rows of a page. The two agree here because three rows
    // fit on a page of 100.
    EXPECT_EQ(page["total"], c.names.size());
  }
}

TEST_F(StaffLists, SalariesSearchTheYearAsTextTheMonthAndTheEmployeesName) {
  const std::int64_t ali = employee("Ali Karimi");
  const std::int64_t sara = employee("Sara");
  // The amounts 300, 100 and 200 differ, so each one identifies its row in the expected lists.
  salary(ali, 1403, "حمل", 300);
  salary(ali, 1402, "ثور", 100);
  salary(sara, 1403, "ثور", 200);

  // Both 1403 rows come before the 1402 row in the default order, and between them ثور (200) is
  // answered before حمل (300). "Kari" is found through the employee's name, so it returns both of
  // Ali's salaries. A sort column that is not accepted gives the default order again.
  struct Case {
    std::optional<std::string> search, sort_by, sort_order;
    Names amounts;
  } cases[] = {
      {{}, {}, {}, {"200.0", "300.0", "100.0"}},  // year, then month (as text), descending
      {" ", {}, {}, {"200.0", "300.0", "100.0"}},
      {"1403", {}, {}, {"200.0", "300.0"}},
      {"40", {}, {}, {"200.0", "300.0", "100.0"}},  // part of the year's text
      {"ثور", {}, {}, {"200.0", "100.0"}},
      {"Kari", {}, {}, {"300.0", "100.0"}},
      {"Nobody", {}, {}, {}},
      {{}, "amount", "desc", {"300.0", "200.0", "100.0"}},
      {{}, "amount", {}, {"100.0", "200.0", "300.0"}},
      {{}, "deductions", "asc", {"200.0", "300.0", "100.0"}},  // not a sort column
      {{}, "employee_id", "asc", {"200.0", "300.0", "100.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search.value_or("-") + " / " + c.sort_by.value_or("-") + " / " + c.sort_order.value_or("-"));
    const json page = list("get_salaries", c.search, c.sort_by, c.sort_order);
    EXPECT_EQ(column(page, "amount"), c.amounts);
    EXPECT_EQ(page["total"], c.amounts.size());
  }
}

TEST_F(StaffLists, DeductionsSearchTheCurrencyTheMonthAndTheYearAsText) {
  const std::int64_t ali = employee("Ali");
  // Years and amounts differ in each row, and so does the order they give: by year 1413, 1403,
  // 1399 is 20, 30, 10, while by rising amount it is 10, 20, 30.
  deduction(ali, 1403, "حمل", 30, "AFN");
  deduction(ali, 1413, "ثور", 20, "USD", 70);
  deduction(ali, 1399, "حمل", 10, "AFN");

  // "14_3" finds 1403 and 1413 but not 1399, while "1403" finds a single row. "usd" matches the
  // stored "USD", so letter case does not count. Sorting by rate puts the 70 first, then the two
  // rows of rate 1 with 1403 ahead of 1399. "up" is not "desc", so it sorts upwards.
  struct Case {
    std::optional<std::string> search, sort_by, sort_order;
    Names amounts;
  } cases[] = {
      {{}, {}, {}, {"20.0", "30.0", "10.0"}},
      {"\n", {}, {}, {"20.0", "30.0", "10.0"}},
      {"14_3", {}, {}, {"20.0", "30.0"}},  // "_" also matches the 1 of 1413
      {"1403", {}, {}, {"30.0"}},
      {"usd", {}, {}, {"20.0"}},
      {"حمل", {}, {}, {"30.0", "10.0"}},
      {{}, "year", "desc", {"20.0", "30.0", "10.0"}},
      {{}, "rate", "desc", {"20.0", "30.0", "10.0"}},
      {{}, "amount", "up", {"10.0", "20.0", "30.0"}},
      {{}, "Year", "asc", {"20.0", "30.0", "10.0"}},  // not a sort column
      {{}, "employee_id", "asc", {"20.0", "30.0", "10.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search.value_or("-") + " / " + c.sort_by.value_or("-") + " / " + c.sort_order.value_or("-"));
    const json page = list("get_deductions", c.search, c.sort_by, c.sort_order);
    EXPECT_EQ(column(page, "amount"), c.amounts);
    EXPECT_EQ(page["total"], c.amounts.size());
  }
}

TEST_F(StaffLists, PagesAndTheirRefusals) {
  const std::int64_t ali = employee("Ali");
  // Twenty rounds plus one extra row give 21 of each kind. For employees the extra one is Ali; for
  // salaries and deductions it is added after the loop.
  for (int n = 0; n < 20; ++n) {
    employee("E" + std::to_string(n));
    deduction(ali, 1403, "حمل", n);
    // The year moves with n because an employee can have one salary per month. Deductions have no
    // such limit here and can all share 1403.
    salary(ali, 1380 + n, "حمل");
  }
  salary(ali, 1403, "ثور");
  deduction(ali, 1403, "ثور");
  for (const char* command : {"get_employees", "get_salaries", "get_deductions"}) {
    SCOPED_TRACE(command);
    // 21 rows at 10 a page make 3 pages: 10, 10 and 1. Page 2 must be full and page 3 must hold
    // the single row left over.
    const json second = list(command, {}, {}, {}, 2, 10);
    EXPECT_EQ(second["items"].size(), 10u);
    EXPECT_EQ(second["total"], 21);
    EXPECT_EQ(second["page"], 2);
    EXPECT_EQ(second["per_page"], 10);
    EXPECT_EQ(second["total_pages"], 3);
    EXPECT_EQ(list(command, {}, {}, {}, 3, 10)["items"].size(), 1u);
    // No match means zero pages, not one empty page.
    EXPECT_EQ(list(command, "no such thing", {}, {}, 1, 10)["total_pages"], 0);

    // Dropping the four characters of "get_" leaves the noun in the error text, for example
    // "employees".
    const std::string noun = std::string(command).substr(4);
    const std::string refusal = "Failed to fetch " + noun + ": page and perPage must be at least 1";
    // Zero and negative values are tried for each argument in turn while the other one stays
    // valid.
    for (auto [page, per_page] : {std::pair{0, 10}, {-1, 10}, {1, 0}, {1, -5}}) {
      EXPECT_EQ(refused(command, {{"page", page}, {"perPage", per_page}}), refusal) << page << "/" << per_page;
    }
  }
}

// When rows tie on the sort key, the database may order them differently for each page query. A
// row could then appear on two pages while another appears on none, unless the ordering ends in
// something unique.
TEST_F(StaffLists, RowsOfEqualSortKeysArePagedWithoutRepeats) {
  const std::int64_t ali = employee("Ali");
  for (int n = 0; n < 6; ++n) {
    employee("E" + std::to_string(n));
    deduction(ali, 1403, "حمل", n);
    // The months must differ, or the second salary for Ali in 1403 would be refused as a
    // duplicate.
    salary(ali, 1403, std::string("month ") + std::to_string(n));
  }
  // One creation time, and one year and month where the months may differ in no set order.
  run("UPDATE employees SET created_at = '2024-01-01 10:00:00'");
  run("UPDATE deductions SET created_at = '2024-01-01 10:00:00'");
  for (const char* command : {"get_employees", "get_salaries", "get_deductions"}) {
    SCOPED_TRACE(command);
    // With 7 employees or 6 other rows, these sizes cover one row a page, full pages, and a last
    // page that is partly filled, such as 4 and 3.
    for (std::int64_t per_page : {1, 2, 4}) {
      auto ids = every_id(command, per_page);
      const std::set<std::int64_t> distinct(ids.begin(), ids.end());
      // The size of `ids` can be right even when one row is repeated and another is lost.
      // Comparing it with the distinct ids catches that.
      EXPECT_EQ(distinct.size(), ids.size()) << "per page " << per_page;
      // There are seven employees because Ali is added to E0 to E5; salaries and deductions have
      // six rows each.
      EXPECT_EQ(ids.size(), command == std::string("get_employees") ? 7u : 6u) << "per page " << per_page;
    }
  }
  // Sorting by year alone, where every salary has the same year.
  std::vector<std::int64_t> by_year;
  // Three pages of two rows cover all six salaries, so six distinct ids mean that none was
  // repeated or skipped.
  for (std::int64_t page = 1; page <= 3; ++page)
    for (const json& item : list("get_salaries", {}, "year", "desc", page, 2)["items"]) by_year.push_back(item["id"]);
  EXPECT_EQ(std::set<std::int64_t>(by_year.begin(), by_year.end()).size(), 6u);
}

}  // namespace
}  // namespace korvel::test
