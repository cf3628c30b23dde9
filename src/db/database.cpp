#include "db/database.h"

#include <chrono>
#include <random>
#include <thread>

#include "db/connection.h"
#include "db/json_values.h"
#include "db/statement.h"
#include "json/writer.h"

namespace korvel::db {

namespace {

// The words the generic access puts in front of the client's text at each step;
// the typed operations add none.
struct Prefixes {
  std::string_view prepare;
  std::string_view execute;
  std::string_view row;
};
constexpr Prefixes kBare{"", "", ""};
constexpr Prefixes kGeneric{"SQL prepare error: ", "SQL query error: ", "Row error: "};

std::unexpected<std::string> with(std::string_view prefix, std::string text) {
  return fail(std::string(prefix) + std::move(text));
}

// Executes a prepared statement and reads the first result set into `sink`;
// whatever the outcome, drains the statement before answering.
Result<void> read_rows(Connection& conn, Statement& st, const Params& params, const RowSink* sink,
                       const Prefixes& prefixes) {
  if (auto done = st.execute(params); !done) {
    conn.note_failure(st.error_number());
    st.drain();
    return with(prefixes.execute, std::move(done.error()));
  }
  Result<void> status;
  if (sink != nullptr && st.has_result()) {
    while (true) {
      auto more = st.fetch();
      if (!more) {
        conn.note_failure(st.error_number());
        status = with(prefixes.row, std::move(more.error()));
        break;
      }
      if (!*more) break;
      status = (*sink)(Row(st.row()));
      if (!status) break;
    }
  }
  st.drain();
  return status;
}

Result<Statement*> prepare(Connection& conn, std::string_view sql, const Prefixes& prefixes) {
  auto prepared = conn.prepare(sql);
  if (!prepared) return with(prefixes.prepare, std::move(prepared.error()));
  return *prepared;
}

// Prepares (through the cache), then reads as read_rows does.
Result<void> run_rows(Connection& conn, std::string_view sql, const Params& params, const RowSink* sink,
                      const Prefixes& prefixes) {
  KORVEL_TRY(Statement * st, prepare(conn, sql, prefixes));
  return read_rows(conn, *st, params, sink, prefixes);
}

}  // namespace

std::unexpected<std::string> Database::not_open() const {
  // A connection lost and not made again answers why, as the client said it.
  return fail(wanted_ && !lost_.empty() ? lost_ : std::string(kNotOpenText));
}

std::string make_label(const ConnectOptions& opts) {
  std::string host = opts.host;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return host + "/" + opts.database.value_or("");
}

Database::Database(ConnectOptions opts)
    : label_(make_label(opts)), opts_(std::move(opts)), conn_(std::make_unique<ConnSlot>()) {}
Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;

Result<void> Database::open() {
  KORVEL_TRY(auto conn, conn_->lock());
  if (conn->has_value()) return {};
  KORVEL_TRY(Connection connection, Connection::connect(opts_));
  conn->emplace(std::move(connection));
  wanted_ = true;
  lost_.clear();
  return {};
}

Result<void> Database::refresh() {
  KORVEL_TRY(auto conn, conn_->lock());
  if (!wanted_) return {};
  if (conn->has_value()) {
    // Never under a scope: its statements must all run on the one connection.
    if ((*conn)->in_scope() || (*conn)->answers()) return {};
    conn->reset();
  }
  auto connection = Connection::connect(opts_);
  if (!connection) {
    lost_ = connection.error();
    return fail(std::move(connection.error()));
  }
  conn->emplace(std::move(*connection));
  lost_.clear();
  return {};
}

Result<void> Database::close() {
  KORVEL_TRY(auto conn, conn_->lock());
  wanted_ = false;
  lost_.clear();
  std::optional<Connection> taken = std::move(*conn);
  conn->reset();
  return {};  // `taken` ends the connection here
}

Result<bool> Database::is_open() {
  {
    KORVEL_TRY(auto conn, conn_->lock());  // a poisoned lock answers its text, not false
    (void)conn;
  }
  if (auto live = refresh(); !live) return false;  // the server is still away
  KORVEL_TRY(auto conn, conn_->lock());
  return conn->has_value();
}

Result<void> Database::for_each_row(std::string_view sql, Params params, const RowSink& sink) {
  KORVEL_TRY(auto conn, conn_->lock());
  if (!conn->has_value()) return not_open();
  return run_rows(**conn, sql, params, &sink, kBare);
}

Result<std::uint64_t> Database::execute(std::string_view sql, Params params) {
  KORVEL_TRY(auto conn, conn_->lock());
  if (!conn->has_value()) return not_open();
  auto prepared = (*conn)->prepare(sql);
  if (!prepared) return fail(std::move(prepared.error()));
  Statement& st = **prepared;
  auto done = st.execute(params);
  if (!done) (*conn)->note_failure(st.error_number());
  st.drain();
  if (!done) return fail(std::move(done.error()));
  return st.affected_rows();
}

Result<std::vector<std::string>> Database::column_names(std::string_view sql) {
  KORVEL_TRY(auto conn, conn_->lock());
  if (!conn->has_value()) return not_open();
  KORVEL_TRY(Statement * st, (*conn)->prepare(sql));
  return st->column_names();
}

Result<std::vector<JsonRow>> Database::query_values(std::string_view sql, Params params) {
  KORVEL_TRY(auto conn, conn_->lock());
  if (!conn->has_value()) return not_open();
  std::vector<JsonRow> rows;
  RowSink sink = [&](const Row& row) -> Result<void> {
    JsonRow values;
    values.reserve(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) values.push_back(mysql_value_to_json(*row.at(i)));
    rows.push_back(std::move(values));
    return {};
  };
  if (auto done = run_rows(**conn, sql, params, &sink, kGeneric); !done) return fail(std::move(done.error()));
  return rows;
}

Result<std::string> Database::query_json_rows(std::string_view sql, Params params) {
  KORVEL_TRY(auto conn, conn_->lock());
  if (!conn->has_value()) return not_open();
  KORVEL_TRY(Statement * st, prepare(**conn, sql, kGeneric));
  // One buffer for the whole answer, no JSON value or string per row or cell.
  // Reserving the last answer's length spares a large answer its regrowth.
  std::string text;
  text.reserve(st->text_size_hint());
  json::Writer w(text);
  w.begin_array();
  RowSink sink = [&](const Row& row) -> Result<void> {
    w.begin_array();
    for (std::size_t i = 0; i < row.size(); ++i) write_mysql_value(w, *row.at(i));
    w.end_array();
    return {};
  };
  if (auto done = read_rows(**conn, *st, params, &sink, kGeneric); !done) return fail(std::move(done.error()));
  w.end_array();
  st->set_text_size_hint(text.size());
  return text;
}

Result<Transaction> Database::begin() {
  KORVEL_TRY(auto conn, conn_->lock());
  if (!conn->has_value()) return not_open();
  // A routine that runs inside its caller's scope must not open one itself.
  if ((*conn)->in_scope()) return fail(std::string(kNestedScopeText));
  if (auto started = (*conn)->run_text("START TRANSACTION"); !started) return fail(std::move(started.error()));
  (*conn)->set_in_scope(true);
  (*conn)->clear_failure();
  return Transaction(*this);
}

Result<void> Database::lock_for_scope(std::string_view name, int timeout_seconds) {
  KORVEL_TRY(auto conn, conn_->lock());
  if (!conn->has_value()) return not_open();
  Connection& c = **conn;
  // Outside a scope nothing is written after the draw that the lock would guard.
  if (!c.in_scope()) return {};
  if (c.holds_scope_lock(name)) return {};
  std::optional<std::int64_t> got;
  RowSink sink = [&](const Row& row) -> Result<void> {
    KORVEL_TRY(got, column_as_opt_int64(row, 0));
    return {};
  };
  KORVEL_CHECK(run_rows(c, "SELECT GET_LOCK(?, ?)", params(name, std::int64_t{timeout_seconds}), &sink, kBare));
  if (!got || *got != 1) {
    c.note_failure(kLockWaitTimeout);
    return fail("Lock wait timeout exceeded for " + std::string(name));
  }
  c.add_scope_lock(std::string(name));
  return {};
}

std::unexpected<std::string> Database::start_again(std::string text) {
  auto conn = conn_->lock();
  if (conn && (*conn)->has_value()) (**conn)->note_failure(kLockWaitTimeout);
  return fail(std::move(text));
}

bool Database::met_lock_conflict() {
  auto conn = conn_->lock();
  return conn && (*conn)->has_value() && is_lock_conflict((**conn)->last_failure());
}

void Database::pause_before_retry(int attempt) {
  // Tills that met in a deadlock start again at different moments.
  thread_local std::mt19937 rng(std::random_device{}());
  std::uniform_int_distribution<int> millis(2, 15 * attempt);
  std::this_thread::sleep_for(std::chrono::milliseconds(millis(rng)));
}

bool is_duplicate_key(std::string_view error) {
  // The form client_error gives every server error.
  return error.find("Server error: ERROR 1062 (") != std::string_view::npos;
}

Transaction::~Transaction() {
  if (db_ == nullptr || !db_->conn_) return;
  auto conn = db_->conn_->lock();
  if (!conn || !(*conn)->has_value()) return;
  (void)(**conn)->run_text("ROLLBACK");
  (**conn)->release_scope_locks();
  (**conn)->set_in_scope(false);
}

Result<void> Transaction::commit() {
  if (db_ == nullptr) return fail("Transaction already ended");
  KORVEL_TRY(auto conn, db_->conn_->lock());
  if (!conn->has_value()) return db_->not_open();
  auto done = (*conn)->run_text("COMMIT");
  // A failed COMMIT must not leave the transaction open for later statements.
  if (!done) (void)(*conn)->run_text("ROLLBACK");
  (*conn)->release_scope_locks();
  (*conn)->set_in_scope(false);
  db_ = nullptr;
  return done;
}

}  // namespace korvel::db
