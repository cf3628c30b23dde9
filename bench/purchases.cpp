// get_purchases through the command table against the same answer built by hand:
// 10,000 purchases with 0 to 3 additional costs each, read as one page of 10,000
// and as a first page of 10. The hand-built form runs the same count and page
// statements straight through db.query and writes the page with the records'
// writer; the per-row form (one additional-cost sum per purchase after the page)
// is timed for reference.
//
// Uses the test run's private MariaDB when its info file is there (after
// `ctest -R test_mariadb_start`, or KORVEL_TEST_DB_INFO naming one); otherwise
// starts a private server of its own for the run and stops it at the end.
//   ./bench_purchases [--benchmark_min_time=2]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench_support.h"
#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "json/writer.h"
#include "records/describe.h"
#include "records/paginated_response.h"
#include "store/locked_database.h"
#include "support/test_db.h"
#include "trade/purchases/purchase_rows.h"

namespace {

using namespace korvel;

// Has to stay a multiple of 1,000: fill_tables sends its rows only when the id divides by 1,000,
// so a remainder would never be inserted. It is also the perPage of the one-page runs.
constexpr int kPurchases = 10000;

commands::AppState g_app;

const std::string kCount = "SELECT COUNT(*) FROM purchases p ";
// The column list and order have to give the command's own answer, since main compares the texts.
// The parameters are bound in the order limit, offset.
const std::string kPage = "SELECT " + std::string(trade::kPurchaseColumnsWithCosts) +
                          " FROM purchases p ORDER BY p.date DESC, p.created_at DESC LIMIT ? OFFSET ?";
const std::string kPagePerRow = "SELECT " + std::string(trade::kPurchaseColumns) +
                                " FROM purchases p ORDER BY p.date DESC, p.created_at DESC LIMIT ? OFFSET ?";

void die(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  std::exit(1);
}

// Errors show only the first 200 characters of the statement, because a batched insert carries
// 1,000 rows.
void run(db::Database& db, const std::string& sql) {
  if (auto done = db.execute(sql); !done) die(done.error() + " | " + sql.substr(0, 200));
}

// The purchases and costs go in as one transaction, committed after the last batch. A failed
// insert ends the run inside run(); a failed begin or commit comes back as the error that die
// prints.
void fill_tables() {
  auto filled = store::with_open_database(g_app.db, [](db::Database& db) -> Result<void> {
    // Goes in first because the purchases below name supplier_id 1.
    run(db, "INSERT INTO suppliers (full_name, phone, address) VALUES ('Karimi Traders', '0700', 'Kabul')");
    auto scope = db.begin();
    if (!scope) return fail(scope.error());
    std::string purchases, costs;
    for (int id = 1; id <= kPurchases; ++id) {
      // Each purchase its own date, so that the default order has no ties.
      const int year = 1990 + id / 336, month = id / 28 % 12 + 1, day = id % 28 + 1;
      char date[48];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
      purchases += (purchases.empty() ? "" : ", ") +
                   ("(" + std::to_string(id) + ", 1, '" + date + "', " +
                    (id % 4 == 0 ? "NULL" : "'note " + std::to_string(id) + "'") + ", " + std::to_string(id * 1.5) +
                    ", 'BATCH-" + std::to_string(100000 + id) + "')");
      // Id 3 gets costs of 0.25, 1.25 and 2.25, in sum 3.75; id 4 gets none, which covers the
      // purchase without costs. Over 10,000 purchases that makes 15,000 cost rows.
      for (int c = 0; c < id % 4; ++c) {
        costs += (costs.empty() ? "" : ", ") +
                 ("(" + std::to_string(id) + ", 'cost " + std::to_string(c) + "', " + std::to_string(c + 0.25) + ")");
      }
      // The purchases go before the costs that refer to them by id.
      if (id % 1000 == 0) {
        run(db, "INSERT INTO purchases (id, supplier_id, date, notes, total_amount, batch_number) VALUES " + purchases);
        if (!costs.empty())
          run(db, "INSERT INTO purchase_additional_costs (purchase_id, name, amount) VALUES " + costs);
        // Emptying both strings also resets the separators: the first row of a batch gets no
        // leading comma.
        purchases.clear();
        costs.clear();
      }
    }
    return scope->commit();
  });
  if (!filled) die(filled.error());
}

// Times the whole road from JSON arguments to answer text. An error ends the run, so a failed
// command is never timed as a fast one.
std::string by_command(int per_page) {
  auto answer =
      commands::dispatch_command(g_app, "get_purchases", R"({"page":1,"perPage":)" + std::to_string(per_page) + "}");
  if (!answer) die(answer.error());
  return *answer;
}

std::string write_page(records::PaginatedResponse<records::Purchase> page) {
  std::string text;
  json::Writer out(text);
  records::write(out, page);
  return text;
}

// Takes the database its caller already holds open, so that the count and the page run inside the
// same with_open_database call.
std::int64_t count_purchases(db::Database& db) {
  auto counts = db.query(kCount, {}, db::single<std::int64_t>());
  if (!counts) die(counts.error());
  return counts->empty() ? 0 : counts->front();
}

// Page 1 means offset 0, so only the limit varies. A failed page query leaves the lambda through
// KORVEL_TRY and ends the run at die.
std::string by_hand(int per_page) {
  auto text = store::with_open_database(g_app.db, [&](db::Database& db) -> Result<std::string> {
    const std::int64_t total = count_purchases(db);
    KORVEL_TRY(auto items,
               db.query(kPage, db::params(std::int64_t{per_page}, std::int64_t{0}), trade::map_purchase_with_costs()));
    return write_page(records::make_page(std::move(items), total, 1, per_page));
  });
  if (!text) die(text.error());
  return *text;
}

// The page first, then one additional-cost sum per purchase on it.
std::string per_row(int per_page) {
  // Runs one count, one page and one sum per row: 10,002 statements for the full page, 12 for the
  // page of ten.
  auto text = store::with_open_database(g_app.db, [&](db::Database& db) -> Result<std::string> {
    const std::int64_t total = count_purchases(db);
    KORVEL_TRY(auto items,
               db.query(kPagePerRow, db::params(std::int64_t{per_page}, std::int64_t{0}), trade::map_purchase()));
    for (auto& purchase : items) {
      // SUM over no rows is NULL, which COALESCE turns into 0; ids divisible by 4 need this.
      auto sums = db.query("SELECT COALESCE(SUM(amount), 0) FROM purchase_additional_costs WHERE purchase_id = ?",
                           db::params(purchase.id), db::single<double>());
      // A failed sum also reads as 0 here and does not stop the run.
      purchase.additional_cost = sums && !sums->empty() ? sums->front() : 0;
    }
    return write_page(records::make_page(std::move(items), total, 1, per_page));
  });
  if (!text) die(text.error());
  return *text;
}

void BM_All_Command(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(by_command(kPurchases));
}
void BM_All_Plain(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(by_hand(kPurchases));
}
void BM_All_PerRow(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(per_row(kPurchases));
}
void BM_First10_Command(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(by_command(10));
}
void BM_First10_Plain(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(by_hand(10));
}
void BM_First10_PerRow(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(per_row(10));
}
// The function names become the keys that print_ratios looks up, so renaming one silently drops
// its summary line.
BENCHMARK(BM_All_Command)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All_PerRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_First10_Command)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_First10_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_First10_PerRow)->Unit(benchmark::kMicrosecond);

void print_ratios(const korvel::bench::RatioReporter& r, const char* what, const std::string& name) {
  auto ours = r.seconds.find("BM_" + name + "_Command");
  auto plain = r.seconds.find("BM_" + name + "_Plain");
  auto rows = r.seconds.find("BM_" + name + "_PerRow");
  // A --benchmark_filter that leaves out one of the three leaves nothing to compare, so no line is
  // printed.
  if (ours == r.seconds.end() || plain == r.seconds.end() || rows == r.seconds.end()) return;
  std::printf("%s: command %.3f ms, by hand %.3f ms, ratio %.3f; per-row sums %.3f ms (%.3f x by hand)\n", what,
              ours->second * 1e3, plain->second * 1e3, ours->second / plain->second, rows->second * 1e3,
              rows->second / plain->second);
}

}  // namespace

int main(int argc, char** argv) {
  korvel::bench::initialize(argc, argv);
  // Declared outside the inner block so that it outlives the db_close at the block's end; the
  // global g_app would otherwise still hold its connection when the server goes.
  korvel::bench::PrivateServer server;
  int status = 0;
  {
    test::use_fresh_database_env();
    g_app.session.sign_in({1, "bench"});
    if (auto opened = commands::dispatch_command(g_app, "db_open", R"({"dbName":"db"})"); !opened) die(opened.error());
    fill_tables();
    // All roads must give the same answer before their times mean anything.
    for (int per_page : {kPurchases, 10}) {
      // Compares the texts byte for byte. A difference skips the timing and makes the exit status
      // 1, but the database is still closed below.
      if (by_command(per_page) != by_hand(per_page) || per_row(per_page) != by_hand(per_page)) {
        std::fprintf(stderr, "the answers for perPage %d differ\n", per_page);
        status = 1;
      }
    }
    if (status == 0) {
      korvel::bench::RatioReporter reporter;
      benchmark::RunSpecifiedBenchmarks(&reporter);
      print_ratios(reporter, "get_purchases, 10,000 purchases in one page", "All");
      print_ratios(reporter, "get_purchases, first page of 10", "First10");
    }
    (void)commands::dispatch_command(g_app, "db_close", "{}");
  }
  benchmark::Shutdown();
  return status;
}
