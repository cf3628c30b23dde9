#include "startup/backup_filter.h"

#include <array>

namespace korvel::startup {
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

// Unicode's white space in UTF-8: the ASCII blanks, then NEL, no-break space, the Ogham
// mark, the spaces U+2000 to U+200A, the line and paragraph separators, the narrow no-break
// and medium mathematical spaces and the ideographic space. (U+200C, the zero-width
// non-joiner of Dari text, is not among them.)
constexpr std::array<std::string_view, 25> kBlanks = {
    " ",
    "\t",
    "\n",
    "\v",
    "\f",
    "\r",
    "\xC2\x85",
    "\xC2\xA0",
    "\xE1\x9A\x80",
    "\xE2\x80\x80",
    "\xE2\x80\x81",
    "\xE2\x80\x82",
    "\xE2\x80\x83",
    "\xE2\x80\x84",
    "\xE2\x80\x85",
    "\xE2\x80\x86",
    "\xE2\x80\x87",
    "\xE2\x80\x88",
    "\xE2\x80\x89",
    "\xE2\x80\x8A",
    "\xE2\x80\xA8",
    "\xE2\x80\xA9",
    "\xE2\x80\xAF",
    "\xE2\x81\x9F",
    "\xE3\x80\x80",
};

// The byte length of the white space that `text` begins (or, with `at_end`, ends) with; 0 for none.
std::size_t blank_at(std::string_view text, bool at_end) {
  for (std::string_view blank : kBlanks)
    if (at_end ? text.ends_with(blank) : text.starts_with(blank)) return blank.size();
  return 0;
}

}  // namespace

std::string_view trim_blanks(std::string_view text) {
  while (const std::size_t n = blank_at(text, false)) text.remove_prefix(n);
  while (const std::size_t n = blank_at(text, true)) text.remove_suffix(n);
  return text;
}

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

}  // namespace korvel::startup
