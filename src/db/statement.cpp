/*
 * Runs one prepared statement through the MariaDB client library and decodes its rows into Value
 * objects. execute() binds the parameters and records the shape of the result, bind_result()
 * points the client at the buffers in cols_, fetch() copies one row into values_, and drain()
 * discards what is left. Rows are not stored client-side here, so unread ones must be drained
 * before the connection can carry another command. The bind arrays hold raw pointers into cols_,
 * param_times_ and the caller's Params, which must stay in place while the client uses them.
 */
#include "db/statement.h"

#include <errmsg.h>

#include <cstring>

#include "db/connection.h"
#include "util/text.h"

namespace korvel::db {

namespace {

// Room for most texts; longer values are fetched again at their full length.
constexpr std::size_t kInitialBuffer = 128;

// Every width listed here shares one 64-bit buffer in bind_result(), the client widening the
// value. YEAR belongs to the group, so 2024 arrives as a number and not as text.
bool is_integer_type(enum_field_types t) {
  switch (t) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
      return true;
    default:
      return false;
  }
}

// These types can share a MYSQL_TIME buffer bound as DATETIME; a plain DATE simply has zero in its
// time fields.
bool is_date_type(enum_field_types t) {
  return t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_DATETIME || t == MYSQL_TYPE_TIMESTAMP || t == MYSQL_TYPE_NEWDATE;
}

// Column names are shown as text: bytes that are not UTF-8 become U+FFFD.
std::string name_text(const char* name, unsigned int length) {
  std::string_view bytes(name, length);
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t len = 1;
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    // The lead byte only suggests a length; is_valid_utf8 decides. A stray continuation byte (0x80
    // to 0xBF) keeps length 1 and fails that check.
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    // The length test comes first, so a sequence cut off by the end of the name is replaced and
    // not read past.
    if (i + len <= bytes.size() && is_valid_utf8(bytes.substr(i, len))) {
      out.append(bytes.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so valid text right after a bad byte survives: the bytes 61 FF
      // 62 become "a", U+FFFD, "b".
      ++i;
    }
  }
  return out;
}

std::string param_count_text(unsigned long expected, std::size_t given) {
  // Built with the same helper as error(), so a refusal made locally reads like a failure reported
  // by the client.
  return client_error(CR_UNKNOWN_ERROR, "HY000",
                      "the statement takes " + std::to_string(expected) + " parameters, but " + std::to_string(given) +
                          (given == 1 ? " was supplied" : " were supplied"));
}

}  // namespace

// The statement owns the handle; copying is deleted, so it is closed once.
Statement::~Statement() { mysql_stmt_close(stmt_); }

std::string Statement::error() const {
  // Some failures while rows arrive are recorded on the connection, not the statement.
  if (mysql_stmt_errno(stmt_) == 0 && stmt_->mysql != nullptr) return connection_error(stmt_->mysql);
  return client_error(mysql_stmt_errno(stmt_), mysql_stmt_sqlstate(stmt_), mysql_stmt_error(stmt_));
}

// Chooses its source by the same test as error(), so the number and the text describe the same
// failure. The connection pointer is checked because the client library clears it when the
// connection is closed before the statement.
unsigned int Statement::error_number() const {
  if (mysql_stmt_errno(stmt_) == 0 && stmt_->mysql != nullptr) return mysql_errno(stmt_->mysql);
  return mysql_stmt_errno(stmt_);
}

std::vector<std::string> Statement::column_names() const {
  std::vector<std::string> names;
  unsigned int n = mysql_stmt_field_count(stmt_);
  MYSQL_FIELD* fields = mariadb_stmt_fetch_fields(stmt_);
  // A statement that returns no rows has no field list, which gives an empty vector and not an
  // error.
  if (fields == nullptr) return names;
  names.reserve(n);
  for (unsigned int i = 0; i < n; ++i) names.push_back(name_text(fields[i].name, fields[i].name_length));
  return names;
}

Result<void> Statement::execute(const Params& params) {
  unsigned long expected = param_count();
  // The client reads one bind per placeholder, so a shorter array would be read past its end.
  if (params.size() != expected) return fail(param_count_text(expected, params.size()));

  // Both arrays get their final size before the loop, because binds keep addresses of param_times_
  // elements. Starting from zeroed structures also clears flags such as is_unsigned left by the
  // previous execution.
  param_binds_.assign(params.size(), MYSQL_BIND{});
  param_times_.assign(params.size(), MYSQL_TIME{});
  for (std::size_t i = 0; i < params.size(); ++i) {
    MYSQL_BIND& b = param_binds_[i];
    const Value& v = params[i];
    if (std::holds_alternative<Null>(v)) {
      b.buffer_type = MYSQL_TYPE_NULL;
    } else if (const auto* s = std::get_if<std::string>(&v)) {
      b.buffer_type = MYSQL_TYPE_STRING;
      // The bind points at the caller's bytes without copying them, so params must outlive
      // mysql_stmt_execute. The const_cast is needed because MYSQL_BIND has a single non-const
      // pointer for both directions; a parameter is only read.
      b.buffer = const_cast<char*>(s->data());
      // With no separate length pointer set, the client takes buffer_length as the length, so
      // embedded zero bytes are sent too.
      b.buffer_length = s->size();
    } else if (const auto* n = std::get_if<std::int64_t>(&v)) {
      b.buffer_type = MYSQL_TYPE_LONGLONG;
      b.buffer = const_cast<std::int64_t*>(n);
    } else if (const auto* u = std::get_if<std::uint64_t>(&v)) {
      b.buffer_type = MYSQL_TYPE_LONGLONG;
      b.buffer = const_cast<std::uint64_t*>(u);
      // Without this flag the server would read values from 2^63 up as negative: 2^64-1 would
      // arrive as -1.
      b.is_unsigned = 1;
    } else if (const auto* f = std::get_if<float>(&v)) {
      b.buffer_type = MYSQL_TYPE_FLOAT;
      b.buffer = const_cast<float*>(f);
    } else if (const auto* d = std::get_if<double>(&v)) {
      b.buffer_type = MYSQL_TYPE_DOUBLE;
      b.buffer = const_cast<double*>(d);
    } else if (const auto* date = std::get_if<Date>(&v)) {
      MYSQL_TIME& t = param_times_[i];
      t.year = date->year;
      t.month = date->month;
      t.day = date->day;
      t.hour = date->hour;
      t.minute = date->minute;
      t.second = date->second;
      t.second_part = date->microsecond;
      t.time_type = MYSQL_TIMESTAMP_DATETIME;
      b.buffer_type = MYSQL_TYPE_DATETIME;
      b.buffer = &t;
    } else if (const auto* time = std::get_if<Time>(&v)) {
      MYSQL_TIME& t = param_times_[i];
      t.neg = time->negative;
      t.day = time->days;
      t.hour = time->hours;
      t.minute = time->minutes;
      t.second = time->seconds;
      t.second_part = time->microseconds;
      t.time_type = MYSQL_TIMESTAMP_TIME;
      b.buffer_type = MYSQL_TYPE_TIME;
      b.buffer = &t;
    }
  }
  // Binding is repeated for each execution because the addresses change with every params vector.
  if (!params.empty() && mysql_stmt_bind_param(stmt_, param_binds_.data()) != 0) return fail(error());
  if (mysql_stmt_execute(stmt_) != 0) return fail(error());

  columns_ = mysql_stmt_field_count(stmt_);
  // Stays 0 for a statement with rows, unless drain() later meets a result without columns and
  // takes its count.
  affected_ = 0;
  if (columns_ == 0) {
    affected_ = mysql_stmt_affected_rows(stmt_);
    return {};
  }
  // Set before binding, so that drain() still frees the result if bind_result() fails.
  in_result_ = true;
  return bind_result();
}

Result<void> Statement::bind_result() {
  // The statement's own field list, as the last execution described it.
  MYSQL_FIELD* fields = mariadb_stmt_fetch_fields(stmt_);
  if (fields == nullptr) return fail(error());
  // Sized before any address is taken, since the binds below point into these elements. resize,
  // unlike assign, keeps text buffers that earlier executions have grown.
  cols_.resize(columns_);
  result_binds_.assign(columns_, MYSQL_BIND{});
  values_.resize(columns_);
  for (unsigned int i = 0; i < columns_; ++i) {
    Column& c = cols_[i];
    MYSQL_BIND& b = result_binds_[i];
    c.type = fields[i].type;
    c.is_unsigned = (fields[i].flags & UNSIGNED_FLAG) != 0;
    // The client fills these three on each fetch; fetch() relies on length and is_null to
    // interpret the buffer.
    b.length = &c.length;
    b.is_null = &c.is_null;
    b.error = &c.error;
    if (is_integer_type(c.type)) {
      b.buffer_type = MYSQL_TYPE_LONGLONG;
      b.buffer = &c.integer;
      b.is_unsigned = c.is_unsigned;
    } else if (c.type == MYSQL_TYPE_FLOAT) {
      b.buffer_type = MYSQL_TYPE_FLOAT;
      b.buffer = &c.single;
    } else if (c.type == MYSQL_TYPE_DOUBLE) {
      b.buffer_type = MYSQL_TYPE_DOUBLE;
      b.buffer = &c.real;
    } else if (is_date_type(c.type)) {
      b.buffer_type = MYSQL_TYPE_DATETIME;
      b.buffer = &c.time;
    } else if (c.type == MYSQL_TYPE_TIME) {
      b.buffer_type = MYSQL_TYPE_TIME;
      b.buffer = &c.time;
    } else {
      // All remaining types, DECIMAL and blobs among them, are taken as bytes. A buffer that is
      // already larger is used at its full size.
      if (c.buffer.size() < kInitialBuffer) c.buffer.resize(kInitialBuffer);
      b.buffer_type = MYSQL_TYPE_STRING;
      b.buffer = c.buffer.data();
      b.buffer_length = c.buffer.size();
    }
  }
  if (mysql_stmt_bind_result(stmt_, result_binds_.data()) != 0) return fail(error());
  return {};
}

Result<bool> Statement::fetch() {
  if (!in_result_) return false;
  int rc = mysql_stmt_fetch(stmt_);
  // in_result_ stays true at the end of the rows, so the result is still freed by drain().
  if (rc == MYSQL_NO_DATA) return false;
  // Only 1 means failure. MYSQL_DATA_TRUNCATED passes through, because the loop below fetches long
  // texts again.
  if (rc == 1) return fail(error());
  bool rebind = false;
  for (unsigned int i = 0; i < columns_; ++i) {
    Column& c = cols_[i];
    Value& v = values_[i];
    if (c.is_null) {
      v = Null{};
      continue;
    }
    // Switches on the type that was bound, not the column's own, because bind_result() has already
    // folded many column types into a few.
    switch (result_binds_[i].buffer_type) {
      case MYSQL_TYPE_LONGLONG:
        // An unsigned value of 2^63 or more shows up as negative in the signed buffer: 2^64-1 is
        // stored as -1 and cast back here. Smaller unsigned values, such as 5, stay std::int64_t.
        if (c.is_unsigned && c.integer < 0)
          v = static_cast<std::uint64_t>(c.integer);
        else
          v = c.integer;
        break;
      case MYSQL_TYPE_FLOAT:
        v = c.single;
        break;
      case MYSQL_TYPE_DOUBLE:
        v = c.real;
        break;
      case MYSQL_TYPE_DATETIME:
        v = Date{static_cast<std::uint16_t>(c.time.year),       static_cast<std::uint8_t>(c.time.month),
                 static_cast<std::uint8_t>(c.time.day),         static_cast<std::uint8_t>(c.time.hour),
                 static_cast<std::uint8_t>(c.time.minute),      static_cast<std::uint8_t>(c.time.second),
                 static_cast<std::uint32_t>(c.time.second_part)};
        break;
      case MYSQL_TYPE_TIME: {
        // The client may fold the days into the hours; keep them apart.
        unsigned long hours = static_cast<unsigned long>(c.time.day) * 24 + c.time.hour;
        // Day 0 with hour 49 gives 49 hours in total, hence 2 days and 1 hour; day 2 with hour 1
        // gives the same.
        v = Time{c.time.neg != 0,
                 static_cast<std::uint32_t>(hours / 24),
                 static_cast<std::uint8_t>(hours % 24),
                 static_cast<std::uint8_t>(c.time.minute),
                 static_cast<std::uint8_t>(c.time.second),
                 static_cast<std::uint32_t>(c.time.second_part)};
        break;
      }
      default: {
        // length reports the full size of the value even when the buffer received only part of it.
        // A 300-byte text in a 128-byte buffer is caught here.
        if (c.length > c.buffer.size()) {
          // Truncated: fetch the whole value, and keep the bigger buffer for the next rows.
          c.buffer.resize(c.length);
          MYSQL_BIND& b = result_binds_[i];
          b.buffer = c.buffer.data();
          b.buffer_length = c.buffer.size();
          if (mysql_stmt_fetch_column(stmt_, &b, i, 0) != 0) return fail(error());
          rebind = true;
        }
        // Reuses the string left by the previous row, so its capacity carries over; after a NULL a
        // new one is created.
        auto* s = std::get_if<std::string>(&v);
        if (s == nullptr) s = &v.emplace<std::string>();
        s->assign(c.buffer.data(), c.length);
        break;
      }
    }
  }
  // The client works on its own copy of the binds and would go on writing to the old buffer
  // addresses. One call after the loop covers every column that grew in this row.
  if (rebind && mysql_stmt_bind_result(stmt_, result_binds_.data()) != 0) return fail(error());
  return true;
}

// A stored procedure call can yield several result sets followed by a status, and each has to be
// consumed.
void Statement::drain() {
  if (in_result_) mysql_stmt_free_result(stmt_);
  in_result_ = false;
  while (mysql_stmt_more_results(stmt_)) {
    // Stops on an error as well; the failure is not returned from here.
    if (mysql_stmt_next_result(stmt_) != 0) break;
    if (mysql_stmt_field_count(stmt_) > 0)
      mysql_stmt_free_result(stmt_);
    else
      affected_ = mysql_stmt_affected_rows(stmt_);
  }
  // From here on has_result() is false, until another execution produces columns.
  columns_ = 0;
}

// The client reports an unknown or failed count as all bits set, which becomes 0 here.
std::uint64_t Statement::affected_rows() const { return affected_ == ~std::uint64_t{0} ? 0 : affected_; }

}  // namespace korvel::db
