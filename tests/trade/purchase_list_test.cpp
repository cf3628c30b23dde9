// The paged lists of purchases and of purchase payments: searches, sorts and pages.
#include <string>
#include <vector>

#include "trade/purchase_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

// Both paged lists are queried with different searches, sort keys and page sizes, and the ids or
// amounts that come back are compared in order. SetUp stores four purchases through add(), whose
// dates and totals rank them differently. ids() fills in missing page arguments and checks each
// listed purchase against get_purchase, so the list and the single read must agree on every field.
struct PurchaseList : PurchaseFixture {
  void SetUp() override {
    // Totals are twice the price plus the costs: a is 6 + 7.5 = 13.5, b 20, c 2 + 1 = 3 and d 14.
    // The last one created, d, has the earliest date, so ordering by id and by date differ.
    a = add(supplier, "2024-05-10", "urgent", 3, json::array({json::array({"fee", 5}), json::array({"tax", 2.5})}));
    b = add(other_supplier, "2024-05-20", nullptr, 10, json::array());
    c = add(other_supplier, "2024-06-01", "reorder of BATCH-000001", 1, json::array({json::array({"fee", 1})}));
    d = add(supplier, "2023-12-31", "May delivery", 7, json::array());
  }
  std::int64_t add(std::int64_t who, const std::string& date, const json& notes, double price, const json& costs) {
    auto args = purchase_args(json::array({line(tea, piece, price, 2)}), costs, date);
    args["supplierId"] = who;
    args["notes"] = notes;
    return ok("create_purchase", args)["id"].get<std::int64_t>();
  }
  // The ids of one page, each item checked against the purchase read alone.
  std::vector<std::int64_t> ids(json args) {
    if (!args.contains("page")) args["page"] = 1;
    if (!args.contains("perPage")) args["perPage"] = 10;
    std::vector<std::int64_t> out;
    const json page = ok("get_purchases", args);
    for (const auto& item : page["items"]) {
      EXPECT_EQ(item, ok("get_purchase", {{"id", item["id"]}})[0]);
      out.push_back(item["id"].get<std::int64_t>());
    }
    return out;
  }
  std::int64_t a = 0, b = 0, c = 0, d = 0;
};

TEST_F(PurchaseList, SearchesDateNotesAndSupplierButNotTheBatchNumber) {
  using Ids = std::vector<std::int64_t>;
  EXPECT_EQ(ids({{"search", "Noori"}}), (Ids{c, b}));
  EXPECT_EQ(ids({{"search", "2024-05"}}), (Ids{b, a}));
  EXPECT_EQ(ids({{"search", "urgent"}}), (Ids{a}));
  // BATCH-000001 is the number of a, yet only c is found, through its notes; BATCH-000002 belongs
  // to b and finds nothing.
  EXPECT_EQ(ids({{"search", "BATCH-000001"}}), (Ids{c}));
  EXPECT_EQ(ids({{"search", "BATCH-000002"}}), (Ids{}));
  // A search of blanks alone filters nothing out.
  EXPECT_EQ(ids({{"search", "   "}}), (Ids{c, b, a, d}));
}

TEST_F(PurchaseList, SortsAndPages) {
  using Ids = std::vector<std::int64_t>;
  EXPECT_EQ(ids({}), (Ids{c, b, a, d}));
  // supplier_id is not honoured as a sort key: it would put a and d first, but the answer is the
  // default, latest date first, and asc is ignored with it.
  EXPECT_EQ(ids({{"sortBy", "supplier_id"}, {"sortOrder", "asc"}}), (Ids{c, b, a, d}));
  EXPECT_EQ(ids({{"sortBy", "date"}, {"sortOrder", "asc"}}), (Ids{d, a, b, c}));
  // Without sortOrder purchases run from high to low, whereas the payments below, sorted by
  // amount, run from low to high.
  EXPECT_EQ(ids({{"sortBy", "total_amount"}}), (Ids{b, d, a, c}));  // 20, 14, 13.5, 3
  EXPECT_EQ(ids({{"sortBy", "total_amount"}, {"sortOrder", "ASC"}}), (Ids{c, a, d, b}));

  const auto page = ok("get_purchases", {{"page", 2}, {"perPage", 3}});
  // 4 purchases at 3 a page make 2 pages, with one left for the second.
  EXPECT_EQ(page["total"], 4);
  EXPECT_EQ(page["total_pages"], 2);
  EXPECT_EQ(page["items"].size(), 1u);
  EXPECT_EQ(refused("get_purchases", {{"page", 0}, {"perPage", 10}}),
            "Failed to fetch purchases: page and perPage must be at least 1");
}

TEST_F(PurchaseList, PaymentPagesSearchesAndSorts) {
  for (int i = 1; i <= 25; ++i) {
    ok("create_purchase_payment", {{"purchaseId", a},
                                   {"amount", i},
                                   {"currency", i == 3 ? "T12" : "TUSD"},
                                   {"rate", 1},
                                   {"date", "2024-05-" + std::string(i < 10 ? "0" : "") + std::to_string(i)},
                                   {"notes", i == 5 ? json("box 12") : json(nullptr)}});
  }
  auto list = [&](json args) {
    if (!args.contains("page")) args["page"] = 1;
    if (!args.contains("perPage")) args["perPage"] = 30;
    std::vector<double> amounts;
    const json page = ok("get_purchase_payments", args);
    for (const auto& p : page["items"]) amounts.push_back(p["amount"].get<double>());
    return amounts;
  };
  using Amounts = std::vector<double>;
  const auto third = ok("get_purchase_payments", {{"page", 3}, {"perPage", 10}});
  EXPECT_EQ(third["total_pages"], 3);
  EXPECT_EQ(third["items"].size(), 5u);
  EXPECT_EQ(list({{"search", "12"}}), (Amounts{12, 5, 3}));  // amount 12, notes "box 12", currency T12
  EXPECT_EQ(list({{"search", " "}}).size(), 25u);
  EXPECT_EQ(list({{"sortBy", "date"}, {"sortOrder", "desc"}, {"perPage", 2}}), (Amounts{25, 24}));
  EXPECT_EQ(list({{"sortBy", "amount"}, {"perPage", 2}}), (Amounts{1, 2}));
  // Sorting by notes gives the same order as newest first, and asc does not turn it round.
  EXPECT_EQ(list({{"sortBy", "notes"}, {"sortOrder", "asc"}, {"perPage", 2}}), (Amounts{25, 24}));
}

}  // namespace
}  // namespace korvel::test
