#pragma once

#include <string_view>

namespace korvel::backup {

// Decides, line by line, which lines of a dump reach the database in a restore: every
// statement that would drop, recreate, lock, fill or alter the `users` table is left out,
// so the users and passwords in force survive. Statements are recognised by how their
// first line begins (after trimming), as the dump tool writes them, so a row of another
// table whose text merely mentions `users` passes, and a table named users_archive is
// not affected. The table name may stand in backquotes or double quotation marks.
class RestoreFilter {
 public:
  // Whether the line passes; feed the lines in file order.
  bool keep(std::string_view line);

 private:
  enum class Skip {
    None,
    Statement,  // up to and including the line that ends with ";"
    Locked,     // up to and including the line that begins "UNLOCK TABLES"
  };
  Skip skip_ = Skip::None;
};

}  // namespace korvel::backup
