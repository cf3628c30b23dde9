/*
 * Checks how a list description and a page request become SQL, and what running that SQL answers.
 * The plan tests need no database: they pass constant lists to plan_page and compare the
 * statements and bound values. The fixture tests make the schema and read real rows through
 * fetch_page, which counts first and then maps each row to a record. Running through both halves
 * is the rule that an order must end on the id, because pages are cut by LIMIT and OFFSET and rows
 * that tie would otherwise have no fixed place.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "records/party.h"
#include "startup/schema_fixture.h"
#include "store/paged_list.h"

namespace korvel::store {
namespace {

// The names a request may sort by. The match is exact, so "Full_name" is not found here and gets
// the default order, as does a name carrying SQL of its own.
constexpr std::array<std::string_view, 2> kPartySorts = {"created_at", "full_name"};
// filter_slots must equal the number of question marks in filter, because the search pattern is
// bound once per slot. The default order names no id, so the plan adds ", id DESC" in the
// direction of the sort before it.
constexpr PagedList kParties = {
    .table = "customers",
    .columns = "id, full_name, phone, address, email, notes, created_at, updated_at",
    .filter = "WHERE (full_name LIKE ? OR phone LIKE ? OR email LIKE ?)",
    .filter_slots = 3,
    .sort_columns = kPartySorts,
    .default_order = "ORDER BY created_at DESC",
    .noun = "customers",
};

constexpr std::array<std::string_view, 3> kPurchaseSorts = {"date", "total_amount", "created_at"};
// With an alias, the sort column and the added id both carry the "p." prefix. absent_direction
// counts only when a listed column comes without a direction; a word that is present but is not
// "desc" still means ascending.
constexpr PagedList kAliased = {
    .table = "purchases",
    .alias = "p",
    .columns = "p.id",
    .filter = "WHERE (p.notes LIKE ?)",
    .filter_slots = 1,
    .sort_columns = kPurchaseSorts,
    .alias_on_sort = true,
    .default_order = "ORDER BY p.date DESC, p.created_at DESC",
    .noun = "purchases",
    .absent_direction = SortDirection::Descending,
};

// Has neither filter nor sort columns, so a search and a requested sort, even by "id", change
// nothing. Its order already ends on the id, which must not be added a second time.
constexpr PagedList kFixedOrder = {
    .table = "journal_entries",
    .columns = "id",
    .default_order = "ORDER BY entry_date DESC, id DESC",
    .noun = "journal entries",
};

using Opt = std::optional<std::string_view>;

TEST(PagedListPlan, StatementsFromTheListsOwnTextsOnly) {
  struct Case {
    const char* what;
    const PagedList& list;
    PageRequest request;
    // An empty text means that this statement is not compared in the case, not that an empty
    // statement is expected.
    std::string count_sql, rows_sql;
    // How many search patterns must be bound: one per filter slot, and 0 when the search is absent
    // or blank or the list has no filter.
    std::size_t patterns;
  } cases[] = {
      {"no search, default order gains the id",
       kParties,
       {1, 10, {}, {}, {}},
       "SELECT COUNT(*) FROM customers",
       "SELECT id, full_name, phone, address, email, notes, created_at, updated_at FROM customers "
       "ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?",
       0},
      {"blank search binds nothing",
       kParties,
       {1, 10, Opt(" \u00a0\u3000"), {}, {}},
       "SELECT COUNT(*) FROM customers",
       "",
       0},
      {"search fills every slot",
       kParties,
       {1, 10, Opt(" 50% "), Opt("full_name"), Opt("Desc")},
       "SELECT COUNT(*) FROM customers WHERE (full_name LIKE ? OR phone LIKE ? OR email LIKE ?)",
       "SELECT id, full_name, phone, address, email, notes, created_at, updated_at FROM customers WHERE (full_name "
       "LIKE ? OR phone LIKE ? OR email LIKE ?) ORDER BY full_name DESC, id DESC LIMIT ? OFFSET ?",
       3},
      {"unlisted column",
       kParties,
       {1, 10, {}, Opt("name; DROP TABLE x"), Opt("desc")},
       "",
       "SELECT id, full_name, phone, address, email, notes, created_at, updated_at FROM customers "
       "ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?",
       0},
      {"names are exact",
       kParties,
       {1, 10, {}, Opt("Full_name"), {}},
       "",
       "SELECT id, full_name, phone, address, email, notes, created_at, updated_at FROM customers "
       "ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?",
       0},
      {"alias, absent direction descending",
       kAliased,
       {1, 10, {}, Opt("date"), {}},
       "SELECT COUNT(*) FROM purchases p",
       "SELECT p.id FROM purchases p ORDER BY p.date DESC, p.id DESC LIMIT ? OFFSET ?",
       0},
      {"alias, other word ascending",
       kAliased,
       {1, 10, Opt("x"), Opt("total_amount"), Opt(" desc")},
       "SELECT COUNT(*) FROM purchases p WHERE (p.notes LIKE ?)",
       "SELECT p.id FROM purchases p WHERE (p.notes LIKE ?) ORDER BY p.total_amount ASC, p.id ASC LIMIT ? OFFSET ?",
       1},
      {"alias default order",
       kAliased,
       {1, 10, {}, {}, Opt("asc")},
       "",
       "SELECT p.id FROM purchases p ORDER BY p.date DESC, p.created_at DESC, p.id DESC LIMIT ? OFFSET ?",
       0},
      {"an order ending on the id keeps it once",
       kFixedOrder,
       {2, 10, Opt("x"), Opt("id"), {}},
       "SELECT COUNT(*) FROM journal_entries",
       "SELECT id FROM journal_entries ORDER BY entry_date DESC, id DESC LIMIT ? OFFSET ?",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto plan = plan_page(c.list, c.request);
    ASSERT_TRUE(plan.has_value()) << plan.error();
    if (!c.count_sql.empty()) {
      EXPECT_EQ(plan->count_sql, c.count_sql);
    }
    if (!c.rows_sql.empty()) {
      EXPECT_EQ(plan->rows_sql, c.rows_sql);
    }
    ASSERT_EQ(plan->count_params.size(), c.patterns);
    // The rows statement binds the same patterns and then the limit and the offset: 3 patterns
    // make 5 values.
    ASSERT_EQ(plan->rows_params.size(), c.patterns + 2);
    // The search is bound as sent, neither trimmed nor escaped: " 50% " becomes "% 50% %". With no
    // patterns the loop does not run, so an absent search is not dereferenced.
    for (const auto& p : plan->count_params)
      EXPECT_EQ(std::get<std::string>(p), "%" + std::string(*c.request.search) + "%");
  }
}

TEST(PagedListPlan, LimitAndOffset) {
  auto plan = plan_page(kParties, {3, 20, {}, {}, {}});
  ASSERT_TRUE(plan.has_value());
  // The limit comes before the offset, as in the statement. Page 3 of 20 skips the two pages
  // before it: (3 - 1) * 20 = 40.
  EXPECT_EQ(plan->rows_params, db::params(std::int64_t{20}, std::int64_t{40}));
}

// The page is refused below one before any arithmetic, since kMin - 1 would itself overflow. For
// kMax with 10 per page the offset (kMax - 1) * 10 does not fit in 64 bits, which is a separate
// error that names both numbers.
TEST(PagedListPlan, PagesBelowOneAndOffsetsBeyondRangeAreRefused) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  const std::string below = "Failed to fetch customers: page and perPage must be at least 1";
  struct Case {
    std::int64_t page, per_page;
    std::string error;
  } cases[] = {
      {0, 10, below},
      {1, 0, below},
      {-3, 10, below},
      {1, -1, below},
      {kMin, 10, below},
      {kMax, 10, "Failed to fetch customers: page 9223372036854775807 with perPage 10 is out of range"},
  };
  for (const Case& c : cases) {
    auto plan = plan_page(kParties, {c.page, c.per_page, {}, {}, {}});
    ASSERT_FALSE(plan.has_value()) << c.page << " " << c.per_page;
    EXPECT_EQ(plan.error(), c.error);
  }
  // With one row per page the offset is kMax - 1, which still fits, so a page number is not
  // refused for its size alone.
  EXPECT_TRUE(plan_page(kParties, {kMax, 1, {}, {}, {}}).has_value());
}

TEST(PagedListPlan, DescendingIsTheUpperCaseWordExactly) {
  // The last word is spelt with the long s (U+017F), whose upper case is a plain S, so it also
  // becomes "DESC". Comparing after lowering the case would miss it.
  for (std::string_view yes : {"desc", "DESC", "Desc", "dEsC", "de\u017Fc"}) EXPECT_TRUE(asks_descending(yes)) << yes;
  for (std::string_view no : {"", "asc", " desc", "desc ", "descending", "des", "DESCX", "d\u00E9sc", "ДЕСЦ"})
    EXPECT_FALSE(asks_descending(no)) << no;
}

class PagedListTest : public test::SchemaTest {
 protected:
  // The tests below expect ids that start at 1, so they count on tables made anew for them.
  void SetUp() override {
    SchemaTest::SetUp();
    make_schema();
  }

  // The members stand in the same order as the names in kParties.columns; a column added to one
  // must be added at the same place in the other.
  Result<records::PaginatedResponse<records::Party>> page(PageRequest request) {
    return fetch_page(
        db(), kParties, request,
        db::columns<records::Party>(&records::Party::id, &records::Party::full_name, &records::Party::phone,
                                    &records::Party::address, &records::Party::email, &records::Party::notes,
                                    db::stamp(&records::Party::created_at), db::stamp(&records::Party::updated_at)));
  }
};

// All 25 rows share one created_at, so only the added id decides their order. Without it the
// server could order the ties differently for each page, and a row could show up twice or not at
// all.
TEST_F(PagedListTest, RowsOfOneSecondEachOnExactlyOnePageNewestFirst) {
  // seq_1_to_25 is a virtual table of MariaDB's sequence engine; it yields 1 to 25 and so the
  // names c1 to c25.
  run("INSERT INTO customers (full_name, phone, address, created_at) SELECT CONCAT('c', seq), '', '', "
      "'2026-01-01 10:00:00' FROM seq_1_to_25");
  std::vector<std::int64_t> seen;
  for (std::int64_t p = 1; p <= 3; ++p) {
    auto answer = page({p, 10, {}, {}, {}});
    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_EQ(answer->total, 25);
    EXPECT_EQ(answer->total_pages, 3);
    for (const auto& c : answer->items) seen.push_back(c.id);
  }
  ASSERT_EQ(seen.size(), 25u);
  // Pages of 10, 10 and 5 rows joined together must give the ids 25 down to 1 with no gap or
  // repeat.
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 25 - static_cast<std::int64_t>(i));

  // Sorts by created_at, not by name. The times all tie, so the id decides again, now ascending
  // like the column, and id 1 comes first.
  auto by_name = page({1, 25, {}, Opt("created_at"), Opt("asc")});
  ASSERT_TRUE(by_name.has_value());
  EXPECT_EQ(by_name->items.front().id, 1);
}

TEST_F(PagedListTest, RefusedPagesAndFailuresRunNothingAndNameTheNoun) {
  auto zero = page({0, 10, {}, {}, {}});
  EXPECT_EQ(zero.error(), "Failed to fetch customers: page and perPage must be at least 1");
  // Other tables refer to customers, and the server would refuse the drop with the key checks on.
  run("SET FOREIGN_KEY_CHECKS = 0");
  run("DROP TABLE customers");
  auto gone = page({1, 10, {}, {}, {}});
  ASSERT_FALSE(gone.has_value());
  // The count runs before the rows are read, so a missing table is reported as a failed count.
  // Only the prefix is compared, as the rest is the server's own text.
  EXPECT_TRUE(gone.error().starts_with("Failed to count customers: ")) << gone.error();
}

}  // namespace
}  // namespace korvel::store
