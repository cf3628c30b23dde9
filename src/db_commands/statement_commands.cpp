/*
 * Runs SQL text with JSON parameters against the open database, one command returning column names
 * with rows and the other a count, and prefixes database failures with a common text.
 */
#include "db_commands/statement_commands.h"

#include "db/json_values.h"
#include "store/locked_database.h"

namespace korvel::db_commands {

namespace {
constexpr std::string_view kDatabaseError = "Database error: ";
}

Result<records::DbQueryResult> db_query(db::DbState& state, std::string_view sql, const nlohmann::json& params) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<records::DbQueryResult> {
    // Names are requested apart from the rows, so an empty result can still show its columns. If
    // either step fails, no partial result is returned.
    KORVEL_TRY_PREFIX(auto columns, db.column_names(sql), kDatabaseError);
    KORVEL_TRY_PREFIX(auto rows, db.query_json_rows(sql, db::collect_mysql_params(params)), kDatabaseError);
    return records::DbQueryResult{std::move(columns), {std::move(rows)}};
  });
}

Result<records::DbExecuteResult> db_execute(db::DbState& state, std::string_view sql, const nlohmann::json& params) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<records::DbExecuteResult> {
    KORVEL_TRY_PREFIX(auto count, db.execute(sql, db::collect_mysql_params(params)), kDatabaseError);
    return records::DbExecuteResult{count};
  });
}

}  // namespace korvel::db_commands
