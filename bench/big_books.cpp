// The screens that read the big tables, over books of 1,000, 10,000 and 100,000
// sales (bench/shop_books.h): the sales page's first page as the page asks for it,
// the same with a search, the stock page's whole list, and the whole of 2024 in the
// sales report (its three statements through db_query). Prints each median, how it
// grows from 10,000 to 100,000 sales, and how the server reads the first page.
//   ./bench_big_books [--benchmark_min_time=0.5]
// Uses the test run's private MariaDB, or one of its own (bench_support.h).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_support.h"
#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "db_commands/statement_commands.h"
#include "records/describe.h"
#include "shop_books.h"
#include "startup/schema.h"
#include "support/test_db.h"

namespace {

using namespace korvel;

constexpr std::array<int, 3> kSizes{1000, 10000, 100000};

// What the sales page sends when it opens, and when the user types a search.
constexpr const char* kPageOne = R"({"page":1,"perPage":10,"search":null,"sortBy":"date","sortOrder":"desc"})";
constexpr const char* kSearched = R"({"page":1,"perPage":10,"search":"77","sortBy":"date","sortOrder":"desc"})";

const nlohmann::json kYear = nlohmann::json::array({"2024-01-01", "2024-12-31"});

struct Books {
  int sales;
  commands::AppState app;
};
std::array<std::unique_ptr<Books>, kSizes.size()> g_books;

std::string run(Books& b, const char* command, const char* args) {
  auto answer = commands::dispatch_command(b.app, command, args);
  if (!answer) {
    std::fprintf(stderr, "%s: %s\n", command, answer.error().c_str());
    std::exit(1);
  }
  return *answer;
}

std::size_t year_report(Books& b) {
  std::size_t bytes = 0;
  for (const auto& s : bench::kSalesReport) {
    auto rows = db_commands::db_query(b.app.db, s.sql, kYear);
    if (!rows) {
      std::fprintf(stderr, "%s: %s\n", s.name, rows.error().c_str());
      std::exit(1);
    }
    bytes += records::to_json(*rows).size();
  }
  return bytes;
}

void open_books(Books& b) {
  {
    auto slot = b.app.db.lock();
    (*slot)->emplace(test::fresh_database());
    if (!(**slot)->open()) std::exit(1);
    db::Database& db = ***slot;
    if (auto made = startup::init_schema(db); !made) {
      std::fprintf(stderr, "%s\n", made.error().c_str());
      std::exit(1);
    }
    bench::fill_shop(db, b.sales);
  }
  b.app.session.sign_in({1, "bench"});
}

// How the server reads the first page and the search's count on the biggest books.
void print_plans(Books& b) {
  auto slot = b.app.db.lock();
  db::Database& db = ***slot;
  const char* statements[] = {
      "EXPLAIN SELECT s.id FROM sales s ORDER BY s.date DESC, s.id DESC LIMIT 10 OFFSET 0",
      "EXPLAIN SELECT s.id FROM sales s ORDER BY s.date DESC, s.created_at DESC, s.id DESC LIMIT 10 OFFSET 0",
      "EXPLAIN SELECT COUNT(*) FROM sales s",
  };
  for (const char* sql : statements) {
    auto plan = db.query_values(sql, {});
    if (!plan) continue;
    std::printf("%s\n", sql);
    for (const auto& row : *plan) {
      std::string line = "   ";
      for (const auto& cell : row) line += (cell.is_string() ? cell.get<std::string>() : cell.dump()) + " | ";
      std::printf("%s\n", line.c_str());
    }
  }
}

struct Screen {
  const char* name;
  void (*run)(Books&);
};

const Screen kScreens[] = {
    {"sales_page1", [](Books& b) { benchmark::DoNotOptimize(run(b, "get_sales", kPageOne)); }},
    {"sales_search", [](Books& b) { benchmark::DoNotOptimize(run(b, "get_sales", kSearched)); }},
    {"stock_page", [](Books& b) { benchmark::DoNotOptimize(run(b, "get_stock_by_batches", "{}")); }},
    {"year_report", [](Books& b) { benchmark::DoNotOptimize(year_report(b)); }},
};

std::string label(const Screen& s, const Books& b) { return std::string(s.name) + "/" + std::to_string(b.sales); }

void BM_Screen(benchmark::State& state, const Screen* screen, Books* books) {
  for (auto _ : state) screen->run(*books);
}

}  // namespace

int main(int argc, char** argv) {
  bench::initialize(argc, argv);
  bench::PrivateServer server;
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    g_books[i] = std::make_unique<Books>();
    g_books[i]->sales = kSizes[i];
    open_books(*g_books[i]);
  }
  Books& biggest = *g_books.back();
  print_plans(biggest);
  std::printf("stock page: %zu bytes; year report: %zu bytes\n", run(biggest, "get_stock_by_batches", "{}").size(),
              year_report(biggest));

  for (const Screen& s : kScreens)
    for (auto& b : g_books)
      benchmark::RegisterBenchmark(label(s, *b).c_str(), BM_Screen, &s, b.get())->Unit(benchmark::kMillisecond);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nmedians (ms)      %10s %10s %10s   100k/10k\n", "1k", "10k", "100k");
  for (const Screen& s : kScreens) {
    std::printf("%-16s", s.name);
    for (auto& b : g_books) std::printf(" %10.2f", reporter.seconds[label(s, *b)] * 1e3);
    const double small = reporter.seconds[label(s, *g_books[1])], big = reporter.seconds[label(s, biggest)];
    std::printf("   %6.2f\n", small > 0 ? big / small : 0.0);
  }
  for (auto& b : g_books) b->app.db.lock().value()->reset();
  benchmark::Shutdown();
  return 0;
}
