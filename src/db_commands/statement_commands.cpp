#include "db_commands/statement_commands.h"

#include "db/json_values.h"
#include "store/locked_database.h"

namespace korvel::db {

namespace {
constexpr std::string_view kDatabaseError = "Database error: ";
}

Result<records::DbQueryResult> db_query(DbState& state, std::string_view sql, const nlohmann::json& params) {
  return store::with_open_database(state, [&](Database& db) -> Result<records::DbQueryResult> {
    KORVEL_TRY_PREFIX(auto columns, db.column_names(sql), kDatabaseError);
    KORVEL_TRY_PREFIX(auto rows, db.query_json_rows(sql, collect_mysql_params(params)), kDatabaseError);
    return records::DbQueryResult{std::move(columns), {std::move(rows)}};
  });
}

Result<records::DbExecuteResult> db_execute(DbState& state, std::string_view sql, const nlohmann::json& params) {
  return store::with_open_database(state, [&](Database& db) -> Result<records::DbExecuteResult> {
    KORVEL_TRY_PREFIX(auto count, db.execute(sql, collect_mysql_params(params)), kDatabaseError);
    return records::DbExecuteResult{count};
  });
}

}  // namespace korvel::db
