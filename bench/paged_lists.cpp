// get_customers and get_products through the command table against one
// hand-written Connector/C statement pair (COUNT, then the page) that writes the
// same JSON answer: 100,000 rows each, page 1 and page 5,000 of 20 rows, with and
// without a search. Prints each time and the ratio.
//
// Uses the test run's private MariaDB when its info file is there (after
// `ctest -R test_mariadb_start`, or KORVEL_TEST_DB_INFO naming one); otherwise
// starts a private server of its own for the run and stops it at the end.
//   ./bench_paged_lists [--benchmark_min_time=2]
// Each benchmark runs five times, interleaved; the ratios compare the medians.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "json/writer.h"
#include "startup/schema.h"
#include "support/test_db.h"

namespace {

using namespace korvel;

// With 20 rows a page this makes exactly 5,000 pages, so page 5,000 without a search is the last
// full one, at offset 99,980.
constexpr int kRows = 100000;
constexpr int kPerPage = 20;
// Of the numbers 1 to 100,000, 3,691 contain "77". That is 185 pages, so page 5,000 of a search
// lies past the end: its items are empty while the total is still counted.
constexpr const char* kSearch = "77";

// main puts an open Database into g_app.db before fill_tables, print_page_one_plans or ours() run.
// g_opts is kept beside it so that each PlainPair can connect to the same database.
commands::AppState g_app;
db::ConnectOptions g_opts;

// For statements whose row count does not matter: it is dropped, and a failure ends the program
// with the given label.
void must(const Result<std::uint64_t>& done, const char* what) {
  if (!done) {
    std::fprintf(stderr, "%s: %s\n", what, done.error().c_str());
    std::exit(1);
  }
}

// 100,000 customers and products; three rows share each creation second, so the
// id decides among them.
void fill_tables() {
  auto slot = g_app.db.lock();
  db::Database& db = ***slot;
  if (auto made = startup::init_schema(db); !made) {
    std::fprintf(stderr, "%s\n", made.error().c_str());
    std::exit(1);
  }
  // seq_1_to_100000 is a virtual table of MariaDB's Sequence engine with one column, seq, so a
  // single INSERT ... SELECT makes all the rows without a round trip for each.
  const std::string rows = " FROM seq_1_to_" + std::to_string(kRows);
  // Every third email is NULL, so the nullable path is compared too. seq 3, 4 and 5 all get
  // 00:00:01; the newest second, 33,333, holds only 99,999 and 100,000.
  must(db.execute("INSERT INTO customers (full_name, phone, address, email, notes, created_at) SELECT "
                  "CONCAT('مشتری ', seq), CONCAT('0700', seq), 'کابل', IF(seq % 3 = 0, NULL, CONCAT('c', seq, "
                  "'@mail.af')), NULL, TIMESTAMP('2024-01-01') + INTERVAL (seq DIV 3) SECOND" +
                  rows),
       "customers");
  // Every fourth stock_quantity is NULL, the rest run from 0 to 49. seq 6 gets price 7.5, stock 6
  // and the bar code 5906.
  must(db.execute("INSERT INTO products (name, description, price, stock_quantity, unit, bar_code, created_at) "
                  "SELECT CONCAT('محصول ', seq), 'توضیح', seq * 1.25, IF(seq % 4 = 0, NULL, seq % 50), 'عدد', "
                  "CONCAT('590', seq), TIMESTAMP('2024-01-01') + INTERVAL (seq DIV 3) SECOND" +
                  rows),
       "products");
  // The statistics a live table has had time to gather, so that plans do not flip mid-run.
  must(db.execute("ANALYZE TABLE customers, products"), "analyze");
}

// Picks the bind buffer and the writer call for a column in PlainPair::run. The Opt kinds are
// handled like their plain ones there, because null is read from the fetch's flag and not from the
// kind.
enum class Kind { Int, OptInt, Double, OptDouble, Text, OptText, Stamp };

// name is the key in the JSON answer; the column in the result is found by position alone.
struct Column {
  const char* name;
  Kind kind;
};

// The order must match the select list in customers_list, and the names must match the keys
// get_customers writes, or the comparison in main fails.
const std::vector<Column> kPartyColumns = {
    {"id", Kind::Int},        {"full_name", Kind::Text}, {"phone", Kind::Text},       {"address", Kind::Text},
    {"email", Kind::OptText}, {"notes", Kind::OptText},  {"created_at", Kind::Stamp}, {"updated_at", Kind::Stamp},
};
// Tied in the same way to the select list in products_list. price and stock_quantity are read as
// doubles, whatever numeric type the server sends.
const std::vector<Column> kProductColumns = {
    {"id", Kind::Int},
    {"name", Kind::Text},
    {"description", Kind::OptText},
    {"price", Kind::OptDouble},
    {"currency_id", Kind::OptInt},
    {"supplier_id", Kind::OptInt},
    {"stock_quantity", Kind::OptDouble},
    {"unit", Kind::OptText},
    {"image_path", Kind::OptText},
    {"bar_code", Kind::OptText},
    {"created_at", Kind::Stamp},
    {"updated_at", Kind::Stamp},
};

// What one list is for the hand-written pair: its two statements and its columns.
struct PlainList {
  std::string count_sql, count_search_sql, page_sql, page_search_sql;
  // The number of LIKE placeholders in the filter; run() binds the same pattern to each. It must
  // change together with the filter text.
  int slots;
  // Points to one of the constant vectors above, which outlive every list.
  const std::vector<Column>* columns;
};

PlainList customers_list() {
  const std::string filter = " WHERE (full_name LIKE ? OR phone LIKE ? OR email LIKE ?)";
  const std::string select =
      "SELECT id, full_name, phone, address, email, notes, created_at, updated_at FROM customers";
  // Rows created in the same second have no order of their own; the id settles it, so that both
  // roads cut the pages at the same rows.
  const std::string tail = " ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?";
  return {"SELECT COUNT(*) FROM customers",
          "SELECT COUNT(*) FROM customers" + filter,
          select + tail,
          select + filter + tail,
          3,
          &kPartyColumns};
}

PlainList products_list() {
  // Two placeholders here against three for customers, hence the 2 in slots below.
  const std::string filter = " WHERE (name LIKE ? OR bar_code LIKE ?)";
  const std::string select =
      "SELECT id, name, description, price, currency_id, supplier_id, stock_quantity, unit, image_path, bar_code, "
      "created_at, updated_at FROM products";
  const std::string tail = " ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?";
  return {"SELECT COUNT(*) FROM products",
          "SELECT COUNT(*) FROM products" + filter,
          select + tail,
          select + filter + tail,
          2,
          &kProductColumns};
}

// The hand-written pair: statements prepared once, fixed bind buffers, the answer
// written straight from them.
class PlainPair {
 public:
  // The body reads list_ and not list, which has been moved from by then.
  PlainPair(PlainList list, bool search) : list_(std::move(list)), search_(search) {
    mysql_ = mysql_init(nullptr);
    mysql_optionsv(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(mysql_, g_opts.host.c_str(), g_opts.user->c_str(), g_opts.password->c_str(),
                            g_opts.database->c_str(), g_opts.port, nullptr, 0)) {
      std::fprintf(stderr, "%s\n", mysql_error(mysql_));
      std::exit(1);
    }
    // Both statements share one connection, so run() has to finish with the count's result before
    // it executes the page.
    count_ = prepare(search ? list_.count_search_sql : list_.count_sql);
    page_ = prepare(search ? list_.page_search_sql : list_.page_sql);
  }
  ~PlainPair() {
    mysql_stmt_close(count_);
    mysql_stmt_close(page_);
    mysql_close(mysql_);
  }

  std::string run(std::int64_t page) {
    const std::string pattern = std::string("%") + kSearch + "%";
    unsigned long pattern_length = pattern.size();
    // Pages count from 1: page 1 gives offset 0, page 5,000 gives 4,999 * 20 = 99,980.
    std::int64_t limit = kPerPage, offset = (page - 1) * kPerPage;
    // The pattern slots come first, then limit and offset, as in the SQL: five binds for a
    // customer search, two without a search. The count statement has only the pattern placeholders
    // and so uses just the front of this array.
    std::vector<MYSQL_BIND> params(static_cast<std::size_t>(search_ ? list_.slots : 0) + 2);
    // Writing i + 2 keeps the unsigned arithmetic from going below zero; without a search the size
    // is 2 and the loop does nothing.
    for (std::size_t i = 0; i + 2 < params.size(); ++i) {
      params[i].buffer_type = MYSQL_TYPE_STRING;
      // Each slot points to the same text and length. The cast is needed because MYSQL_BIND has no
      // const buffer; an input parameter is only read.
      params[i].buffer = const_cast<char*>(pattern.data());
      params[i].buffer_length = pattern_length;
      params[i].length = &pattern_length;
    }
    params[params.size() - 2].buffer_type = MYSQL_TYPE_LONGLONG;
    params[params.size() - 2].buffer = &limit;
    params[params.size() - 1].buffer_type = MYSQL_TYPE_LONGLONG;
    params[params.size() - 1].buffer = &offset;

    // The count.
    if (search_) mysql_stmt_bind_param(count_, params.data());
    if (mysql_stmt_execute(count_) != 0) fail_with(count_);
    std::int64_t total = 0;
    MYSQL_BIND one{};
    one.buffer_type = MYSQL_TYPE_LONGLONG;
    one.buffer = &total;
    mysql_stmt_bind_result(count_, &one);
    mysql_stmt_fetch(count_);
    // One fetch takes the single COUNT row but does not read to the end of the result. Without
    // this call the connection would still be busy and the page could not be executed.
    mysql_stmt_free_result(count_);

    // The page.
    mysql_stmt_bind_param(page_, params.data());
    if (mysql_stmt_execute(page_) != 0) fail_with(page_);
    const auto& cols = *list_.columns;
    const std::size_t n = cols.size();
    // Each column has an entry in every one of these vectors and uses the one its kind calls for.
    // The binds hold addresses into them, so none may be resized before the last fetch.
    std::vector<std::int64_t> ints(n);
    std::vector<double> doubles(n);
    // A text buffer takes 1,024 bytes, far more than the filled values need. A column with longer
    // values would need a larger one.
    std::vector<std::string> texts(n, std::string(1024, '\0'));
    std::vector<MYSQL_TIME> stamps(n);
    std::vector<unsigned long> lengths(n);
    // my_bool is a char type in Connector/C, so the elements have real addresses that a bind can
    // point to; a vector of bool would not offer them.
    std::vector<my_bool> nulls(n);
    std::vector<MYSQL_BIND> out(n);
    for (std::size_t i = 0; i < n; ++i) {
      out[i].length = &lengths[i];
      out[i].is_null = &nulls[i];
      switch (cols[i].kind) {
        case Kind::Int:
        case Kind::OptInt:
          out[i].buffer_type = MYSQL_TYPE_LONGLONG;
          out[i].buffer = &ints[i];
          break;
        case Kind::Double:
        case Kind::OptDouble:
          out[i].buffer_type = MYSQL_TYPE_DOUBLE;
          out[i].buffer = &doubles[i];
          break;
        case Kind::Text:
        case Kind::OptText:
          out[i].buffer_type = MYSQL_TYPE_STRING;
          out[i].buffer = texts[i].data();
          // Only text needs a buffer length; the other kinds have a size fixed by their type.
          out[i].buffer_length = texts[i].size();
          break;
        case Kind::Stamp:
          out[i].buffer_type = MYSQL_TYPE_DATETIME;
          out[i].buffer = &stamps[i];
          break;
      }
    }
    mysql_stmt_bind_result(page_, out.data());

    json::Writer w;
    w.begin_object();
    w.key("items");
    w.begin_array();
    // Every fetch overwrites the same buffers, so the row is written out completely before the
    // next. On a page past the end the first fetch already finds no data and items stays an empty
    // array.
    while (mysql_stmt_fetch(page_) == 0) {
      w.begin_object();
      for (std::size_t i = 0; i < n; ++i) {
        w.key(cols[i].name);
        // The flag is looked at first because a NULL leaves the column's buffer as it was,
        // possibly with the previous row's value.
        if (nulls[i]) {
          w.null();
          continue;
        }
        switch (cols[i].kind) {
          case Kind::Int:
          case Kind::OptInt:
            w.integer(ints[i]);
            break;
          case Kind::Double:
          case Kind::OptDouble:
            w.number(doubles[i]);
            break;
          case Kind::Text:
          case Kind::OptText:
            // The length comes from the fetch: the buffer is reused, and bytes of a longer earlier
            // value may follow the text.
            w.text({texts[i].data(), lengths[i]});
            break;
          case Kind::Stamp: {
            const MYSQL_TIME& t = stamps[i];
            char stamp[32];
            // Gives the 19-character form, for example 2024-01-01 00:00:01 for the row made from
            // seq 5.
            int len = std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u", t.year, t.month, t.day,
                                    t.hour, t.minute, t.second);
            w.text({stamp, static_cast<std::size_t>(len)});
            break;
          }
        }
      }
      w.end_object();
    }
    // Releases the page's result so that the next run() can execute the count on this connection.
    mysql_stmt_free_result(page_);
    w.end_array();
    // The paging fields follow the items because the answers are compared as text, where the order
    // of keys counts.
    w.key("total");
    w.integer(total);
    w.key("page");
    w.integer(page);
    w.key("per_page");
    w.integer(kPerPage);
    w.key("total_pages");
    // Rounds up so that a part-filled last page counts: 3,691 / 20 = 184.55 becomes 185, 100,000 /
    // 20 stays 5,000, and a total of 0 gives 0 pages.
    w.integer(static_cast<std::int64_t>(std::ceil(static_cast<double>(total) / kPerPage)));
    w.end_object();
    return w.take();
  }

 private:
  MYSQL_STMT* prepare(const std::string& sql) {
    MYSQL_STMT* stmt = mysql_stmt_init(mysql_);
    if (mysql_stmt_prepare(stmt, sql.c_str(), sql.size()) != 0) fail_with(stmt);
    return stmt;
  }
  [[noreturn]] static void fail_with(MYSQL_STMT* stmt) {
    std::fprintf(stderr, "%s\n", mysql_stmt_error(stmt));
    std::exit(1);
  }

  PlainList list_;
  bool search_;
  MYSQL* mysql_;
  MYSQL_STMT* count_;
  MYSQL_STMT* page_;
};

// How the server reads page 1 of each newest-first list: through the creation-time
// index, without sorting the table ("Using filesort" would say it sorts).
void print_page_one_plans() {
  auto slot = g_app.db.lock();
  db::Database& db = ***slot;
  for (const PlainList& list : {customers_list(), products_list()}) {
    // Explains the very text PlainPair prepares, with its placeholders bound to the limit 20 and
    // the offset 0.
    auto plan = db.query_values("EXPLAIN " + list.page_sql, db::params(std::int64_t{kPerPage}, std::int64_t{0}));
    // The plans are only printed for the reader, so a failed EXPLAIN is skipped and does not stop
    // the run.
    if (!plan || plan->empty()) continue;
    std::string line;
    // Only the plan's first row is shown. Strings are taken raw; numbers and nulls are printed as
    // JSON.
    for (const auto& cell : plan->front()) line += (cell.is_string() ? cell.get<std::string>() : cell.dump()) + " | ";
    std::printf("page 1 plan of %s: %s\n", list.page_sql.c_str(), line.c_str());
  }
}

std::string ours(const char* command, std::int64_t page, bool search) {
  // Page 1 with a search gives {"page":1,"perPage":20,"search":"77"}; without one the search key
  // is left out altogether. kSearch goes in unescaped, so it must not hold quotes or backslashes.
  const std::string args = "{\"page\":" + std::to_string(page) + ",\"perPage\":" + std::to_string(kPerPage) +
                           (search ? std::string(",\"search\":\"") + kSearch + "\"" : std::string()) + "}";
  auto answer = commands::dispatch_command(g_app, command, args);
  if (!answer) {
    std::fprintf(stderr, "%s: %s\n", command, answer.error().c_str());
    std::exit(1);
  }
  return *answer;
}

// One case for both roads: command, page and search drive ours(), while plain, page and search
// drive PlainPair. label ends both benchmark names and is used again to find their times.
struct Variant {
  const char* label;
  const char* command;
  PlainList (*plain)();
  std::int64_t page;
  bool search;
};

// The registered benchmarks keep pointers to these entries, so the array must live until they have
// run.
const Variant kVariants[] = {
    {"Customers_Page1", "get_customers", &customers_list, 1, false},
    {"Customers_Page5000", "get_customers", &customers_list, 5000, false},
    {"Customers_Page1_Search", "get_customers", &customers_list, 1, true},
    {"Customers_Page5000_Search", "get_customers", &customers_list, 5000, true},
    {"Products_Page1", "get_products", &products_list, 1, false},
    {"Products_Page5000", "get_products", &products_list, 5000, false},
    {"Products_Page1_Search", "get_products", &products_list, 1, true},
    {"Products_Page5000_Search", "get_products", &products_list, 5000, true},
};

void BM_Ours(benchmark::State& state, const Variant* v) {
  for (auto _ : state) benchmark::DoNotOptimize(ours(v->command, v->page, v->search));
}
void BM_Plain(benchmark::State& state, const Variant* v) {
  // Connecting and preparing happen once, before the timed loop.
  PlainPair pair(v->plain(), v->search);
  for (auto _ : state) benchmark::DoNotOptimize(pair.run(v->page));
}

}  // namespace

int main(int argc, char** argv) {
  korvel::bench::initialize(argc, argv);
  korvel::bench::PrivateServer server;
  int status = 0;
  {
    g_opts = test::fresh_database();
    {
      auto slot = g_app.db.lock();
      (*slot)->emplace(g_opts);
      if (!(**slot)->open()) return 1;
    }
    g_app.session.sign_in({1, "bench"});
    // Needs the open database from the block above, and must come before the plans and the
    // comparisons, which read its rows.
    fill_tables();
    print_page_one_plans();
    for (const Variant& v : kVariants) {
      // Both roads must give the same answer before their times mean anything.
      if (ours(v.command, v.page, v.search) != PlainPair(v.plain(), v.search).run(v.page)) {
        std::fprintf(stderr, "%s: the two answers differ\n", v.label);
        // The loop goes on after a difference, so one run reports every list that differs. The
        // benchmarks are then skipped and the program exits with 1.
        status = 1;
      }
      benchmark::RegisterBenchmark((std::string("BM_Ours_") + v.label).c_str(), BM_Ours, &v)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((std::string("BM_Plain_") + v.label).c_str(), BM_Plain, &v)
          ->Unit(benchmark::kMillisecond);
    }
    if (status == 0) {
      korvel::bench::RatioReporter reporter;
      benchmark::RunSpecifiedBenchmarks(&reporter);
      for (const Variant& v : kVariants) {
        auto a = reporter.seconds.find(std::string("BM_Ours_") + v.label);
        auto b = reporter.seconds.find(std::string("BM_Plain_") + v.label);
        // A filter on the command line may have left out either side, and a ratio needs both.
        if (a == reporter.seconds.end() || b == reporter.seconds.end()) continue;
        std::printf("%s: ours %.3f ms, hand-written pair %.3f ms, ratio %.3f\n", v.label, a->second * 1e3,
                    b->second * 1e3, a->second / b->second);
      }
    }
    // The Database is destroyed here, while the server object declared above still exists.
    g_app.db.lock().value()->reset();
  }
  benchmark::Shutdown();
  return status;
}
