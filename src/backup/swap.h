#pragma once

#include <string>

#include "backup/tools.h"
#include "db/database.h"
#include "util/result.h"

namespace korvel::backup {

// Where a restore loads its dump before the books see any of it: an empty scratch
// database on the same server. Only swap_in() changes the books, with one RENAME TABLE
// statement that moves every table of the dump in and the tables it replaces out, which
// the server does whole or not at all; so a dump that fails halfway changes nothing.
// Tables the dump does not have (`users` among them) stay where they are.
//
// Two restores of the same books do not run at once: the second is refused. Whatever an
// interrupted restore left on the server is cleared by the next one.
class RestoreSwap {
 public:
  explicit RestoreSwap(const ToolConnection& conn);
  RestoreSwap(const RestoreSwap&) = delete;
  RestoreSwap& operator=(const RestoreSwap&) = delete;
  // Drops the scratch database and the replaced tables, and gives the lock back.
  ~RestoreSwap();

  // Connects on its own, takes the restore lock and creates the empty scratch database.
  // The error is the server's text.
  Result<void> prepare();

  // The database the dump is loaded into.
  const std::string& scratch() const { return scratch_; }

  // Puts the loaded tables in place of the books' tables of the same names.
  Result<void> swap_in();

 private:
  Result<void> repoint_foreign_keys();
  void drop_leftovers();

  db::Database admin_;
  std::string live_;
  std::string scratch_;   // the dump's tables until the swap
  std::string replaced_;  // the books' old tables after it
  bool locked_ = false;
};

}  // namespace korvel::backup
