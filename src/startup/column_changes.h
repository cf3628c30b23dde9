#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/database.h"
#include "util/result.h"

namespace korvel::startup {

// The type of a column of the open database as the server words it ("mediumtext",
// "varchar(255)"); none when the table or the column is missing.
Result<std::optional<std::string>> column_type(db::Database& db, std::string_view table, std::string_view column);

// One ALTER TABLE of a table's init: `sql` adds `column`, or gives it `type`.
struct ColumnChange {
  enum class Kind { add, modify };
  Kind kind;
  std::string_view table;
  std::string_view column;
  std::string_view type;  // for a modify: the type the column has afterwards, in the server's words
  std::string_view sql;
};

// Runs the change's statement only when it would change something: an add when the
// column is missing, a modify when the column's type differs (or the column is missing,
// so that the server answers as it always did). An ALTER waits for every open
// transaction that touched the table, and every statement on the table waits behind
// it, so a page opened beside another till's long report would freeze the shop.
// When the columns cannot be read, the statement runs. Answers the statement's
// failure, nothing when it did not run.
Result<void> change_column(db::Database& db, const ColumnChange& change);

}  // namespace korvel::startup
