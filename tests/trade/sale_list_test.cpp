// get_sales: which sales a search finds, the orders a caller may ask for, and paging.
#include <string>
#include <vector>

#include "trade/sale_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

// Stores sales with plain SQL and reads them back through get_sales, so the listing is tested
// apart from the commands that write sales. Sales are compared by id in the order answered, which
// checks the match and the sorting at once. Three sales with different dates, totals and paid
// amounts serve the search and sort checks; older ones are then added to fill several pages.
class SaleList : public SaleTest {
 protected:
  std::int64_t sale(std::int64_t customer_id, const std::string& date, std::optional<std::string> notes,
                    double total, double paid) {
    return insert("INSERT INTO sales (customer_id, date, notes, total_amount, paid_amount) VALUES (?, ?, ?, ?, ?)",
                  db::params(customer_id, date, notes, total, paid));
  }
  std::vector<std::int64_t> ids(const json& args) {
    std::vector<std::int64_t> out;
    const json page = ok("get_sales", args);
    for (const auto& row : page["items"]) out.push_back(row["id"]);
    return out;
  }
};

TEST_F(SaleList, SearchesSortsAndPages) {
  const auto ali = customer("Ali Rahimi", "0799111222"), sara = customer("Sara", "0700");
  const auto a = sale(ali, "2024-01-05", "wedding order", 300, 0);
  const auto b = sale(sara, "2024-02-10", std::nullopt, 100, 100);
  const auto c = sale(ali, "2024-03-15", std::nullopt, 200, 50);
  ASSERT_EQ(count("sales"), 3);

  // Newest date first by default; the date's text, the notes, a customer's name or phone match.
  EXPECT_EQ(ids({{"page", 1}, {"perPage", 10}}), (std::vector<std::int64_t>{c, b, a}));
  // A blank search counts as no search.
  EXPECT_EQ(ids({{"page", 1}, {"perPage", 10}, {"search", "   "}}), (std::vector<std::int64_t>{c, b, a}));
  EXPECT_EQ(ids({{"page", 1}, {"perPage", 10}, {"search", "2024-02"}}), (std::vector<std::int64_t>{b}));
  EXPECT_EQ(ids({{"page", 1}, {"perPage", 10}, {"search", "wedding"}}), (std::vector<std::int64_t>{a}));
  EXPECT_EQ(ids({{"page", 1}, {"perPage", 10}, {"search", "111"}}), (std::vector<std::int64_t>{c, a}));
  // The leading space is part of the text looked for, so this finds nothing although Sara has a
  // sale.
  EXPECT_EQ(ids({{"page", 1}, {"perPage", 10}, {"search", " Sara"}}), (std::vector<std::int64_t>{}));
  const json found = ok("get_sales", {{"page", 1}, {"perPage", 10}, {"search", "Rahimi"}});
  EXPECT_EQ(found["total"], 2);
  EXPECT_EQ(found["items"][0]["notes"], nullptr);

  struct Case {
    json sort_by, sort_order;
    std::vector<std::int64_t> order;
  };
  // The amounts are chosen so that each column gives its own order: totals 300, 100, 200 and paid
  // 0, 100, 50 for a, b, c. An empty direction sorts ascending, unlike a null one. For a column
  // that is refused, the direction is dropped too: "Date" with "asc" still lists the newest first.
  for (const Case& k : std::vector<Case>{{"date", "asc", {a, b, c}},
                                         {"date", "Desc", {c, b, a}},
                                         {"date", nullptr, {c, b, a}},  // descending without a direction
                                         {"date", "", {a, b, c}},
                                         {"total_amount", "asc", {b, c, a}},
                                         {"paid_amount", "desc", {b, c, a}},
                                         {"Date", "asc", {c, b, a}},  // not a sort column: the default order
                                         {"customer_id", "asc", {c, b, a}}}) {
    EXPECT_EQ(ids({{"page", 1}, {"perPage", 10}, {"sortBy", k.sort_by}, {"sortOrder", k.sort_order}}), k.order)
        << k.sort_by << " " << k.sort_order;
  }

  // With the three above this makes 25 sales, so pages of 10 hold 10, 10 and 5.
  for (int i = 0; i < 22; ++i) sale(sara, "2023-06-01", std::nullopt, 1, 0);
  const json third = ok("get_sales", {{"page", 3}, {"perPage", 10}});
  EXPECT_EQ(third["items"].size(), 5u);
  EXPECT_EQ(third["total"], 25);
  EXPECT_EQ(third["total_pages"], 3);
  // A page past the end is an empty list with the full count, not an error.
  const json beyond = ok("get_sales", {{"page", 4}, {"perPage", 10}});
  EXPECT_EQ(beyond["items"], json::array());
  EXPECT_EQ(beyond["total"], 25);
  for (const json& bad : {json{{"page", 0}, {"perPage", 10}}, json{{"page", 1}, {"perPage", 0}}})
    EXPECT_EQ(refused("get_sales", bad), "Failed to fetch sales: page and perPage must be at least 1");
  // A fraction fails while the arguments are read, before the range check, hence the different
  // message.
  EXPECT_TRUE(refused("get_sales", {{"page", 2.5}, {"perPage", 10}}).starts_with("invalid args `page`"));
}

}  // namespace
}  // namespace korvel::test
