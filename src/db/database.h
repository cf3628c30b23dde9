#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "db/connect_options.h"
#include "db/row.h"
#include "db/row_mapping.h"
#include "db/value.h"
#include "util/guarded.h"
#include "util/result.h"

namespace korvel::db {

inline constexpr std::string_view kNotOpenText = "Database is not open. Please open it first.";
// A programming error: a shared routine opened a scope inside its caller's.
inline constexpr std::string_view kNestedScopeText =
    "Nested transaction: a transaction scope is already open on this connection";

class Connection;
class Transaction;

// Whether a statement's failure text is the server refusing a duplicate of a unique key
// (error 1062): a row another till inserted first.
bool is_duplicate_key(std::string_view error);

// One row of a generic query: every column's value as JSON, in column order.
using JsonRow = std::vector<nlohmann::json>;

// Called once per result row; answers an error to stop the read.
using RowSink = std::function<Result<void>(const Row&)>;

// The connection holder: a label, the options it connects with, and at most
// one open connection behind a lock of its own. Destroying it disconnects.
class Database {
 public:
  explicit Database(ConnectOptions opts);
  ~Database();
  Database(Database&&) noexcept;
  Database& operator=(Database&&) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Host, "/", database name ("[::1]/korvel", "localhost/").
  const std::string& label() const { return label_; }
  const ConnectOptions& options() const { return opts_; }

  // Connects unless already connected; the error is the client's connect text.
  Result<void> open();
  // Ends the connection if there is one; never fails otherwise.
  Result<void> close();
  // Whether a connection is open and its server answers; a connection whose server
  // went away is opened again first, as refresh() does.
  Result<bool> is_open();
  // Before a command: a connection whose server went away (or no longer answers) is
  // replaced by a new one with the same options. Nothing after close(), nothing
  // inside a scope. The failure is the client's connect text; until a connection is
  // made again, every statement fails with that text.
  Result<void> refresh();

  // Runs one prepared statement and maps every row of its first result set.
  template <class Mapping>
  auto query(std::string_view sql, Params params, Mapping&& map)
      -> Result<std::vector<typename std::invoke_result_t<Mapping&, const Row&>::value_type>> {
    using T = typename std::invoke_result_t<Mapping&, const Row&>::value_type;
    std::vector<T> out;
    auto status = for_each_row(sql, std::move(params), [&](const Row& row) -> Result<void> {
      auto value = map(row);
      if (!value) return fail(std::move(value.error()));
      out.push_back(std::move(*value));
      return {};
    });
    if (!status) return fail(std::move(status.error()));
    return out;
  }

  // The row-by-row form behind query(): `sink` sees each row of the first result set.
  Result<void> for_each_row(std::string_view sql, Params params, const RowSink& sink);

  // Runs one statement and answers its affected-row count (changed rows).
  Result<std::uint64_t> execute(std::string_view sql, Params params = {});

  // The names of a statement's result columns, without running it.
  Result<std::vector<std::string>> column_names(std::string_view sql);
  // Runs a statement and answers every row as JSON values.
  Result<std::vector<JsonRow>> query_values(std::string_view sql, Params params);
  // The same rows written straight to one compact JSON text, an array of
  // arrays ("[[1,\"a\"],[2,null]]"), with no JSON value per cell.
  Result<std::string> query_json_rows(std::string_view sql, Params params);

  // Begins a transaction on the connection; it rolls back unless committed.
  // DDL commits by itself, so keep CREATE/ALTER out of a scope. Refused while
  // another scope is open on the connection: scopes do not nest.
  Result<Transaction> begin();

  // Runs `body(scope)` inside a scope that it commits itself. When the server ended the
  // transaction over a deadlock or a lock wait time-out, the body runs again from its
  // start, after a short random pause, a few times before its failure is answered;
  // any other failure (a lost connection too) is answered at once. `begin_failure`
  // goes in front of the text when the scope cannot begin.
  template <class F>
  auto in_transaction(std::string_view begin_failure, F&& body) -> std::invoke_result_t<F&, Transaction&>;

  // Takes the server-wide lock `name` (a plain word) for the rest of the open scope:
  // it is freed when the scope commits or rolls back, so a number drawn under it is
  // not drawn again before this scope's rows are in. A wait that runs out counts as a
  // lock conflict, for in_transaction to run the body again. Outside a scope: nothing.
  Result<void> lock_for_scope(std::string_view name, int timeout_seconds);

  // Ends the open scope's attempt as a lock conflict, for in_transaction to run the body
  // again from its start: the way out when the next lock a body needs would break the
  // one lock order. `text` is answered once no attempt is left.
  std::unexpected<std::string> start_again(std::string text);

 private:
  friend class Transaction;
  static constexpr int kTransactionAttempts = 5;
  bool met_lock_conflict();
  static void pause_before_retry(int attempt);
  // The failure of a statement without a connection; called holding the connection's lock.
  std::unexpected<std::string> not_open() const;
  using ConnSlot = Guarded<std::optional<Connection>>;

  std::string label_;
  ConnectOptions opts_;
  std::unique_ptr<ConnSlot> conn_;
  bool wanted_ = false;  // opened and not closed since: a lost connection is made again
  std::string lost_;     // the client's text of the last failed attempt to make it again
};

// A transaction scope: commit() makes its writes stand; leaving the scope
// without commit rolls them back.
class Transaction {
 public:
  Transaction(Transaction&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  Result<void> commit();

 private:
  friend class Database;
  explicit Transaction(Database& db) : db_(&db) {}
  Database* db_;
};

template <class F>
auto Database::in_transaction(std::string_view begin_failure, F&& body) -> std::invoke_result_t<F&, Transaction&> {
  for (int attempt = 1;; ++attempt) {
    {
      auto scope = begin();
      if (!scope) return fail(std::string(begin_failure) + scope.error());
      auto out = body(*scope);
      if (out || attempt == kTransactionAttempts || !met_lock_conflict()) return out;
    }  // rolled back before the pause
    pause_before_retry(attempt);
  }
}

// The application's one shared database, empty until db_open or db_create.
using DbState = Guarded<std::optional<Database>>;

// The label form: a host name unchanged, an IPv6 address in brackets.
std::string make_label(const ConnectOptions& opts);

}  // namespace korvel::db
