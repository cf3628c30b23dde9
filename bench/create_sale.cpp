// create_sale through the command table against the bare cost of its statements:
// A is one sale of 10 lines (one on each of 10 batches that 5 sale lines already
// draw on), 2 additional costs and an amount paid at once, with the posting
// accounts in place; the sale is deleted again outside the timing. N is the number
// of statements A sends, read from the server's Com_* counters of the connection;
// B is N executions of a prepared "SELECT 1" on the same loopback connection. One
// scope and one commit make the commit the only flush, so A should stay within 2 × B.
//
// Uses the test run's private MariaDB when its info file is there (after
// `ctest -R test_mariadb_start`, or KORVEL_TEST_DB_INFO naming one); otherwise
// starts a private server of its own for the run and stops it at the end.
//
// Tills: one sale of one line on one shared batch, made and deleted again, by one
// till and by three tills (each an app with its own connection) at once. The ratio
// of their times per sale is the throughput three tills get over one: the locks
// should serialise no more than the shared batch and accounts need.
//   ./bench_create_sale [--benchmark_min_time=2]
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bench_support.h"
#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "store/locked_database.h"
#include "support/test_db.h"

namespace {

using namespace korvel;
using nlohmann::json;

constexpr int kBatches = 10;
constexpr int kLinesPerBatch = 5;

commands::AppState g_app;
std::string g_request;
long long g_statements = 0;

constexpr int kTills = 3;
std::array<std::unique_ptr<commands::AppState>, kTills> g_tills;
std::string g_till_request;

void die(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  std::exit(1);
}

void run(db::Database& db, const std::string& sql) {
  if (auto done = db.execute(sql); !done) die(done.error() + " | " + sql);
}

// A customer, the posting accounts, 10 batches of 1,000 and 5 sold lines on each.
void fill_tables() {
  auto filled = store::with_open_database(g_app.db, [](db::Database& db) -> Result<void> {
    run(db, "INSERT INTO customers (full_name, phone, address) VALUES ('Rahimi', '0700', 'Kabul')");
    run(db, "INSERT INTO suppliers (full_name, phone, address) VALUES ('Karimi Traders', '0700', 'Kabul')");
    run(db, "INSERT INTO products (name) VALUES ('Tea')");
    run(db,
        "INSERT INTO accounts (name, account_type, currency_id) VALUES ('Accounts Receivable', 'Asset', 1), "
        "('Sales', 'Revenue', 1), ('Cash', 'Asset', 1)");
    run(db, "INSERT INTO sales (customer_id, date) VALUES (1, '2024-01-01')");
    for (int b = 1; b <= kBatches; ++b) {
      run(db, "INSERT INTO purchases (supplier_id, date, batch_number) VALUES (1, '2024-01-01', 'B-" +
                  std::to_string(b) + "')");
      run(db, "INSERT INTO purchase_items (purchase_id, product_id, unit_id, per_price, amount, total) VALUES (" +
                  std::to_string(b) + ", 1, 1, 10, 1000, 10000)");
      for (int l = 0; l < kLinesPerBatch; ++l)
        run(db,
            "INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total, purchase_item_id) "
            "VALUES (1, 1, 1, 12, 2, 24, " +
                std::to_string(b) + ")");
    }
    return {};
  });
  if (!filled) die(filled.error());
}

// The tills' batch: one of stock enough for every run, after the ten above.
constexpr int kTillBatch = kBatches + 1;

void fill_till_batch() {
  auto filled = store::with_open_database(g_app.db, [](db::Database& db) -> Result<void> {
    run(db, "INSERT INTO purchases (supplier_id, date, batch_number) VALUES (1, '2024-01-01', 'B-TILLS')");
    run(db, "INSERT INTO purchase_items (purchase_id, product_id, unit_id, per_price, amount, total) VALUES (" +
                std::to_string(kTillBatch) + ", 1, 1, 10, 1000000000, 10000000000)");
    return {};
  });
  if (!filled) die(filled.error());
  g_till_request = json{
      {"customerId", 1},
      {"date", "2024-06-01"},
      {"notes", "till"},
      {"currencyId", nullptr},
      {"exchangeRate", 1},
      {"paidAmount", 10},
      {"additionalCosts", json::array()},
      {"items", json::array({json::array({1, 1, 12.5, 2, kTillBatch, "retail", nullptr, 0})})},
      {"serviceItems", json::array()},
      {"orderDiscountType", nullptr},
      {"orderDiscountValue",
       0}}.dump();
}

void open_tills() {
  for (auto& till : g_tills) {
    till = std::make_unique<commands::AppState>();
    till->session.sign_in({1, "bench"});
    if (auto opened = commands::dispatch_command(*till, "db_open", R"({"dbName":"db"})"); !opened) die(opened.error());
  }
}

std::string request() {
  json items = json::array();
  for (int b = 1; b <= kBatches; ++b)
    items.push_back(json::array({1, 1, 12.5, 3, b, "retail", b % 2 ? json("percent") : json(nullptr), 5}));
  return json{{"customerId", 1},
              {"date", "2024-06-01"},
              {"notes", "bench"},
              {"currencyId", nullptr},
              {"exchangeRate", 1},
              {"paidAmount", 100},
              {"additionalCosts", json::array({json::array({"delivery", 15}), json::array({"boxes", 4.5})})},
              {"items", items},
              {"serviceItems", json::array()},
              {"orderDiscountType", "fixed"},
              {"orderDiscountValue", 10}}
      .dump();
}

std::int64_t create_sale() {
  auto answer = commands::dispatch_command(g_app, "create_sale", g_request);
  if (!answer) die(answer.error());
  return json::parse(*answer)["id"].get<std::int64_t>();
}

void delete_sale(std::int64_t id) {
  if (auto gone = commands::dispatch_command(g_app, "delete_sale", json{{"id", id}}.dump()); !gone) die(gone.error());
}

// The connection's Com_* counters but the SHOW that reads them.
std::map<std::string, long long> counters() {
  std::map<std::string, long long> out;
  auto read = store::with_open_database(g_app.db, [&](db::Database& db) -> Result<void> {
    auto rows = db.query_values("SHOW SESSION STATUS LIKE 'Com\\_%'", {});
    if (!rows) return fail(rows.error());
    for (const auto& row : *rows) {
      const std::string name = row[0].get<std::string>();
      if (name != "Com_show_status") out[name] = std::stoll(row[1].get<std::string>());
    }
    return {};
  });
  if (!read) die(read.error());
  return out;
}

// Statements one create_sale sends, once its statements are prepared. A prepared
// statement's execution also counts under its own kind (Com_insert, Com_select), so
// only the protocol's commands are summed: executions, prepares and plain texts.
long long count_statements() {
  delete_sale(create_sale());
  const auto before = counters();
  const std::int64_t id = create_sale();
  const auto after = counters();
  delete_sale(id);
  long long executes = 0, texts = 0;
  for (const auto& [name, value] : after) {
    const long long delta = value - before.at(name);
    if (delta == 0) continue;
    std::printf("  %s +%lld\n", name.c_str(), delta);
    if (name == "Com_stmt_execute" || name == "Com_stmt_prepare")
      executes += delta;
    else if (name == "Com_begin" || name == "Com_commit" || name == "Com_rollback")
      texts += delta;
  }
  return executes + texts;
}

void BM_CreateSale(benchmark::State& state) {
  for (auto _ : state) {
    const std::int64_t id = create_sale();
    state.PauseTiming();
    delete_sale(id);
    state.ResumeTiming();
  }
}

void BM_SelectOne(benchmark::State& state) {
  for (auto _ : state) {
    auto done = store::with_open_database(g_app.db, [](db::Database& db) -> Result<void> {
      for (long long i = 0; i < g_statements; ++i) {
        auto one = db.query("SELECT 1", {}, db::single<std::int64_t>());
        if (!one) return fail(one.error());
      }
      return {};
    });
    if (!done) die(done.error());
  }
}
// One sale on the tills' batch, made and deleted by the benchmark thread's own till.
void till_sale(benchmark::State& state) {
  commands::AppState& till = *g_tills[static_cast<std::size_t>(state.thread_index())];
  for (auto _ : state) {
    auto answer = commands::dispatch_command(till, "create_sale", g_till_request);
    if (!answer) {
      state.SkipWithError(answer.error().c_str());
      break;
    }
    const auto id = json::parse(*answer)["id"].get<std::int64_t>();
    if (auto gone = commands::dispatch_command(till, "delete_sale", json{{"id", id}}.dump()); !gone) {
      state.SkipWithError(gone.error().c_str());
      break;
    }
  }
}
void BM_OneTill(benchmark::State& state) { till_sale(state); }
void BM_ThreeTills(benchmark::State& state) { till_sale(state); }

BENCHMARK(BM_CreateSale)->Unit(benchmark::kMicrosecond);
// With several threads the time per iteration is the wall time over all threads' sales.
BENCHMARK(BM_OneTill)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ThreeTills)->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(kTills);
BENCHMARK(BM_SelectOne)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  korvel::bench::initialize(argc, argv);
  korvel::bench::PrivateServer server;
  {
    test::use_fresh_database_env();
    g_app.session.sign_in({1, "bench"});
    if (auto opened = commands::dispatch_command(g_app, "db_open", R"({"dbName":"db"})"); !opened) die(opened.error());
    fill_tables();
    fill_till_batch();
    open_tills();
    g_request = request();
    g_statements = count_statements();
    std::printf("N = %lld statements per create_sale\n", g_statements);

    korvel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto a = reporter.seconds.find("BM_CreateSale"), b = reporter.seconds.find("BM_SelectOne");
    if (a != reporter.seconds.end() && b != reporter.seconds.end())
      std::printf("create_sale %.1f us, %lld x SELECT 1 %.1f us, A/B %.2f\n", a->second * 1e6, g_statements,
                  b->second * 1e6, a->second / b->second);
    const auto one = reporter.seconds.find("BM_OneTill"), three = reporter.seconds.find("BM_ThreeTills");
    if (one != reporter.seconds.end() && three != reporter.seconds.end())
      std::printf("one till %.1f us per sale, three tills %.1f us per sale, throughput ratio %.2f\n", one->second * 1e6,
                  three->second * 1e6, one->second / three->second);
    for (auto& till : g_tills) (void)commands::dispatch_command(*till, "db_close", "{}");
    (void)commands::dispatch_command(g_app, "db_close", "{}");
  }
  benchmark::Shutdown();
  return 0;
}
