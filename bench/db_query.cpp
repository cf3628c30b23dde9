// db_query against a plain Connector/C prepared-statement loop that builds the
// same JSON answer: a 10,000-row, 8-column table read whole, and a single-row
// lookup by key. Prints both times and their ratio.
//
// Uses the test run's private MariaDB when its info file is there (after
// `ctest -R test_mariadb_start`, or KORVEL_TEST_DB_INFO naming one); otherwise
// starts a private server of its own for the run and stops it at the end.
//   ./bench_db_query [--benchmark_min_time=2]
// Each benchmark runs five times, interleaved; the ratios compare the medians.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "db_commands/statement_commands.h"
#include "json/writer.h"
#include "records/describe.h"
#include "support/test_db.h"

namespace {

using namespace korvel;

// fill_table gives the rows the ids 1 to kRows without gaps, so the lookup benchmarks' key % kRows
// + 1 finds a row every time.
constexpr int kRows = 10000;
// PlainLoop::run binds its buffers by position, so both statements must name these eight columns
// in this order, in step with the types bound there.
constexpr const char* kAll = "SELECT id, name, price, qty, note, created_at, code, rate FROM bench_rows";
constexpr const char* kOne = "SELECT id, name, price, qty, note, created_at, code, rate FROM bench_rows WHERE id = ?";

// main sets these options before anything connects; fill_table, g_state and each PlainLoop then
// open connections of their own from them.
db::ConnectOptions g_opts;
db::DbState g_state;

void fill_table() {
  db::Database db(g_opts);
  if (!db.open() ||
      !db.execute("CREATE TABLE bench_rows (id BIGINT PRIMARY KEY, name VARCHAR(64) NOT NULL, price DOUBLE NOT NULL, "
                  "qty INT NOT NULL, note TEXT NULL, created_at DATETIME NOT NULL, code VARCHAR(16) NOT NULL, "
                  "rate DOUBLE NOT NULL)")) {
    std::fprintf(stderr, "cannot create the table\n");
    std::exit(1);
  }
  // One transaction spans all the inserts, so the server commits once instead of 10,000 times.
  auto scope = db.begin();
  for (int id = 1; id <= kRows; ++id) {
    // created_at is left out here and put in below. Id 42 gives price 52.5, qty 42, a NULL note
    // because 42 % 3 is 0, and rate 1.0 / (0 + 1) = 1; id 2 gives rate 1/3, so the comparison in
    // main also covers how long fractions are written.
    db::Params p = db::params(std::int64_t{id}, "محصول شماره " + std::to_string(id), id * 1.25, id % 97,
                              id % 3 == 0 ? std::optional<std::string>() : std::optional("note " + std::to_string(id)),
                              "P-" + std::to_string(id), 1.0 / (id % 7 + 1));
    // Index 5 is the place of created_at, after id, name, price, qty and note; code and rate move
    // up by one. Id 125 gets second 125 % 60 = 5.
    p.insert(p.begin() + 5, db::Date{2024, 3, 5, 7, 8, static_cast<std::uint8_t>(id % 60), 0});
    if (!db.execute("INSERT INTO bench_rows VALUES (?, ?, ?, ?, ?, ?, ?, ?)", std::move(p))) std::exit(1);
  }
  if (!scope || !scope->commit()) std::exit(1);
}

// The hand-written loop: one statement prepared once, fixed bind buffers.
class PlainLoop {
 public:
  explicit PlainLoop(const char* sql) {
    mysql_ = mysql_init(nullptr);
    // The option takes effect at the connect that follows. The names hold Persian text, which has
    // to arrive as UTF-8 for the two answers to match.
    mysql_optionsv(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(mysql_, g_opts.host.c_str(), g_opts.user->c_str(), g_opts.password->c_str(),
                            g_opts.database->c_str(), g_opts.port, nullptr, 0)) {
      std::fprintf(stderr, "%s\n", mysql_error(mysql_));
      std::exit(1);
    }
    stmt_ = mysql_stmt_init(mysql_);
    if (mysql_stmt_prepare(stmt_, sql, std::strlen(sql)) != 0) std::exit(1);
    MYSQL_RES* meta = mysql_stmt_result_metadata(stmt_);
    MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    // The names are copied because the field array belongs to meta and goes when meta is freed.
    // The statement must return at least eight columns.
    for (unsigned i = 0; i < 8; ++i) names_.emplace_back(fields[i].name, fields[i].name_length);
    mysql_free_result(meta);
  }
  ~PlainLoop() {
    mysql_stmt_close(stmt_);
    mysql_close(mysql_);
  }

  // A null key is for a statement without a placeholder (kAll); kOne needs one. The bind is made
  // again in each call because param is a local and holds only the key's address, which must stay
  // valid until the execute.
  std::string run(const std::int64_t* key) {
    MYSQL_BIND param{};
    if (key != nullptr) {
      param.buffer_type = MYSQL_TYPE_LONGLONG;
      param.buffer = const_cast<std::int64_t*>(key);
      mysql_stmt_bind_param(stmt_, &param);
    }
    if (mysql_stmt_execute(stmt_) != 0) std::exit(1);
    std::int64_t id = 0, qty = 0;
    double price = 0, rate = 0;
    // In utf8mb4 a character takes up to four bytes, so VARCHAR(64) fits in 256 and VARCHAR(16) in
    // 64. The longest note is "note 10000", 10 bytes.
    char name[256], note[256], code[64];
    MYSQL_TIME created{};
    unsigned long lengths[8] = {};
    my_bool nulls[8] = {};
    MYSQL_BIND out[8]{};
    // The size matters for string buffers only; numbers and dates have a size fixed by their type,
    // hence the zeros below. Each fetch refills the length and null flag of its column.
    auto bind = [&](int i, enum_field_types type, void* buffer, unsigned long size) {
      out[i].buffer_type = type;
      out[i].buffer = buffer;
      out[i].buffer_length = size;
      out[i].length = &lengths[i];
      out[i].is_null = &nulls[i];
    };
    bind(0, MYSQL_TYPE_LONGLONG, &id, 0);
    bind(1, MYSQL_TYPE_STRING, name, sizeof name);
    bind(2, MYSQL_TYPE_DOUBLE, &price, 0);
    bind(3, MYSQL_TYPE_LONGLONG, &qty, 0);
    bind(4, MYSQL_TYPE_STRING, note, sizeof note);
    bind(5, MYSQL_TYPE_DATETIME, &created, 0);
    bind(6, MYSQL_TYPE_STRING, code, sizeof code);
    bind(7, MYSQL_TYPE_DOUBLE, &rate, 0);
    mysql_stmt_bind_result(stmt_, out);

    json::Writer w;
    w.begin_object();
    w.key("columns");
    w.begin_array();
    for (const auto& n : names_) w.text(n);
    w.end_array();
    w.key("rows");
    w.begin_array();
    // The result is not stored on the client first: each fetch overwrites the same buffers, so a
    // row must be written out before the next one. MYSQL_NO_DATA is nonzero and ends the loop
    // after the last row.
    while (mysql_stmt_fetch(stmt_) == 0) {
      w.begin_array();
      w.integer(id);
      w.text({name, lengths[1]});
      w.number(price);
      w.integer(qty);
      // note is the one column the table lets be NULL, so the others need no such test.
      if (nulls[4])
        w.null();
      else
        w.text({note, lengths[4]});
      char stamp[32];
      int n = std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u", created.year, created.month,
                            created.day, created.hour, created.minute, created.second);
      w.text({stamp, static_cast<std::size_t>(n)});
      w.text({code, lengths[6]});
      w.number(rate);
      w.end_array();
    }
    w.end_array();
    w.end_object();
    // The buffers bound above die with this call, and the statement must be free of its result
    // before run() executes it again.
    mysql_stmt_free_result(stmt_);
    return w.take();
  }

 private:
  MYSQL* mysql_;
  MYSQL_STMT* stmt_;
  std::vector<std::string> names_;
};

// Turning the rows into JSON text is part of the measured work, since PlainLoop::run also ends
// with a finished string.
std::string layer(const char* sql, const nlohmann::json& params) {
  auto answer = db_commands::db_query(g_state, sql, params);
  if (!answer) {
    std::fprintf(stderr, "%s\n", answer.error().c_str());
    std::exit(1);
  }
  return records::to_json(*answer);
}

void BM_AllRows_Layer(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(layer(kAll, nlohmann::json::array()));
}
void BM_AllRows_Plain(benchmark::State& state) {
  // Built outside the timed loop, so connecting and preparing stay out of the plain loop's time.
  PlainLoop loop(kAll);
  for (auto _ : state) benchmark::DoNotOptimize(loop.run(nullptr));
}
// The layer's own row reads with the cells written by hand into one buffer: the
// floor under db_query, whose remainder is its value rules (the UTF-8 check)
// and the copy of the rows into the answer.
void BM_AllRows_Rows(benchmark::State& state) {
  // The lock is held for the whole benchmark and so is not timed. Of the three stars, the first
  // opens the result of lock(), the second reaches the optional and the third the Database in it.
  auto slot = g_state.lock();
  db::Database& db = ***slot;
  for (auto _ : state) {
    json::Writer w;
    w.begin_object();
    w.key("columns");
    w.begin_array();
    // The names are asked for in every iteration, so their cost counts in this floor too.
    auto names = db.column_names(kAll);
    for (const auto& n : *names) w.text(n);
    w.end_array();
    w.key("rows");
    w.begin_array();
    auto done = db.for_each_row(kAll, {}, [&](const db::Row& row) -> Result<void> {
      w.begin_array();
      for (std::size_t i = 0; i < row.size(); ++i) {
        const db::Value& v = *row.at(i);
        // The writer call follows the type the value holds at run time; a value of none of these
        // four types, such as a NULL note, is written as null.
        if (auto* s = std::get_if<std::string>(&v))
          w.text(*s);
        else if (auto* n = std::get_if<std::int64_t>(&v))
          w.integer(*n);
        else if (auto* d = std::get_if<double>(&v))
          w.number(*d);
        else if (auto* t = std::get_if<db::Date>(&v))
          w.text(db::format_date(*t));
        else
          w.null();
      }
      w.end_array();
      return {};
    });
    w.end_array();
    w.end_object();
    if (!done) std::exit(1);
    benchmark::DoNotOptimize(w.take());
  }
}

void BM_Lookup_Layer(benchmark::State& state) {
  std::int64_t key = 0;
  for (auto _ : state) {
    // The keys run 1, 2, ... 10,000 and then 1 again (10,000 % 10,000 + 1), so successive lookups
    // ask for different rows. BM_Lookup_Plain walks the same sequence.
    key = key % kRows + 1;
    benchmark::DoNotOptimize(layer(kOne, nlohmann::json::array({key})));
  }
}
void BM_Lookup_Plain(benchmark::State& state) {
  PlainLoop loop(kOne);
  std::int64_t key = 0;
  for (auto _ : state) {
    key = key % kRows + 1;
    benchmark::DoNotOptimize(loop.run(&key));
  }
}
BENCHMARK(BM_AllRows_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllRows_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllRows_Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lookup_Plain)->Unit(benchmark::kMicrosecond);

// The keys are put together from the benchmark functions' names, such as BM_AllRows_Layer, so
// renaming a function silently drops its line. A ratio above 1 means the layer is slower than the
// plain loop.
void print_ratio(const korvel::bench::RatioReporter& r, const char* what, const std::string& name,
                 const char* layer = "Layer") {
  auto ours = r.seconds.find("BM_" + name + "_" + layer);
  auto plain = r.seconds.find("BM_" + name + "_Plain");
  // A benchmark left out by a filter on the command line has no entry.
  if (ours == r.seconds.end() || plain == r.seconds.end()) return;
  std::printf("%s: ours %.3f ms, plain loop %.3f ms, ratio %.3f\n", what, ours->second * 1e3, plain->second * 1e3,
              ours->second / plain->second);
}

}  // namespace

int main(int argc, char** argv) {
  korvel::bench::initialize(argc, argv);
  korvel::bench::PrivateServer server;
  int status = 0;
  {
    g_opts = test::fresh_database();
    fill_table();
    {
      // slot lives only in this block, so the lock is given back before layer() passes g_state on
      // to db_query.
      auto slot = g_state.lock();
      (*slot)->emplace(g_opts);
      if (!(**slot)->open()) return 1;
    }
    // Both roads must give the same answer before their times mean anything.
    std::int64_t key = 42;
    // Each temporary PlainLoop connects, runs once and disconnects. Row 42 has a NULL note, so the
    // lookup check covers null as well.
    if (layer(kAll, nlohmann::json::array()) != PlainLoop(kAll).run(nullptr) ||
        layer(kOne, nlohmann::json::array({key})) != PlainLoop(kOne).run(&key)) {
      std::fprintf(stderr, "the two answers differ\n");
      status = 1;
    } else {
      korvel::bench::RatioReporter reporter;
      benchmark::RunSpecifiedBenchmarks(&reporter);
      print_ratio(reporter, "db_query, 10,000 rows x 8 columns", "AllRows");
      print_ratio(reporter, "row reads alone, 10,000 rows x 8 columns", "AllRows", "Rows");
      print_ratio(reporter, "db_query, one row by key", "Lookup");
    }
    // Emptying the optional destroys the Database while the server object still exists.
    g_state.lock().value()->reset();
  }
  benchmark::Shutdown();
  return status;
}
