#pragma once

// Internal to the database layer: one prepared statement with its bind
// buffers, executed and drained under the connection's lock.

#include <cstdint>
#include <string>
#include <vector>

#include <mysql.h>

#include "db/row.h"
#include "db/value.h"
#include "util/result.h"

namespace korvel::db {

class Statement {
 public:
  explicit Statement(MYSQL_STMT* stmt) : stmt_(stmt) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  unsigned long param_count() const { return mysql_stmt_param_count(stmt_); }
  // Result-column names of the prepared statement (none when it returns no rows).
  std::vector<std::string> column_names() const;

  // Binds the values and executes; refuses a value count that differs from the
  // placeholders before anything is sent.
  Result<void> execute(const Params& params);
  // Whether the execution produced a result set.
  bool has_result() const { return columns_ > 0; }
  // Fetches the next row of the current result set: true with a row, false at its end.
  Result<bool> fetch();
  const std::vector<Value>& row() const { return values_; }
  // Reads and discards the rest of this result and every further result set.
  void drain();
  // The affected-row count of the last OK packet the connection received.
  std::uint64_t affected_rows() const;

  std::string error() const;
  // The client's or server's number of the last failure (0 when none).
  unsigned int error_number() const;

  // The length of the JSON text last made from this statement's rows, so that
  // the next one can reserve its buffer at once.
  std::size_t text_size_hint() const { return text_size_hint_; }
  void set_text_size_hint(std::size_t size) { text_size_hint_ = size; }

 private:
  Result<void> bind_result();
  void read_column(std::size_t i);

  MYSQL_STMT* stmt_;
  unsigned int columns_ = 0;
  bool in_result_ = false;
  std::uint64_t affected_ = 0;
  std::size_t text_size_hint_ = 0;

  // Parameter buffers, rebuilt for every execution.
  std::vector<MYSQL_BIND> param_binds_;
  std::vector<MYSQL_TIME> param_times_;
  std::vector<char> param_nulls_;

  // Result buffers, one per column.
  struct Column {
    enum_field_types type = MYSQL_TYPE_NULL;
    bool is_unsigned = false;
    std::string buffer;
    std::int64_t integer = 0;
    float single = 0;
    double real = 0;
    MYSQL_TIME time{};
    unsigned long length = 0;
    my_bool is_null = 0;
    my_bool error = 0;
  };
  std::vector<Column> cols_;
  std::vector<MYSQL_BIND> result_binds_;
  std::vector<Value> values_;
};

}  // namespace korvel::db
