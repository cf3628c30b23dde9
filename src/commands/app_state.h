#pragma once

#include <memory>

#include "commands/session.h"
#include "db/database.h"

namespace korvel::commands {

// Everything a command can reach besides its arguments. One instance lives for the
// whole run; the shell hands it to every dispatch on its one command thread.
struct AppState {
  // The open database, if any: db_open and db_create fill it, db_close empties it.
  db::DbState db;

  // Who logged in during this run (login_user / register_user with success).
  Session session;

  // The embedded database server's process holder, set by the start-up step when the
  // server came up. Releasing it (reset, or the end of the run) stops the server.
  std::shared_ptr<void> embedded_server;
};

}  // namespace korvel::commands
