// The indexes that serve the sales and stock lists of big books: the server reads the
// sales page from them without sorting, and every answer is the one the plain tables
// (TEXT dates, no such index) give, ties, odd dates and fractional units included.
#include <string>
#include <vector>

#include "trade/sale_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

class ListIndexes : public SaleTest {
 protected:
  // Dates as a till may hold them: ties, a short form, blanks, Persian digits, an empty text.
  void seed() {
    const std::vector<std::string> dates = {"2024-03-01", "2024-03-01", "2024-3-1",   "2024-03-01 ", "",
                                            "۱۴۰۳/۰۱/۰۱", "2023-12-31", "2024-03-02", "2024-02-29",  "2024-03-02"};
    const auto ali = customer("Ali 77", "0799"), sara = customer("Sara", "0777"), omid = customer("Omid", "0700");
    const std::int64_t who[] = {ali, sara, omid};
    for (int i = 0; i < 40; ++i) {
      // Three creation times shared by many sales.
      const std::string created = i % 3 == 0   ? "'2024-03-01 08:00:00'"
                                  : i % 3 == 1 ? "'2024-03-01 10:00:00'"
                                               : "'2024-03-01 09:00:00'";
      run("INSERT INTO sales (customer_id, date, notes, total_amount, paid_amount, created_at) VALUES (?, ?, ?, ?, "
          "?, " +
              created + ")",
          db::params(who[i % 3], dates[static_cast<std::size_t>(i) % dates.size()],
                     i % 4 == 0 ? std::optional<std::string>("order 77-" + std::to_string(i)) : std::nullopt,
                     100.0 + i % 5, 10.0 * (i % 7)));
    }
    // Batches sold in other units, so that each sum has fractions to add up.
    const auto tea = product("Tea"), rice = product("Rice");
    const std::int64_t batches[] = {batch(tea, 10, 2, 120), batch(tea, 7.5), batch(rice, 1000, 1, 0.3, "2023-05-01"),
                                    batch(rice, 3)};
    for (int i = 0; i < 30; ++i) {
      const std::int64_t b = batches[i % 4];
      sold(b == batches[2] || b == batches[3] ? rice : tea, b, 0.1 + i * 0.37, 1 + i % 2);
    }
  }

  // Every answer the lists give for the cases that matter: both directions of each
  // order, pages past the first, searches by date, notes, name and phone, the stock
  // list, and the sales report's statements.
  std::vector<std::string> answers() {
    std::vector<std::string> out;
    const std::vector<json> sale_args = {
        {{"page", 1}, {"perPage", 7}, {"sortBy", "date"}, {"sortOrder", "desc"}},
        {{"page", 2}, {"perPage", 7}, {"sortBy", "date"}, {"sortOrder", "desc"}},
        {{"page", 6}, {"perPage", 7}, {"sortBy", "date"}, {"sortOrder", "desc"}},
        {{"page", 1}, {"perPage", 7}, {"sortBy", "date"}, {"sortOrder", "asc"}},
        {{"page", 3}, {"perPage", 7}},
        {{"page", 1}, {"perPage", 40}},
        {{"page", 1}, {"perPage", 7}, {"sortBy", "created_at"}, {"sortOrder", "desc"}},
        {{"page", 2}, {"perPage", 7}, {"sortBy", "total_amount"}, {"sortOrder", "asc"}},
        {{"page", 1}, {"perPage", 7}, {"search", "77"}, {"sortBy", "date"}, {"sortOrder", "desc"}},
        {{"page", 2}, {"perPage", 5}, {"search", "2024-03"}},
        {{"page", 1}, {"perPage", 10}, {"search", "Omid"}, {"sortBy", "paid_amount"}},
    };
    for (const json& args : sale_args) out.push_back(ok("get_sales", args).dump());
    out.push_back(ok("get_stock_by_batches", json::object()).dump());
    for (const char* sql :
         {"SELECT s.id, s.date FROM sales s WHERE s.date >= ? AND s.date <= ? ORDER BY s.date DESC, s.id DESC",
          "SELECT LEFT(date, 7) AS month, SUM(total_amount) AS total FROM sales WHERE date >= ? AND date <= ? GROUP "
          "BY LEFT(date, 7) ORDER BY month"})
      out.push_back(ok("db_query", {{"sql", sql}, {"params", {"2024-01-01", "2024-12-31"}}}).dump());
    return out;
  }

  // The tables as they were before these indexes.
  void plain_tables() {
    run("DROP INDEX date_id ON sales");
    run("DROP INDEX date_created_at_id ON sales");
    run("ALTER TABLE sales MODIFY COLUMN date TEXT NOT NULL");
    // The foreign key needs an index of its own once the covering one is gone.
    run("CREATE INDEX purchase_item_id ON sale_items (purchase_item_id)");
    run("DROP INDEX purchase_item_lines ON sale_items");
  }

  std::string plan(const std::string& sql) {
    auto rows = db().query_values("EXPLAIN " + sql, {});
    EXPECT_TRUE(rows.has_value()) << sql;
    return rows ? json(*rows).dump() : std::string();
  }
};

TEST_F(ListIndexes, ServeTheFirstPageWithoutSortingAndChangeNoAnswer) {
  seed();
  for (const char* order : {"s.date DESC, s.id DESC", "s.date DESC, s.created_at DESC, s.id DESC"}) {
    const std::string shown = plan(std::string("SELECT s.id FROM sales s ORDER BY ") + order + " LIMIT 10");
    EXPECT_EQ(shown.find("filesort"), std::string::npos) << order << ": " << shown;
  }
  const std::vector<std::string> indexed = answers();
  plain_tables();
  const std::vector<std::string> plain = answers();
  ASSERT_EQ(indexed.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(indexed[i], plain[i]) << "case " << i;
}

TEST_F(ListIndexes, ExistingBooksGetThemOnOpeningUnlessADateWouldBeCut) {
  plain_tables();
  const std::string long_date(300, '7');
  run("INSERT INTO sales (customer_id, date) VALUES (?, ?)", db::params(customer(), long_date));
  const auto date_type = [&] {
    auto rows = db().query(
        "SELECT data_type FROM information_schema.columns WHERE table_schema = DATABASE() AND table_name = 'sales' "
        "AND column_name = 'date'",
        {}, db::single<std::string>());
    return rows && !rows->empty() ? rows->front() : std::string();
  };
  const auto reopen = [&] { ASSERT_TRUE(commands::dispatch_command(app, "db_open", R"({"dbName":"db"})")); };

  reopen();
  EXPECT_EQ(date_type(), "text");  // kept whole rather than cut to fit
  EXPECT_EQ(ok("get_sales", {{"page", 1}, {"perPage", 5}})["items"][0]["date"], long_date);

  run("UPDATE sales SET date = '2024-05-01'");
  reopen();
  EXPECT_EQ(date_type(), "varchar");
  EXPECT_EQ(integer("SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = DATABASE() AND "
                    "index_name IN ('date_id', 'date_created_at_id', 'purchase_item_lines')"),
            1 + 2 + 4);  // one row per indexed column
}

}  // namespace
}  // namespace korvel::test
