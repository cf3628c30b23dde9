#include "commands/bindings.h"
#include "db_commands/connection_commands.h"
#include "db_commands/statement_commands.h"

namespace korvel::commands {
namespace {

using namespace korvel::db_commands;

// The generic database commands; the start-up check calls the first three before login.
constexpr Binding kDatabaseBindings[] = {
    bind<&db_is_open>("db_is_open").before_login(),         bind<&db_open>("db_open", "dbName").before_login(),
    bind<&db_create>("db_create", "dbName").before_login(), bind<&db_close>("db_close"),
    bind<&get_database_path>("get_database_path"),          bind<&db_query>("db_query", "sql", "params"),
    bind<&db_execute>("db_execute", "sql", "params"),
};

}  // namespace

std::span<const Binding> database_bindings() { return kDatabaseBindings; }

}  // namespace korvel::commands
