/*
 * Runs the backup and restore functions against a real MySQL server through the mysqldump and
 * mysql programs. The fixture steers them with environment variables: the database, the account,
 * the data folder and the temporary folder. A test changes a variable or a file, calls a function,
 * then looks at the error text, the folders and the tables. Since the environment belongs to the
 * whole process, these tests cannot run at the same time in one process, and TearDown puts TMPDIR
 * back. TearDown also checks that the temporary folder is empty, so each test covers the removal
 * of temporary files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/database.h"
#include "startup/backup.h"
#include "startup/schema.h"
#include "startup/settings.h"
#include "support/test_db.h"

namespace korvel::startup {
namespace {

namespace fs = std::filesystem;

// A password the option file has to carry through quoting unchanged.
const std::string kToolPassword = "p\"a#ss\\w;or'd x";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lists names one level deep, without their paths. A folder that does not exist gives an empty
// set, the same as an empty folder, so tests that care about the difference call fs::exists.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> out;
  if (!fs::exists(folder)) return out;
  for (const auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename().string());
  return out;
}

// Writes text as a quoted SQL literal by doubling each single quote and backslash: or'd becomes
// or''d and \w becomes \\w. It is needed because the password goes into CREATE USER as part of the
// statement.
std::string sql_text(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') out += c;
    out += c;
  }
  return out + "'";
}

// A fresh database named by the environment, reached by the tools as an account of its
// own with an awkward password; the data folder and the temporary folder are private.
class BackupTest : public ::testing::Test {
 protected:
  // The order matters. TMPDIR is saved, and root_ is placed under the original temporary folder,
  // before the variable is changed. The database is opened and the account created with the server
  // login from the environment, and use_account() comes last so that the tools then log in as the
  // new account.
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    saved_tmpdir_ = tmp != nullptr ? std::optional<std::string>(tmp) : std::nullopt;
    // The process id and the test name keep separate runs and tests from sharing a folder.
    root_ = fs::temp_directory_path() / ("korvel-backup-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // "tmp" is the one subfolder made here. "data" is left to the code under test, so a test can
    // check whether that code created it.
    fs::create_directories(root_ / "tmp");
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    name_ = open_fresh(primary_);
    // Built from the fresh database's name, so the account belongs to this test's database.
    account_ = "b_" + name_;
    admin("CREATE USER '" + account_ + "'@'%' IDENTIFIED BY " + sql_text(kToolPassword));
    grant(name_);
    use_account();
  }

  // The account is dropped through primary_, which stays connected under its own login. The check
  // for leftover option files has to come before the folder is removed.
  void TearDown() override {
    admin("DROP USER IF EXISTS '" + account_ + "'@'%'");
    EXPECT_EQ(names_in(root_ / "tmp"), std::set<std::string>{}) << "no option file stays behind";
    fs::remove_all(root_);
    if (saved_tmpdir_)
      ::setenv("TMPDIR", saved_tmpdir_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

  // A fresh database with the schema, made the environment's; answers its name.
  std::string open_fresh(std::optional<db::Database>& slot) {
    // The environment must name the new database before mysql_opts_from_env() reads it on the next
    // line.
    const std::string name = test::use_fresh_database_env();
    slot.emplace(mysql_opts_from_env());
    EXPECT_TRUE(slot->open().has_value());
    auto made = init_schema(*slot);
    EXPECT_TRUE(made.has_value()) << made.error();
    return name;
  }

  // This changes what later readers of the environment see. primary_ received its options when it
  // was opened, so it remains the administrator's connection.
  void use_account() {
    ::setenv("MYSQL_USER", account_.c_str(), 1);
    ::setenv("MYSQL_PASSWORD", kToolPassword.c_str(), 1);
  }
  // The rights cover one database, so a second one needs its own grant before the tools can use
  // it.
  void grant(const std::string& database) { admin("GRANT ALL ON `" + database + "`.* TO '" + account_ + "'@'%'"); }

  void admin(const std::string& sql) { run(*primary_, sql); }
  static void run(db::Database& db, const std::string& sql, db::Params params = {}) {
    auto done = db.execute(sql, std::move(params));
    ASSERT_TRUE(done.has_value()) << sql << ": " << done.error();
  }
  // Reads a one-column result as strings. A failed query is reported and gives an empty list, so
  // calling at(0) on the result then throws.
  static std::vector<std::string> texts(db::Database& db, const std::string& sql) {
    auto rows = db.query(sql, {}, db::single<std::string>());
    EXPECT_TRUE(rows.has_value()) << sql << ": " << rows.error();
    return rows.value_or(std::vector<std::string>{});
  }
  // Every row of a table, in id order, as JSON text.
  static std::string rows_of(db::Database& db, const std::string& table) {
    // "ORDER BY 1" sorts by the first column, which gives two databases the same row order when
    // that column is unique. Each value is closed with "|", so neighbouring values cannot run
    // together unnoticed.
    auto rows = db.query_values("SELECT * FROM `" + table + "` ORDER BY 1", {});
    EXPECT_TRUE(rows.has_value()) << table << ": " << rows.error();
    std::string out;
    for (const auto& row : rows.value_or(std::vector<db::JsonRow>{}))
      for (const auto& value : row) out += value.dump() + "|";
    return out;
  }

  // Lies under XDG_DATA_HOME, which SetUp points into root_, so the user's real data folder is not
  // used.
  fs::path data_folder() const { return root_ / "data" / "tessaro-app"; }

  // Empty when TMPDIR was not set, in which case TearDown removes the variable instead of setting
  // it to an empty text.
  std::optional<std::string> saved_tmpdir_;
  fs::path root_;
  std::string name_;
  std::string account_;
  // An optional because the connection options are known only after SetUp has prepared the
  // environment.
  std::optional<db::Database> primary_;
};

TEST_F(BackupTest, ABackupRestoredIntoAnotherDatabaseGivesTheSameRowsAndKeepsItsUsers) {
  db::Database& source = *primary_;
  run(source, "UPDATE company_settings SET name = ?, address = ?", db::params("شرکت بازرگانی", "کابل، شهر نو"));
  run(source, "CREATE TABLE notes (id BIGINT PRIMARY KEY, body TEXT) DEFAULT CHARSET=utf8mb4");
  // These values are hard to carry through a dump: Persian text, a line break, quotes, a
  // backslash, and a text that looks like an INSERT into users. Restore skips the users table, and
  // this last row must survive that.
  run(source, "INSERT INTO notes VALUES (1, ?), (2, ?), (3, ?)",
      db::params("سلام دنیا — خوش آمدید", "line one\nline two; 'quoted' \\ back", "INSERT INTO `users` VALUES (9);"));
  // This user exists in the source alone, so finding it in the target later would mean that the
  // users table was restored.
  run(source, "INSERT INTO users (username, email, password_hash) VALUES ('ahmad', 'ahmad@example.com', 'h1')");

  auto path = backup_database();
  ASSERT_TRUE(path.has_value()) << path.error();
  EXPECT_EQ(fs::path(*path).parent_path(), data_folder());
  // The name holds date and time down to the second, for example db-backup-2024-05-06_070809.sql.
  EXPECT_TRUE(
      std::regex_match(fs::path(*path).filename().string(), std::regex(R"(db-backup-\d{4}-\d{2}-\d{2}_\d{6}\.sql)")))
      << *path;
  const std::string dump = read_all(*path);
  // mysqldump writes this line at the end of a dump, so its presence shows that the file is
  // complete.
  EXPECT_NE(dump.find("-- Dump completed"), std::string::npos);
  EXPECT_EQ(dump.find(kToolPassword), std::string::npos);
  // The backup must be the one file in the folder, with no partial or temporary file beside it.
  EXPECT_EQ(names_in(data_folder()), std::set<std::string>{fs::path(*path).filename().string()});

  // Another database with users of its own and rows the backup does not have.
  std::optional<db::Database> target_slot;
  // From here the environment names the target, so restore_database() writes there. The source
  // stays reachable through primary_ for the comparisons.
  open_fresh(target_slot);
  db::Database& target = *target_slot;
  // The account was granted the first database only. Without this grant the mysql tool could not
  // write to the target.
  grant(texts(target, "SELECT DATABASE()").at(0));
  use_account();
  run(target, "INSERT INTO users (username, email, password_hash) VALUES ('restored_only', 'r@example.com', 'h2')");
  // The row gets a different value first, so equality after the restore proves that the backup's
  // row replaced it.
  run(target, "UPDATE company_settings SET name = 'overwritten'");
  const std::string users_before = rows_of(target, "users");

  auto restored = restore_database(*path);
  ASSERT_TRUE(restored.has_value()) << restored.error();
  EXPECT_EQ(*restored, "Database restored successfully (users table was not changed).");

  EXPECT_EQ(rows_of(target, "users"), users_before);
  // "ahmad" from the backup is absent, and "restored_only", which the backup does not contain, is
  // still there. "testuser" was in the target from the time it was set up.
  EXPECT_EQ(texts(target, "SELECT username FROM users ORDER BY username"),
            (std::vector<std::string>{"restored_only", "testuser"}));
  // The table names are read from the source, so `notes`, which the target did not have before the
  // restore, is compared as well.
  for (const std::string& table :
       texts(source,
             "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() "
             "AND table_name <> 'users' ORDER BY table_name")) {
    EXPECT_EQ(rows_of(target, table), rows_of(source, table)) << table;
  }
  EXPECT_EQ(texts(target, "SELECT body FROM notes WHERE id = 1"), std::vector<std::string>{"سلام دنیا — خوش آمدید"});
  EXPECT_EQ(texts(target, "SELECT name FROM company_settings"), std::vector<std::string>{"شرکت بازرگانی"});
}

TEST_F(BackupTest, AFailingDumpLeavesThePreviousFileAndNoTemporaryFile) {
  const fs::path daily_dir = root_ / "daily";
  // Both files are first written with the right password, so that the failing runs afterwards have
  // something they could damage.
  auto daily = create_daily_backup(daily_dir.string());
  ASSERT_TRUE(daily.has_value()) << daily.error();
  const fs::path saved = root_ / "saved.sql";
  auto save = save_backup_to_path(saved.string());
  ASSERT_TRUE(save.has_value()) << save.error();
  EXPECT_EQ(*save, saved.string());
  const std::string daily_text = read_all(*daily);
  const std::string saved_text = read_all(saved);
  ASSERT_NE(daily_text.find("-- Dump completed"), std::string::npos);

  ::setenv("MYSQL_PASSWORD", "wrong password", 1);
  auto failed_daily = create_daily_backup(daily_dir.string());
  ASSERT_FALSE(failed_daily.has_value());
  // The daily backup adds the tool's own message after the prefix, while the other two answer a
  // fixed text.
  EXPECT_TRUE(failed_daily.error().starts_with("mysqldump failed: ")) << failed_daily.error();
  EXPECT_EQ(save_backup_to_path(saved.string()).error(), "mysqldump failed");
  EXPECT_EQ(backup_database().error(), "mysqldump failed");

  // Both calls aimed at existing files. Unchanged contents show that a failed dump neither empties
  // nor partly overwrites the file it was meant to replace.
  EXPECT_EQ(read_all(*daily), daily_text);
  EXPECT_EQ(read_all(saved), saved_text);
  EXPECT_EQ(names_in(daily_dir), std::set<std::string>{fs::path(*daily).filename().string()});
  // Listing the root as well as the daily folder would reveal a temporary file left next to
  // saved.sql.
  EXPECT_EQ(names_in(root_), (std::set<std::string>{"daily", "data", "saved.sql", "tmp"}));
  EXPECT_EQ(names_in(data_folder()), std::set<std::string>{});
}

TEST_F(BackupTest, TheDailyFolderAndItsFile) {
  const fs::path default_dir = data_folder() / "backups";
  auto listed = get_backups_dir();
  ASSERT_TRUE(listed.has_value()) << listed.error();
  EXPECT_EQ(*listed, default_dir.string());
  EXPECT_TRUE(fs::exists(data_folder()));
  EXPECT_FALSE(fs::exists(default_dir)) << "naming the folder does not create it";

  std::tm local{};
  const std::time_t now = std::time(nullptr);
  ::localtime_r(&now, &local);
  // BackupStamp::Date gives a name without the time, so all daily backups of one day share it.
  const std::string today = backup_file_name(local, BackupStamp::Date);

  // An absent folder, plain blanks and Unicode blanks (a no-break space and an ideographic space)
  // must all select the default folder.
  for (const std::optional<std::string>& blank : {std::optional<std::string>(), std::optional<std::string>("  \t "),
                                                  std::optional<std::string>("\u00a0\u3000")}) {
    auto made = create_daily_backup(blank);
    ASSERT_TRUE(made.has_value()) << made.error();
    EXPECT_EQ(*made, (default_dir / today).string());
  }
  EXPECT_EQ(names_in(default_dir), std::set<std::string>{today}) << "the same day's file is replaced";

  const fs::path nested = root_ / "custom" / "پشتیبان" / "deep";
  // The blanks around the path are trimmed, missing parent folders are created, and a folder name
  // outside ASCII works. The file name is the same as in the default folder.
  auto custom = create_daily_backup("  " + nested.string() + " \n");
  ASSERT_TRUE(custom.has_value()) << custom.error();
  EXPECT_EQ(*custom, (nested / today).string());
  EXPECT_NE(read_all(*custom).find("CREATE TABLE `company_settings`"), std::string::npos);

  // A folder that cannot be made.
  std::ofstream(root_ / "plain-file") << "x";
  // The parent is a regular file, so creating a folder below it fails whatever rights the test
  // runs with.
  auto refused = create_daily_backup((root_ / "plain-file" / "sub").string());
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().starts_with("Failed to create backups dir: ")) << refused.error();
  // A picked file in a folder that does not exist: no folder is made.
  auto nowhere = save_backup_to_path((root_ / "missing" / "b.sql").string());
  EXPECT_EQ(nowhere.error(), "Failed to create file: No such file or directory");
  EXPECT_FALSE(fs::exists(root_ / "missing"));

  // A zero byte in a named path is refused, not cut off to name another place.
  const std::string zero("\0", 1);
  // Handed to the system as a C string, this path would end at "cut" and that folder would be
  // created. The check after it makes sure that it was not.
  EXPECT_EQ(create_daily_backup((root_ / "cut").string() + zero + "/more").error(),
            "Failed to create backups dir: Invalid argument");
  EXPECT_FALSE(fs::exists(root_ / "cut"));
  EXPECT_EQ(save_backup_to_path((root_ / "cut.sql").string() + zero + ".txt").error(),
            "Failed to create file: Invalid argument");
  EXPECT_FALSE(fs::exists(root_ / "cut.sql"));
}

TEST_F(BackupTest, WithoutADatabaseNameNothingIsTouched) {
  ::unsetenv("MYSQL_DATABASE");
  EXPECT_EQ(backup_database().error(), "MYSQL_DATABASE not set");
  EXPECT_EQ(create_daily_backup(std::nullopt).error(), "MYSQL_DATABASE not set");
  EXPECT_EQ(save_backup_to_path((root_ / "x.sql").string()).error(), "MYSQL_DATABASE not set");
  EXPECT_EQ(restore_database((root_ / "x.sql").string()).error(), "MYSQL_DATABASE not set");
  EXPECT_FALSE(fs::exists(root_ / "data"));
  EXPECT_FALSE(fs::exists(root_ / "x.sql"));
}

TEST_F(BackupTest, ToolsThatCannotBeFound) {
  // Kept as a copy, since PATH is about to be replaced by an empty folder in which neither tool
  // can be found.
  const std::string path = std::getenv("PATH");
  ::setenv("PATH", (root_ / "tmp").c_str(), 1);
  // All calls run while PATH is changed and their results are checked after it is restored, so the
  // rest of the process gets its search path back before any check can fail.
  auto dumped = backup_database();
  auto saved = save_backup_to_path((root_ / "s.sql").string());
  auto daily = create_daily_backup(std::nullopt);
  std::ofstream(root_ / "r.sql") << "SELECT 1;\n";
  auto restored = restore_database((root_ / "r.sql").string());
  ::setenv("PATH", path.c_str(), 1);

  EXPECT_EQ(dumped.error(), "Failed to run mysqldump: No such file or directory");
  EXPECT_EQ(saved.error(), "Failed to run mysqldump: No such file or directory");
  EXPECT_EQ(daily.error(), "mysqldump failed: No such file or directory");
  EXPECT_EQ(restored.error(), "Failed to run mysql: No such file or directory");
  // The daily backup creates its folder before it starts the tool, so "backups" remains. No file
  // may remain in it, nor in the data folder.
  EXPECT_EQ(names_in(data_folder()), std::set<std::string>{"backups"});
  EXPECT_EQ(names_in(data_folder() / "backups"), std::set<std::string>{});
  EXPECT_FALSE(fs::exists(root_ / "s.sql"));
}

TEST_F(BackupTest, RestoreFailures) {
  db::Database& db = *primary_;
  auto missing = restore_database((root_ / "absent.sql").string());
  EXPECT_EQ(missing.error(), "Failed to open backup file: No such file or directory");
  // named.sql really exists, so a path cut at the zero byte would open it. The length 5 keeps the
  // zero byte and ".old" in the string.
  std::ofstream(root_ / "named.sql") << "CREATE TABLE named_only (id INT);\n";
  EXPECT_EQ(restore_database((root_ / "named.sql").string() + std::string("\0.old", 5)).error(),
            "Failed to open backup file: Invalid argument");

  // Not UTF-8 on a later line: nothing reaches the database.
  std::ofstream(root_ / "bytes.sql", std::ios::binary) << "CREATE TABLE early (id INT);\n\xff\xfe broken\n";
  EXPECT_EQ(restore_database((root_ / "bytes.sql").string()).error(),
            "Failed to read backup file: stream did not contain valid UTF-8");
  // The first line of bytes.sql is valid SQL. If text were sent to the client while it was still
  // being checked, the table `early` would already exist.
  EXPECT_EQ(texts(db,
                  "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() "
                  "AND table_name = 'early'"),
            std::vector<std::string>{});

  // The file is valid UTF-8 and reaches the client, so this failure comes from the mysql program
  // and not from reading the file.
  std::ofstream(root_ / "bad.sql") << "CREATE TABLE fine (id INT);\nTHIS IS NOT SQL;\n";
  EXPECT_EQ(restore_database((root_ / "bad.sql").string()).error(), "mysql restore failed");

  // A client that gives up before reading its input (a wrong password) with far more text
  // waiting than a pipe holds: an error, and this program goes on.
  {
    // The inner block closes the stream, which writes out the last of the text before the restore
    // reads the file. 20000 lines of 64 bytes are 1,280,000 bytes, against the 64 KiB a Linux pipe
    // holds by default.
    std::ofstream big(root_ / "big.sql");
    for (int i = 0; i < 20000; ++i) big << "SELECT 'a line of a large restore that the client never reads';\n";
  }
  ::setenv("MYSQL_PASSWORD", "wrong password", 1);
  auto refused = restore_database((root_ / "big.sql").string());
  // The right password returns before the ASSERT below can end the test, and the next restore
  // needs it.
  use_account();
  ASSERT_FALSE(refused.has_value());
  // Either the failed write or the client's own failure may be reported, so both texts pass.
  // Writing to a closed pipe raises SIGPIPE, which by default ends a process, so reaching this
  // line shows that it did not.
  EXPECT_TRUE(refused.error() == "Failed to pipe SQL to mysql: Broken pipe" ||
              refused.error() == "mysql restore failed")
      << refused.error();

  // Windows line ends and a last line without one.
  std::ofstream(root_ / "crlf.sql", std::ios::binary)
      << "CREATE TABLE crlf (id INT, body TEXT) DEFAULT CHARSET=utf8mb4;\r\nINSERT INTO crlf VALUES\r\n"
         "(1, 'یک');\r\nINSERT INTO crlf VALUES (2, 'دو');";
  auto restored = restore_database((root_ / "crlf.sql").string());
  ASSERT_TRUE(restored.has_value()) << restored.error();
  // Both rows must be there: the first comes from a statement split over two lines with Windows
  // line ends, the second from a last line that has no line end.
  EXPECT_EQ(texts(db, "SELECT body FROM crlf ORDER BY id"), (std::vector<std::string>{"یک", "دو"}));
}

}  // namespace
}  // namespace korvel::startup
