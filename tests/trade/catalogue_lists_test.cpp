// The four catalogue lists on the one paged-list builder: what each searches, which
// sorts it honours, and how it pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "trade/catalogue/parties.h"
#include "trade/catalogue/products.h"
#include "trade/catalogue/services.h"
#include "trade/catalogue_fixture.h"

namespace korvel::trade {
namespace {

using Opt = std::optional<std::string>;

enum class List { Products, Customers, Suppliers, Services };

// The counts start at -1, which no successful call is expected to answer, so a failed one cannot
// pass for an empty list.
struct Page {
  std::int64_t total = -1;
  std::int64_t total_pages = -1;
  std::vector<std::string> names;
};

class CatalogueListsTest : public test::CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // The creation times lie one second apart, which makes the newest-first order certain. The
    // digits 590 stand both in apple's description and in pear's bar code, so a search for them
    // shows which of the two columns is used.
    run("INSERT INTO products (name, description, bar_code, created_at) VALUES "
        "('apple', 'has 590 inside', 'A1', '2026-01-01 10:00:01'), ('pear', NULL, 'X5901', '2026-01-01 10:00:02'), "
        "('fig 50%', NULL, NULL, '2026-01-01 10:00:03'), ('plum_1', NULL, 'B2', '2026-01-01 10:00:04')");
    for (const char* table : {"customers", "suppliers"})
      run(std::string("INSERT INTO ") + table +
          " (full_name, phone, address, email, created_at) VALUES "
          "('Ali', '0700', '', NULL, '2026-01-01 10:00:01'), ('Bahar', '0799', '', 'b@x.af', '2026-01-01 10:00:02'), "
          "('Zara', '0711', '', 'zara@mail', '2026-01-01 10:00:03')");
    run("INSERT INTO services (name, price, description) VALUES ('Repair', 10, 'phone screen'), "
        "('Install', 30, NULL), ('Cleaning', 20, 'deep clean')");
  }

  // Runs one of the four lists and reduces its answer to counts and names, so that one table of
  // cases can cover them all.
  Page list(List which, std::int64_t page, std::int64_t per_page, const Opt& search, const Opt& sort_by,
            const Opt& sort_order) {
    Page out;
    // The record types keep their names in different fields, so the caller passes a member pointer
    // along with the answer.
    auto take = [&](const auto& answer, auto name) {
      EXPECT_TRUE(answer.has_value()) << answer.error();
      // The failed expectation is already recorded; returning here avoids reading a value that is
      // not there.
      if (!answer) return;
      out.total = answer->total;
      out.total_pages = answer->total_pages;
      for (const auto& item : answer->items) out.names.push_back(item.*name);
    };
    switch (which) {
      case List::Products:
        take(get_products(state_, page, per_page, search, sort_by, sort_order), &records::Product::name);
        break;
      case List::Customers:
        take(get_customers(state_, page, per_page, search, sort_by, sort_order), &records::Party::full_name);
        break;
      case List::Suppliers:
        take(get_suppliers(state_, page, per_page, search, sort_by, sort_order), &records::Party::full_name);
        break;
      case List::Services:
        take(get_services(state_, page, per_page, search, sort_by, sort_order), &records::Service::name);
        break;
    }
    return out;
  }
};

TEST_F(CatalogueListsTest, SearchAndSortPerList) {
  using V = std::vector<std::string>;
  // Without a sort column it honours, a list falls back to its own default: newest first for
  // products and parties, by name for services.
  const V products_newest = {"plum_1", "fig 50%", "pear", "apple"};
  const V parties_newest = {"Zara", "Bahar", "Ali"};
  const V parties_by_name = {"Ali", "Bahar", "Zara"};
  const V services_by_name = {"Cleaning", "Install", "Repair"};
  // Search text goes into a LIKE pattern with its wildcards active: "5%1" finds X5901, "p_um"
  // finds plum_1, and "50%" finds only the fig, since X5901 has no 50 in it. A search of nothing
  // but blanks, the no-break space included, lists all rows, but " Ali" keeps its blank and finds
  // none.
  struct Case {
    const char* what;
    List list;
    // A sort column has to match a permitted name exactly, so "Full_name", "phone" and the
    // injected text all give the default order. The direction is descending for "desc" in the
    // tried letter cases; " desc", an empty and an absent order are ascending.
    Opt search, sort_by, sort_order;
    // Where a column is refused, the expected order differs from the one it would give: by phone
    // the parties would come as Ali, Zara, Bahar, not newest first.
    V names;
  } cases[] = {
      {"products newest first", List::Products, {}, {}, {}, products_newest},
      {"product bar code searched, description not", List::Products, "590", {}, {}, {"pear"}},
      {"percent is a wildcard", List::Products, "5%1", {}, {}, {"pear"}},
      {"underscore is a wildcard", List::Products, "p_um", {}, {}, {"plum_1"}},
      {"50% finds what holds 50", List::Products, "50%", {}, {}, {"fig 50%"}},
      {"blank search lists all", List::Products, " \t\u00a0", {}, {}, products_newest},
      {"product sort by name", List::Products, {}, Opt("name"), Opt("asc"), {"apple", "fig 50%", "pear", "plum_1"}},
      {"product sort by id is not", List::Products, {}, Opt("id"), Opt("asc"), products_newest},
      {"injected sort column", List::Products, {}, Opt("name; DROP TABLE x"), Opt("asc"), products_newest},
      {"customer without e-mail by name", List::Customers, "Ali", {}, {}, {"Ali"}},
      {"customer without e-mail by phone", List::Customers, "0700", {}, {}, {"Ali"}},
      {"customer by e-mail", List::Customers, "x.af", {}, {}, {"Bahar"}},
      {"search keeps its blanks", List::Customers, " Ali", {}, {}, {}},
      {"phone is no sort column", List::Customers, {}, Opt("phone"), Opt("asc"), parties_newest},
      {"names are exact", List::Customers, {}, Opt("Full_name"), Opt("asc"), parties_newest},
      {"desc", List::Customers, {}, Opt("full_name"), Opt("desc"), parties_newest},
      {"Desc", List::Customers, {}, Opt("full_name"), Opt("Desc"), parties_newest},
      {"DESC", List::Customers, {}, Opt("full_name"), Opt("DESC"), parties_newest},
      {"blank before desc is ascending", List::Customers, {}, Opt("full_name"), Opt(" desc"), parties_by_name},
      {"empty order is ascending", List::Customers, {}, Opt("full_name"), Opt(""), parties_by_name},
      {"absent order is ascending", List::Customers, {}, Opt("full_name"), {}, parties_by_name},
      {"suppliers are the twin", List::Suppliers, "zara@", Opt("full_name"), {}, {"Zara"}},
      {"services by name", List::Services, {}, {}, {}, services_by_name},
      {"service description searched", List::Services, "screen", {}, {}, {"Repair"}},
      {"service sort by price", List::Services, {}, Opt("price"), Opt("desc"), {"Install", "Cleaning", "Repair"}},
      {"service description is no sort column", List::Services, {}, Opt("description"), Opt("desc"), services_by_name},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One page of ten holds every row of a case, so the total must equal the number of names.
    const Page page = list(c.list, 1, 10, c.search, c.sort_by, c.sort_order);
    EXPECT_EQ(page.names, c.names);
    EXPECT_EQ(page.total, static_cast<std::int64_t>(c.names.size()));
  }
  // The injected sort text has left the products table and its four rows in place.
  EXPECT_EQ(count("SELECT COUNT(*) FROM products"), 4);
}

TEST_F(CatalogueListsTest, PagesAndPageCounts) {
  run("DELETE FROM customers");
  // seq_0_to_64 is a virtual table of MariaDB's Sequence engine. It gives 65 customers, c00 to
  // c64, and the zero padding makes the order by name the order by number.
  run("INSERT INTO customers (full_name, phone, address) SELECT CONCAT('c', LPAD(seq, 2, '0')), '', '' "
      "FROM seq_0_to_64");
  // Page 3 of 20 skips 40 rows and so runs from c40 to c59; 65 / 20 rounds up to 4 pages. Page 5
  // is empty but still reports the full counts. "c1" matches the ten names c10 to c19: by five
  // that is exactly 2 pages, by four it is 3, the last holding c18 and c19. No match means 0
  // pages, not 1.
  struct Case {
    const char* what;
    std::int64_t page, per_page;
    Opt search;
    std::int64_t total, total_pages;
    std::vector<std::string> first_last;  // the page's first and last names
  } cases[] = {
      {"page 3 of 20 is rows 41 to 60", 3, 20, {}, 65, 4, {"c40", "c59"}},
      {"past the end", 5, 20, {}, 65, 4, {}},
      {"no match", 1, 10, "nobody", 0, 0, {}},
      {"ten by five", 1, 5, "c1", 10, 2, {"c10", "c14"}},
      {"ten by four", 3, 4, "c1", 10, 3, {"c18", "c19"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sorted by name because these rows were inserted together, so their creation times could not
    // order them.
    const Page page = list(List::Customers, c.page, c.per_page, c.search, Opt("full_name"), Opt("asc"));
    EXPECT_EQ(page.total, c.total);
    EXPECT_EQ(page.total_pages, c.total_pages);
    std::vector<std::string> ends;
    // An empty page leaves this empty as well, so a case with no expected names proves that no row
    // came back.
    if (!page.names.empty()) ends = {page.names.front(), page.names.back()};
    EXPECT_EQ(ends, c.first_last);
  }
  // Page 0 would give a negative offset and a page size of 0 a division by zero in the page count.
  // Both are refused with an error that carries the list's own prefix.
  for (auto [page, per_page] : {std::pair<std::int64_t, std::int64_t>{0, 10}, {1, 0}}) {
    EXPECT_EQ(get_customers(state_, page, per_page, {}, {}, {}).error(),
              "Failed to fetch customers: page and perPage must be at least 1");
    EXPECT_EQ(get_services(state_, page, per_page, {}, {}, {}).error(),
              "Failed to fetch services: page and perPage must be at least 1");
  }
}

}  // namespace
}  // namespace korvel::trade
