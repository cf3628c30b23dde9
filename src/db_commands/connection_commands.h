#pragma once

#include <string>
#include <string_view>

#include "db/database.h"
#include "util/result.h"

namespace korvel::db_commands {

// Connects to the database the settings name, brings its schema up and puts it
// in place of the open one: "Database opened: {label}". `db_name` is not used.
Result<std::string> db_open(db::DbState& state, std::string_view db_name);

// Creates the database if it does not exist (`db_name`, else the settings' name,
// else "korvel"), then opens it as db_open does: "Database created and opened: {name}".
Result<std::string> db_create(db::DbState& state, std::string_view db_name);

// "Database closed successfully"; the state is empty afterwards in every case.
Result<std::string> db_close(db::DbState& state);

Result<bool> db_is_open(db::DbState& state);

// "Connected to {label}", or "No database connected"; never contacts the server.
Result<std::string> get_database_path(db::DbState& state);

}  // namespace korvel::db_commands
