#include "backup/restore_filter.h"

#include <array>

#include "util/text.h"

namespace korvel::backup {
namespace {

// The beginnings of the statements about `users` that the dump tool writes, with the table
// name left off; each is tried with both quotings of the name.
constexpr std::array kStatementStarts = {
    std::string_view("DROP TABLE IF EXISTS "),
    std::string_view("CREATE TABLE "),
    std::string_view("CREATE TABLE IF NOT EXISTS "),
    std::string_view("INSERT INTO "),
    std::string_view("REPLACE INTO "),
    std::string_view("INSERT IGNORE INTO "),
    std::string_view("ALTER TABLE "),
    std::string_view("/*!40000 ALTER TABLE "),
};
constexpr std::string_view kLockStart = "LOCK TABLES ";
constexpr std::array kTableNames = {std::string_view("`users`"), std::string_view("\"users\"")};

// Whether `text` begins with `start` followed by the quoted table name and then a
// character that ends the name (blank, "(", ";" or the end), never a longer name.
bool begins_with_users(std::string_view text, std::string_view start) {
  if (!text.starts_with(start)) return false;
  const std::string_view rest = text.substr(start.size());
  for (std::string_view name : kTableNames) {
    if (!rest.starts_with(name)) continue;
    const std::string_view after = rest.substr(name.size());
    if (after.empty() || after[0] == ' ' || after[0] == '\t' || after[0] == '(' || after[0] == ';') return true;
  }
  return false;
}

}  // namespace

bool RestoreFilter::keep(std::string_view line) {
  const std::string_view t = trim_blanks(line);
  switch (skip_) {
    case Skip::Locked:
      if (t.starts_with("UNLOCK TABLES")) skip_ = Skip::None;
      return false;
    case Skip::Statement:
      if (t.ends_with(";")) skip_ = Skip::None;
      return false;
    case Skip::None:
      break;
  }
  if (begins_with_users(t, kLockStart)) {
    skip_ = Skip::Locked;
    return false;
  }
  for (std::string_view start : kStatementStarts) {
    if (begins_with_users(t, start)) {
      if (!t.ends_with(";")) skip_ = Skip::Statement;
      return false;
    }
  }
  return true;
}

}  // namespace korvel::backup
