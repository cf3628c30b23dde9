/*
 * Feeds dump text line by line to a RestoreFilter and checks that statements on the users table
 * drop out while the rest passes unchanged. The filter carries state from line to line, because a
 * statement may run over several lines and a lock lasts until its unlock. Sample dumps are put
 * together from a head, table sections and a tail, and compared with the exact text expected to
 * remain. The last test covers trim_blanks, which needs no filter.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "backup/restore_filter.h"
#include "util/text.h"

namespace korvel::backup {
namespace {

// One filter sees the whole dump in order, as whether a line is kept can depend on those before
// it. getline drops the newline, so it is put back after each kept line.
std::string filtered(const std::string& dump) {
  RestoreFilter filter;
  std::istringstream in(dump);
  std::string out;
  for (std::string line; std::getline(in, line);)
    if (filter.keep(line)) out += line + "\n";
  return out;
}

// The shape the dump tool writes for one table.
std::string table_section(const std::string& name, const std::string& rows) {
  // The column comment holds a semicolon inside the CREATE statement. It must not count as the
  // statement's end, or the key and ENGINE lines of users would slip through.
  std::string s = "--\n-- Table structure for table `" + name + "`\n--\n\n" + "DROP TABLE IF EXISTS `" + name + "`;\n" +
                  "/*!40101 SET @saved_cs_client     = @@character_set_client */;\n"
                  "/*!40101 SET character_set_client = utf8 */;\n"
                  "CREATE TABLE `" +
                  name +
                  "` (\n"
                  "  `id` bigint(20) NOT NULL AUTO_INCREMENT,\n"
                  "  `name` varchar(255) NOT NULL COMMENT 'ends with ;',\n"
                  "  PRIMARY KEY (`id`)\n"
                  ") ENGINE=InnoDB AUTO_INCREMENT=3 DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;\n"
                  "/*!40101 SET character_set_client = @saved_cs_client */;\n\n"
                  "--\n-- Dumping data for table `" +
                  name + "`\n--\n\n" + "LOCK TABLES `" + name + "` WRITE;\n" + "/*!40000 ALTER TABLE `" + name +
                  "` DISABLE KEYS */;\n";
  // An empty table gets no INSERT, but its lock, key and unlock lines are still written.
  if (!rows.empty()) s += "INSERT INTO `" + name + "` VALUES " + rows + ";\n";
  s += "/*!40000 ALTER TABLE `" + name + "` ENABLE KEYS */;\nUNLOCK TABLES;\n\n";
  return s;
}

// What passes of the users section: its comments and the character-set lines around it.
const std::string kUsersLeftovers =
    "--\n-- Table structure for table `users`\n--\n\n"
    "/*!40101 SET @saved_cs_client     = @@character_set_client */;\n"
    "/*!40101 SET character_set_client = utf8 */;\n"
    "/*!40101 SET character_set_client = @saved_cs_client */;\n\n"
    "--\n-- Dumping data for table `users`\n--\n\n\n";

// Neither the head nor the tail names a table, so both must come through unchanged.
const std::string kHead =
    "/*!40101 SET NAMES utf8mb4 */;\n/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, "
    "FOREIGN_KEY_CHECKS=0 */;\n";
const std::string kTail = "-- Dump completed on 2025-03-01 14:25:30\n";

TEST(RestoreFilter, LeavesOutEveryUsersStatementAndKeepsTheOtherTables) {
  const std::string accounts = table_section("accounts", "(1,'صندوق'),(2,'بانک')");
  const std::string sales = table_section("sales", "(1,'فروش')");
  struct Case {
    const char* what;
    std::string users_rows;
  } cases[] = {{"with rows", "(1,'admin','$2b$12$x'),(2,'ali','$2b$12$y')"}, {"without rows", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // users stands between two other tables: sales would vanish too if leaving out went on past
    // the end of the section.
    const std::string dump = kHead + accounts + table_section("users", c.users_rows) + sales + kTail;
    // The key lines go although they are wrapped in version comments, and UNLOCK TABLES goes
    // because the lock it ends was on users. The blank line after it stays, which is why the
    // leftovers end with two blank lines.
    EXPECT_EQ(filtered(dump), kHead + accounts + kUsersLeftovers + sales + kTail);
  }
}

// The name must be exactly users, and it must be the table the statement acts on, not text inside
// a value or a comment. UNLOCK TABLES passes here because no lock on users came before it.
TEST(RestoreFilter, OnlyStatementsAboutUsersThemselvesAreLeftOut) {
  const std::string passes[] = {
      // Rows of other tables that merely mention the statements.
      "INSERT INTO `notes` VALUES (1,'INSERT INTO `users` VALUES (9);'),(2,'LOCK TABLES `users` WRITE;');",
      "INSERT INTO `notes` VALUES (3,'CREATE TABLE `users` (');",
      // Tables whose names only begin with users.
      "DROP TABLE IF EXISTS `users_archive`;",
      "INSERT INTO `users_archive` VALUES (1);",
      "LOCK TABLES `users2` WRITE;",
      "-- comment naming INSERT INTO `users`",
      "UNLOCK TABLES;",
  };
  for (const std::string& line : passes) {
    // A new filter for each line keeps the cases apart.
    RestoreFilter filter;
    EXPECT_TRUE(filter.keep(line)) << line;
    // The second line shows that the first did not leave the filter waiting for the end of a
    // statement.
    EXPECT_TRUE(filter.keep("SELECT 1;")) << "after " << line;
  }
}

// Each numbered SELECT follows directly after a left-out statement, so one that is missing shows
// where leaving out went on too long. The dump covers both quote styles, an indented INSERT with a
// carriage return at its line end, rows on lines of their own, and ALTER and REPLACE.
TEST(RestoreFilter, StatementsOverSeveralLinesAndBothQuotings) {
  const std::string dump =
      "DROP TABLE IF EXISTS \"users\";\n"
      "CREATE TABLE IF NOT EXISTS \"users\" (\n"
      "  \"id\" bigint NOT NULL\n"
      ");\n"
      "SELECT 'kept 1';\n"
      "  INSERT INTO `users` VALUES\r\n"
      "(1,'a'),\n"
      "(2,'b');\n"
      "SELECT 'kept 2';\n"
      "LOCK TABLES \"users\" WRITE;\n"
      "INSERT INTO \"users\" VALUES (3,'c');\n"
      "UNLOCK TABLES;\n"
      "ALTER TABLE `users` ADD COLUMN x INT;\n"
      "REPLACE INTO `users` VALUES (4,'d');\n"
      "SELECT 'kept 3';\n";
  EXPECT_EQ(filtered(dump), "SELECT 'kept 1';\nSELECT 'kept 2';\nSELECT 'kept 3';\n");
}

TEST(TrimBlanks, BothEnds) {
  EXPECT_EQ(trim_blanks(" \t a b \r\n"), "a b");
  EXPECT_EQ(trim_blanks("   "), "");
  EXPECT_EQ(trim_blanks(""), "");
  // Unicode's white space goes too (no-break, ideographic, line separator, NEL), not the
  // zero-width non-joiner of Dari words nor the letters around it.
  EXPECT_EQ(trim_blanks("\u00a0\u3000 پشتیبان\u2028\u0085\u202f"), "پشتیبان");
  // The zero-width non-joiner stays even at the very ends, as it is part of the spelling and not
  // white space.
  EXPECT_EQ(trim_blanks("\u200cمی\u200cشود\u200c"), "\u200cمی\u200cشود\u200c");
  // Text made of Unicode spaces alone becomes empty, just as ASCII blanks do.
  EXPECT_EQ(trim_blanks("\u2000\u200a"), "");
}

}  // namespace
}  // namespace korvel::backup
