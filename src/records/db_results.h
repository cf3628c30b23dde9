#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "records/describe.h"

namespace korvel::records {

// The answer of db_query: column names and, per row, one JSON value per column
// in the same order, so the interface can pair them up. The rows are held as
// their finished JSON text, an array of arrays: a large result builds no JSON
// value per cell.
struct DbQueryResult {
  std::vector<std::string> columns;
  JsonText rows{"[]"};

  static constexpr auto fields() {
    return std::tuple{
        field("columns", &DbQueryResult::columns),
        field("rows", &DbQueryResult::rows),
    };
  }
};

// The answer of db_execute.
struct DbExecuteResult {
  std::uint64_t rows_affected = 0;

  static constexpr auto fields() { return std::tuple{field("rows_affected", &DbExecuteResult::rows_affected)}; }
};

}  // namespace korvel::records
