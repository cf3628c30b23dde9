// The reports' main statements through db_query over a shop's years of data:
// 100,000 sales of 3 lines each, 20,000 each of purchases, expenses and account
// transactions, over three years. For a one-week range each statement runs with
// the date prefix indexes and without them (same answers, checked); then the
// whole-year sales report (main, lines, payments) must answer.
//   ./bench_reports [--benchmark_min_time=1]
// Uses the test run's private MariaDB, or one of its own (bench_support.h).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "db/commands/statement_commands.h"
#include "bench_support.h"
#include "records/describe.h"
#include "startup/migrations.h"
#include "startup/schema.h"
#include "support/test_db.h"

namespace {

using namespace korvel;

db::DbState g_state;

struct Statement {
  const char* name;
  const char* sql;
};

// The interface's builders send these texts (ui/src/accounts/reports/).
constexpr std::array<Statement, 4> kMain{{
    {"sales",
     "SELECT s.id, s.date, c.full_name as customer_name, s.total_amount, s.base_amount, (s.paid_amount * "
     "s.exchange_rate) as paid_amount, (s.base_amount - s.paid_amount * s.exchange_rate) as remaining_amount, "
     "s.notes, curr.name as currency_name, s.exchange_rate FROM sales s LEFT JOIN customers c ON s.customer_id = "
     "c.id LEFT JOIN currencies curr ON s.currency_id = curr.id WHERE s.date >= ? AND s.date <= ? ORDER BY s.date "
     "DESC, s.id DESC"},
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

constexpr std::array<Statement, 2> kSalesDetail{{
    {"sale lines",
     "SELECT si.sale_id, si.product_id, p.name as product_name, si.per_price, si.amount, si.total, u.name as "
     "unit_name FROM sale_items si JOIN sales s ON si.sale_id = s.id LEFT JOIN products p ON si.product_id = p.id "
     "LEFT JOIN units u ON si.unit_id = u.id WHERE s.date >= ? AND s.date <= ? ORDER BY si.sale_id, si.id"},
    {"sale payments",
     "SELECT sp.sale_id, sp.amount, sp.base_amount, sp.date as payment_date, a.name as account_name, curr.name as "
     "currency_name FROM sale_payments sp JOIN sales s ON sp.sale_id = s.id LEFT JOIN accounts a ON sp.account_id "
     "= a.id LEFT JOIN currencies curr ON sp.currency_id = curr.id WHERE s.date >= ? AND s.date <= ? ORDER BY "
     "sp.sale_id, sp.date"},
}};

const nlohmann::json kWeek = nlohmann::json::array({"2024-05-06", "2024-05-12"});
const nlohmann::json kYear = nlohmann::json::array({"2024-01-01", "2024-12-31"});

// A day of the three years 2022-2024 for row number `seq` (the sequence engine's rows).
#define KORVEL_DAY(n) "DATE_FORMAT(DATE_ADD('2022-01-01', INTERVAL (" n ") % 1096 DAY), '%Y-%m-%d')"

constexpr std::array<const char*, 12> kFill{
    "INSERT INTO customers (full_name, phone, address) SELECT CONCAT('مشتری ', seq), '0700', 'کابل' FROM "
    "seq_1_to_200",
    "INSERT INTO suppliers (full_name, phone, address) SELECT CONCAT('تمویل کننده ', seq), '0700', 'کابل' FROM "
    "seq_1_to_50",
    "INSERT INTO products (name, price) SELECT CONCAT('محصول ', seq), 10 + seq FROM seq_1_to_300",
    "INSERT INTO accounts (name, currency_id) SELECT CONCAT('حساب ', seq), 1 FROM seq_1_to_5",
    "INSERT INTO expense_types (name) SELECT CONCAT('نوع ', seq) FROM seq_1_to_12",
    "INSERT INTO sales (customer_id, date, currency_id, exchange_rate, total_amount, base_amount, paid_amount) "
    "SELECT 1 + seq % 200, " KORVEL_DAY("seq * 7") ", 1, 1, 300 + seq % 500, 300 + seq % 500, seq % 300 FROM "
    "seq_1_to_100000",
    "INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total) SELECT s.id, 1 + (s.id * 3 + "
    "k.seq) % 300, 1, 100, 1 + k.seq, 100 * (1 + k.seq) FROM sales s JOIN seq_0_to_2 k",
    "INSERT INTO sale_payments (sale_id, account_id, currency_id, amount, base_amount, date) SELECT id, 1 + id % 5, "
    "1, paid_amount, paid_amount, date FROM sales WHERE paid_amount > 0",
    "INSERT INTO purchases (supplier_id, date, currency_id, total_amount) SELECT 1 + seq % 50, " KORVEL_DAY(
        "seq * 11") ", 1, 1000 + seq % 900 FROM seq_1_to_20000",
    "INSERT INTO purchase_items (purchase_id, product_id, unit_id, per_price, amount, total) SELECT id, 1 + id % "
    "300, 1, 50, 20, 1000 FROM purchases",
    "INSERT INTO expenses (expense_type_id, account_id, amount, currency, rate, total, date) SELECT 1 + seq % 12, "
    "1 + seq % 5, 10 + seq % 90, 'افغانی', 1, 10 + seq % 90, " KORVEL_DAY("seq * 13") " FROM seq_1_to_20000",
    "INSERT INTO account_transactions (account_id, transaction_type, amount, currency, rate, total, "
    "transaction_date) SELECT 1 + seq % 5, IF(seq % 3 = 0, 'withdraw', 'deposit'), seq % 700, 'افغانی', 1, seq % "
    "700, " KORVEL_DAY("seq * 17") " FROM seq_1_to_20000",
};
#undef KORVEL_DAY

constexpr std::array<const char*, 4> kDropIndexes{
    "DROP INDEX idx_sales_date ON sales",
    "DROP INDEX idx_purchases_date ON purchases",
    "DROP INDEX idx_expenses_date ON expenses",
    "DROP INDEX idx_account_transactions_date ON account_transactions",
};

void run_or_exit(const char* what, Result<void> done) {
  if (done) return;
  std::fprintf(stderr, "%s: %s\n", what, done.error().c_str());
  std::exit(1);
}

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

std::string answer(const char* sql, const nlohmann::json& params) {
  auto rows = db::db_query(g_state, sql, params);
  if (!rows) run_or_exit(sql, fail(rows.error()));
  return records::to_json(*rows);
}

void BM_Week(benchmark::State& state, const char* sql) {
  for (auto _ : state) benchmark::DoNotOptimize(answer(sql, kWeek));
}

// The median of the repetitions, by benchmark name.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        seconds[run.run_name.function_name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  }
  std::map<std::string, double> seconds;
};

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
  args.insert(args.begin() + 1, {repetitions, only_aggregates});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());

  bench::PrivateServer server;
  {
    auto slot = g_state.lock();
    (*slot)->emplace(test::fresh_database());
    if (!(**slot)->open()) return 1;
  }
  with_db([](db::Database& db) { run_or_exit("schema", startup::init_schema(db)); });
  auto fill_start = std::chrono::steady_clock::now();
  execute_all(kFill);
  with_db([](db::Database& db) {
    for (const char* table : {"sales", "sale_items", "purchases", "expenses", "account_transactions"})
      (void)db.execute(std::string("ANALYZE TABLE ") + table);
  });
  std::printf("filled in %.1f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - fill_start).count());

  std::map<std::string, std::string> indexed_answers;
  for (const auto& s : kMain) {
    indexed_answers[s.name] = answer(s.sql, kWeek);
    benchmark::RegisterBenchmark((std::string("indexed/") + s.name).c_str(), BM_Week, s.sql)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("plain/") + s.name).c_str(), BM_Week, s.sql)
        ->Unit(benchmark::kMillisecond);
  }

  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter, "^indexed/");
  execute_all(kDropIndexes);
  int status = 0;
  for (const auto& s : kMain)
    if (answer(s.sql, kWeek) != indexed_answers[s.name]) {
      std::fprintf(stderr, "%s: the answers with and without the index differ\n", s.name);
      status = 1;
    }
  benchmark::RunSpecifiedBenchmarks(&reporter, "^plain/");
  with_db([](db::Database& db) { startup::add_report_date_indexes(db); });

  std::printf("\none week, median of 5 (with index / without):\n");
  for (const auto& s : kMain) {
    double with = reporter.seconds["indexed/" + std::string(s.name)];
    double without = reporter.seconds["plain/" + std::string(s.name)];
    std::printf("  %-10s %8.3f ms / %8.3f ms  = %5.1fx faster\n", s.name, with * 1e3, without * 1e3,
                with > 0 ? without / with : 0.0);
  }

  std::printf("\nthe whole of 2024, the sales report's three statements:\n");
  for (const auto& s : {kMain[0], kSalesDetail[0], kSalesDetail[1]}) {
    std::size_t bytes = 0;
    double took = seconds_of(s.sql, kYear, bytes);
    std::printf("  %-14s %8.1f ms, %zu bytes of answer\n", s.name, took * 1e3, bytes);
  }
  g_state.lock().value()->reset();
  benchmark::Shutdown();
  return status;
}
