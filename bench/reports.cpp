// The reports' main statements through db_query over a shop's years of data
// (bench/shop_books.h): 100,000 sales of 3 lines each, 20,000 each of purchases,
// expenses and account transactions, over three years. For a one-week range each
// statement runs with the date indexes and without them (same answers, checked);
// then the whole-year sales report (main, lines, payments) must answer.
//   ./bench_reports [--benchmark_min_time=1]
// Uses the test run's private MariaDB, or one of its own (bench_support.h).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench_support.h"
#include "db_commands/statement_commands.h"
#include "records/describe.h"
#include "shop_books.h"
#include "startup/migrations.h"
#include "startup/schema.h"
#include "support/test_db.h"

namespace {

using namespace korvel;

// Shared by with_db, which locks it for direct statements, and by answer, which hands it to
// db_query.
db::DbState g_state;

using Statement = bench::ReportStatement;

// The interface's builders send these texts (ui/src/accounts/reports/).
constexpr std::array<Statement, 4> kMain{{
    {bench::kSalesReport[0].name, bench::kSalesReport[0].sql},
    {"purchases",
     "SELECT p.id, p.date, s.full_name as supplier_name, p.total_amount, p.notes, curr.name as currency_name FROM "
     "purchases p LEFT JOIN suppliers s ON p.supplier_id = s.id LEFT JOIN currencies curr ON p.currency_id = "
     "curr.id WHERE p.date >= ? AND p.date <= ? ORDER BY p.date DESC, p.id DESC"},
    {"expenses",
     "SELECT e.id, e.date, et.name as expense_type_name, e.amount, e.currency, e.rate, e.total, e.bill_no, "
     "e.description FROM expenses e LEFT JOIN expense_types et ON e.expense_type_id = et.id WHERE e.date >= ? AND "
     "e.date <= ? ORDER BY e.date DESC, e.id DESC"},
    {"accounts",
     "SELECT at.id, at.transaction_date, a.name as account_name, at.transaction_type, at.amount, at.currency, "
     "at.rate, at.total, at.notes FROM account_transactions at LEFT JOIN accounts a ON at.account_id = a.id WHERE "
     "at.transaction_date >= ? AND at.transaction_date <= ? ORDER BY at.transaction_date DESC, at.id DESC"},
}};

// Both ends count, as the statements use >= and <=, so this is seven days: of 100,000 sales spread
// evenly over 1,096 days, about 640.
const nlohmann::json kWeek = nlohmann::json::array({"2024-05-06", "2024-05-12"});
// A leap year of 366 days, about a third of the sales.
const nlohmann::json kYear = nlohmann::json::array({"2024-01-01", "2024-12-31"});

// Sales has three indexes to lose; one left behind could still serve the "plain" runs. Each must
// exist when dropped, as a failed DROP ends the run.
constexpr std::array<const char*, 6> kDropIndexes{
    "DROP INDEX idx_sales_date ON sales",       "DROP INDEX date_id ON sales",
    "DROP INDEX date_created_at_id ON sales",   "DROP INDEX idx_purchases_date ON purchases",
    "DROP INDEX idx_expenses_date ON expenses", "DROP INDEX idx_account_transactions_date ON account_transactions",
};

void run_or_exit(const char* what, Result<void> done) {
  if (done) return;
  std::fprintf(stderr, "%s: %s\n", what, done.error().c_str());
  std::exit(1);
}

// Holds the lock while f runs. The three stars go through the lock result, the guard and the
// optional to the database, so main must have emplaced one first.
template <class F>
void with_db(F&& f) {
  auto slot = g_state.lock();
  f(***slot);
}

void execute_all(const auto& statements) {
  with_db([&](db::Database& db) {
    for (const char* sql : statements) {
      auto done = db.execute(sql);
      if (!done) run_or_exit(sql, fail(done.error()));
    }
  });
}

// The JSON writing is part of what gets timed. The texts can be compared across plans because the
// four main statements break ties on date by id, which fixes the row order.
std::string answer(const char* sql, const nlohmann::json& params) {
  auto rows = db_commands::db_query(g_state, sql, params);
  if (!rows) run_or_exit(sql, fail(rows.error()));
  return records::to_json(*rows);
}

void BM_Week(benchmark::State& state, const char* sql) {
  for (auto _ : state) benchmark::DoNotOptimize(answer(sql, kWeek));
}

// The median of the repetitions, by benchmark name.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps the usual console table, then picks out the medians. The adjusted time is in the
  // benchmark's own unit, so 2.5 ms is divided by 1,000 and stored as 0.0025 s.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        seconds[run.run_name.function_name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  }
  // Keyed by registered name, such as "indexed/sales", and kept across both benchmark passes.
  std::map<std::string, double> seconds;
};

// A single run, not a median; bytes receives the length of the JSON answer.
double seconds_of(const char* sql, const nlohmann::json& params, std::size_t& bytes) {
  auto start = std::chrono::steady_clock::now();
  bytes = answer(sql, params).size();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=5";
  char only_aggregates[] = "--benchmark_report_aggregates_only=true";
  // Placed right after the program name, so the same flags given on the command line come later
  // and win. Without repetitions there would be no median to collect.
  args.insert(args.begin() + 1, {repetitions, only_aggregates});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());

  bench::PrivateServer server;
  {
    // The inner block gives the lock back before with_db takes it again.
    auto slot = g_state.lock();
    (*slot)->emplace(test::fresh_database());
    if (!(**slot)->open()) return 1;
  }
  with_db([](db::Database& db) { run_or_exit("schema", startup::init_schema(db)); });
  auto fill_start = std::chrono::steady_clock::now();
  with_db([](db::Database& db) { bench::fill_shop(db, 100000); });
  std::printf("filled in %.1f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - fill_start).count());

  // Taken while the indexes still exist, to be compared after they are dropped.
  std::map<std::string, std::string> indexed_answers;
  for (const auto& s : kMain) {
    indexed_answers[s.name] = answer(s.sql, kWeek);
    // Both names run the same function and statement; only the state of the tables differs, so the
    // prefix decides which pass a benchmark belongs to.
    benchmark::RegisterBenchmark((std::string("indexed/") + s.name).c_str(), BM_Week, s.sql)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("plain/") + s.name).c_str(), BM_Week, s.sql)
        ->Unit(benchmark::kMillisecond);
  }

  MedianReporter reporter;
  // The order matters: the indexed pass must finish before the indexes go, and the plain pass
  // starts only after that.
  benchmark::RunSpecifiedBenchmarks(&reporter, "^indexed/");
  execute_all(kDropIndexes);
  int status = 0;
  for (const auto& s : kMain)
    if (answer(s.sql, kWeek) != indexed_answers[s.name]) {
      std::fprintf(stderr, "%s: the answers with and without the index differ\n", s.name);
      status = 1;
    }
  benchmark::RunSpecifiedBenchmarks(&reporter, "^plain/");
  // Must wait until the last plain run is over, since those measure the tables without these
  // indexes.
  with_db([](db::Database& db) { startup::add_report_date_indexes(db); });

  std::printf("\none week, median of 5 (with index / without):\n");
  for (const auto& s : kMain) {
    // A name with no recorded median reads as 0 here, and the check on with below then avoids
    // dividing by it. Medians of 2 ms and 30 ms print as 15.0x.
    double with = reporter.seconds["indexed/" + std::string(s.name)];
    double without = reporter.seconds["plain/" + std::string(s.name)];
    std::printf("  %-10s %8.3f ms / %8.3f ms  = %5.1fx faster\n", s.name, with * 1e3, without * 1e3,
                with > 0 ? without / with : 0.0);
  }

  std::printf("\nthe whole of 2024, the sales report's three statements:\n");
  for (const auto& s : bench::kSalesReport) {
    std::size_t bytes = 0;
    double took = seconds_of(s.sql, kYear, bytes);
    std::printf("  %-14s %8.1f ms, %zu bytes of answer\n", s.name, took * 1e3, bytes);
  }
  // g_state is global and would outlive the server, a local of main, so the database is destroyed
  // here while the server still runs.
  g_state.lock().value()->reset();
  benchmark::Shutdown();
  return status;
}
