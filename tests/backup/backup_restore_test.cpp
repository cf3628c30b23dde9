/*
 * Runs backup_database and restore_database against databases on a real server and compares table
 * contents before and after. Both work on the database and account that the environment names, so
 * the fixture's open_fresh and use_account decide what is dumped or overwritten and as whom. The
 * first two tests cover a round trip into a second database and files that fail to restore.
 * RestoreTest fills a set of books, keeps the dump as text and changes rows afterwards, so its
 * tests can tell a restore that took effect from one that left the data alone.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "backup/backup.h"
#include "backup/backup_fixture.h"

namespace korvel::backup {
namespace {

// How the dump tool's completion line looks; a file without it is not a whole dump.
const std::string kCompleted = "-- Dump completed on 2025-03-01 14:25:30";

TEST_F(BackupTest, ABackupRestoredIntoAnotherDatabaseGivesTheSameRowsAndKeepsItsUsers) {
  db::Database& source = *primary_;
  run(source, "UPDATE company_settings SET name = ?, address = ?", db::params("شرکت بازرگانی", "کابل، شهر نو"));
  run(source, "CREATE TABLE notes (id BIGINT PRIMARY KEY, body TEXT) DEFAULT CHARSET=utf8mb4");
  // The third note reads like a statement for the users table but is plain data; a restore that
  // dropped such lines by searching for the text would lose it. The second holds a line break, a
  // semicolon, quotes and a backslash, which trip naive statement splitting.
  run(source, "INSERT INTO notes VALUES (1, ?), (2, ?), (3, ?)",
      db::params("سلام دنیا — خوش آمدید", "line one\nline two; 'quoted' \\ back", "INSERT INTO `users` VALUES (9);"));
  // This user exists in the source only, so its absence from the target later shows that the
  // dump's users rows were not applied.
  run(source, "INSERT INTO users (username, email, password_hash) VALUES ('ahmad', 'ahmad@example.com', 'h1')");

  auto path = backup_database();
  ASSERT_TRUE(path.has_value()) << path.error();
  EXPECT_EQ(fs::path(*path).parent_path(), data_folder());
  // A dump taken on 1 March 2025 at 14:25:30 matches as db-backup-2025-03-01_142530.sql.
  // regex_match has to cover the whole name, so an extra suffix fails.
  EXPECT_TRUE(
      std::regex_match(fs::path(*path).filename().string(), std::regex(R"(db-backup-\d{4}-\d{2}-\d{2}_\d{6}\.sql)")))
      << *path;
  const std::string dump = read_all(*path);
  EXPECT_NE(dump.find("-- Dump completed"), std::string::npos);
  EXPECT_EQ(dump.find(kToolPassword), std::string::npos);
  // A single name in the folder means no partial or helper file was left beside the finished dump.
  EXPECT_EQ(names_in(data_folder()), std::set<std::string>{fs::path(*path).filename().string()});

  // Another database with users of its own and rows the backup does not have.
  std::optional<db::Database> target_slot;
  // This points the environment at the new database, so the restore below lands there while
  // primary_ stays connected to the source. Until the grant that follows, the tool account has
  // rights only around the source database.
  open_fresh(target_slot);
  db::Database& target = *target_slot;
  grant(texts(target, "SELECT DATABASE()").at(0));
  use_account();
  run(target, "INSERT INTO users (username, email, password_hash) VALUES ('restored_only', 'r@example.com', 'h2')");
  run(target, "UPDATE company_settings SET name = 'overwritten'");
  const std::string users_before = rows_of(target, "users");

  auto restored = restore_database(*path);
  ASSERT_TRUE(restored.has_value()) << restored.error();
  EXPECT_EQ(*restored, "Database restored successfully (users table was not changed).");

  EXPECT_EQ(rows_of(target, "users"), users_before);
  EXPECT_EQ(texts(target, "SELECT username FROM users ORDER BY username"),
            (std::vector<std::string>{"restored_only", "testuser"}));
  // The list comes from the source, so notes, which the target did not have, is compared as well.
  for (const std::string& table :
       texts(source,
             "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() "
             "AND table_name <> 'users' ORDER BY table_name")) {
    EXPECT_EQ(rows_of(target, table), rows_of(source, table)) << table;
  }
  // Source and target could agree and both be garbled, so two texts are also checked against their
  // literals.
  EXPECT_EQ(texts(target, "SELECT body FROM notes WHERE id = 1"), std::vector<std::string>{"سلام دنیا — خوش آمدید"});
  EXPECT_EQ(texts(target, "SELECT name FROM company_settings"), std::vector<std::string>{"شرکت بازرگانی"});
  EXPECT_EQ(leftovers_of(texts(target, "SELECT DATABASE()").at(0)), std::vector<std::string>{});
}

TEST_F(BackupTest, RestoreFailures) {
  db::Database& db = *primary_;
  auto missing = restore_database((root_ / "absent.sql").string());
  EXPECT_EQ(missing.error(), "Failed to open backup file: No such file or directory");
  std::ofstream(root_ / "named.sql") << "CREATE TABLE named_only (id INT);\n";
  // The explicit length 5 keeps the zero byte in the string. Cut short there, the path would name
  // named.sql, which exists, so this error shows that the name is refused and not shortened.
  EXPECT_EQ(restore_database((root_ / "named.sql").string() + std::string("\0.old", 5)).error(),
            "Failed to open backup file: Invalid argument");

  // Not UTF-8 on a later line: nothing reaches the database.
  std::ofstream(root_ / "bytes.sql", std::ios::binary) << "CREATE TABLE early (id INT);\n\xff\xfe broken\n";
  // The file has no completion line either, so getting this error shows that the encoding is
  // judged first.
  EXPECT_EQ(restore_database((root_ / "bytes.sql").string()).error(),
            "Failed to read backup file: stream did not contain valid UTF-8");
  EXPECT_EQ(texts(db,
                  "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() "
                  "AND table_name = 'early'"),
            std::vector<std::string>{});

  // A client that gives up at its first statement with far more text waiting than a pipe
  // holds: an error, and this program goes on.
  {
    // 20000 lines of 64 bytes are about 1.28 MB, far above the 64 KiB a Linux pipe holds by
    // default. The inner scope closes the stream, so the text is fully written before the restore
    // reads it.
    std::ofstream big(root_ / "big.sql");
    big << "THIS IS NOT SQL;\n";
    for (int i = 0; i < 20000; ++i) big << "SELECT 'a line of a large restore that the client never reads';\n";
    big << kCompleted << "\n";
  }
  auto refused = restore_database((root_ / "big.sql").string());
  ASSERT_FALSE(refused.has_value());
  // Which error comes back depends on timing: the write may fail because the client has gone, or
  // the client's exit status may be what reports the failure.
  EXPECT_TRUE(refused.error() == "Failed to pipe SQL to mysql: Broken pipe" ||
              refused.error() == "mysql restore failed")
      << refused.error();

  // Windows line ends and a last line (the completion line) without one.
  std::ofstream(root_ / "crlf.sql", std::ios::binary)
      << "CREATE TABLE crlf (id INT, body TEXT) DEFAULT CHARSET=utf8mb4;\r\nINSERT INTO crlf VALUES\r\n"
         "(1, 'یک');\r\nINSERT INTO crlf VALUES (2, 'دو');\r\n"
      << kCompleted;
  auto restored = restore_database((root_ / "crlf.sql").string());
  ASSERT_TRUE(restored.has_value()) << restored.error();
  EXPECT_EQ(texts(db, "SELECT body FROM crlf ORDER BY id"), (std::vector<std::string>{"یک", "دو"}));
}

// A shop's books: customers, accounts, a deposit with its lines (a foreign key between
// them), a user; then a backup, and more work after it.
class RestoreTest : public BackupTest {
 protected:
  // The order matters: rows first, then the dump and the at_backup_ snapshot of the same state,
  // then the later changes. A change moved above the snapshot would no longer tell old books from
  // new.
  void SetUp() override {
    BackupTest::SetUp();
    db::Database& db = *primary_;
    run(db, "CREATE TABLE deposits (id BIGINT PRIMARY KEY, note TEXT) DEFAULT CHARSET=utf8mb4");
    run(db,
        "CREATE TABLE deposit_lines (id BIGINT PRIMARY KEY, deposit_id BIGINT NOT NULL, amount DOUBLE, "
        "FOREIGN KEY (deposit_id) REFERENCES deposits(id) ON DELETE CASCADE) DEFAULT CHARSET=utf8mb4");
    for (int i = 1; i <= 300; ++i) {
      run(db, "INSERT INTO customers (full_name, phone, address) VALUES (?, ?, ?)",
          db::params("مشتری " + std::to_string(i), "0700" + std::to_string(i), "کابل; 'خانه' " + std::to_string(i)));
      run(db, "INSERT INTO accounts (name, account_code) VALUES (?, ?)",
          db::params("حساب " + std::to_string(i), "A-" + std::to_string(i)));
      run(db, "INSERT INTO deposits VALUES (?, ?)", db::params(i, "deposit " + std::to_string(i)));
      run(db, "INSERT INTO deposit_lines VALUES (?, ?, ?)", db::params(i, i, i * 1.5));
    }
    run(db, "UPDATE company_settings SET name = 'At the backup'");
    run(db, "INSERT INTO users (username, email, password_hash) VALUES ('ahmad', 'ahmad@example.com', 'h1')");

    auto path = backup_database();
    ASSERT_TRUE(path.has_value()) << path.error();
    dump_ = read_all(*path);
    at_backup_ = books_of(db);

    // An added, a changed and a deleted row, so that a restore has to undo each kind of change;
    // the added user is the one change it has to keep.
    run(db, "INSERT INTO customers (full_name, phone, address) VALUES ('after the backup', '1', '2')");
    run(db, "UPDATE accounts SET current_balance = 99 WHERE account_code = 'A-7'");
    run(db, "DELETE FROM deposits WHERE id = 3");
    run(db, "UPDATE company_settings SET name = 'Since the backup'");
    run(db, "INSERT INTO users (username, email, password_hash) VALUES ('newcomer', 'n@example.com', 'h2')");
  }

  // Every row of every table of the books, users included.
  static std::map<std::string, std::string> books_of(db::Database& db) {
    // Keying by table name makes two snapshots comparable whatever order the server lists the
    // tables in.
    std::map<std::string, std::string> out;
    for (const std::string& table :
         texts(db, "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE()"))
      out[table] = rows_of(db, table);
    return out;
  }

  Result<std::string> restore_text(const std::string& name, const std::string& text) {
    const fs::path file = root_ / (name + ".sql");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is restored. Binary mode keeps the bytes as given, and a repeated name overwrites the
    // earlier file.
    std::ofstream(file, std::ios::binary) << text;
    return restore_database(file.string());
  }

  // The dump with `statement` put in before the table nearest `fraction` of its length.
  std::string with_statement_at(double fraction, const std::string& statement) const {
    // rfind takes the last match that starts at or before the position. With a match at byte 900,
    // bytes 0 to 900 including the line break come first, then the statement on its own line, then
    // DROP from byte 901. Without a match, npos + 1 wraps to 0 and the statement leads the dump.
    const std::size_t at =
        dump_.rfind("\nDROP TABLE IF EXISTS", static_cast<std::size_t>(static_cast<double>(dump_.size()) * fraction));
    return dump_.substr(0, at + 1) + statement + "\n" + dump_.substr(at + 1);
  }
  std::string cut_at(double fraction) const {
    // The length is rounded down: 0.6 of 1001 bytes keeps 600.
    return dump_.substr(0, static_cast<std::size_t>(static_cast<double>(dump_.size()) * fraction));
  }

  std::string dump_;
  std::map<std::string, std::string> at_backup_;
};

TEST_F(RestoreTest, ADamagedOrRefusedRestoreChangesNoRow) {
  const std::string incomplete = "Failed to read backup file: the dump is incomplete";
  const std::size_t completion = dump_.rfind("-- Dump completed");
  ASSERT_NE(completion, std::string::npos);
  ASSERT_GT(completion, dump_.size() / 2);
  // Tables are filled before the halfway point, so a restore that stopped there unguarded
  // would show.
  ASSERT_NE(cut_at(0.5).find("INSERT INTO `accounts`"), std::string::npos);

  struct Case {
    std::string name;
    std::string text;
    std::string error;
  };
  // A client that stops at a refused statement may have gone before it read all its input.
  const std::string gone = "Failed to pipe SQL to mysql: Broken pipe";
  // The first six texts do not end in the completion line and fail as incomplete. The others do
  // end in it, so they get as far as the client and fail there. The cut at + 40 falls 18 bytes
  // after the 22 of the matched text.
  const std::vector<Case> cases = {
      {"empty", "", incomplete},
      {"cut at 15 %", cut_at(0.15), incomplete},
      {"cut at 60 %", cut_at(0.60), incomplete},
      {"cut inside a line", dump_.substr(0, dump_.find("INSERT INTO `deposits`") + 40), incomplete},
      {"everything but the completion line", dump_.substr(0, completion), incomplete},
      {"text after the completion line", dump_ + "DROP TABLE accounts;\n", incomplete},
      {"a statement the server refuses halfway", with_statement_at(0.5, "INSERT INTO no_such_table VALUES (1);"),
       "mysql restore failed"},
      {"a statement the server refuses before the last table",
       with_statement_at(double(completion) / double(dump_.size()), "UPDATE no_such_table SET id = 1;"),
       "mysql restore failed"},
      // A trigger cannot be moved between databases, so the server refuses the swap itself.
      {"a trigger the swap cannot move",
       with_statement_at(double(completion) / double(dump_.size()),
                         "CREATE TRIGGER deposits_kept BEFORE INSERT ON deposits FOR EACH ROW SET NEW.id = NEW.id;"),
       "mysql restore failed"},
      {"a dump of another database only", "USE mysql;\nCREATE TABLE accounts (id INT);\n" + kCompleted + "\n",
       "mysql restore failed"},
  };

  const std::map<std::string, std::string> before = books_of(*primary_);
  // If the two snapshots were equal, a restore that wrongly went through would look like no
  // change.
  ASSERT_NE(before, at_backup_);
  for (const Case& c : cases) {
    auto restored = restore_text("damaged", c.text);
    ASSERT_FALSE(restored.has_value()) << c.name;
    // The broken pipe is accepted only where the client was expected to fail; an incomplete dump
    // has to give its own error.
    const bool refused_early = c.error == "mysql restore failed" && restored.error() == gone;
    EXPECT_TRUE(refused_early || restored.error() == c.error) << c.name << ": " << restored.error();
    // The cases share one database, so this check also guarantees the next case its starting
    // state.
    EXPECT_EQ(books_of(*primary_), before) << c.name;
    EXPECT_EQ(leftovers_of(name_), std::vector<std::string>{}) << c.name;
  }

  // Another restore of the same books under way: this one is refused.
  std::optional<db::Database> other_till;
  other_till.emplace(db::mysql_opts_from_env());
  ASSERT_TRUE(other_till->open().has_value());
  // The lock belongs to this second session and carries the name of the restore's working
  // database. The timeout 0 means no waiting, and the answer 1 means the lock was obtained.
  EXPECT_EQ(texts(*other_till, "SELECT CAST(GET_LOCK('" + name_ + "_restore_new', 0) AS CHAR)"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(restore_text("whole", dump_).error(), "mysql restore failed");
  EXPECT_EQ(books_of(*primary_), before);
  // MySQL frees a named lock when its session ends. Were it still held, the next refusal could
  // come from the lock and not from the revoked right.
  other_till.reset();

  // Room for the dump beside the books is part of a restore: without it nothing changes.
  admin("REVOKE ALL ON `" + name_ + "_restore_new`.* FROM '" + account_ + "'@'%'");
  EXPECT_EQ(restore_text("whole", dump_).error(), "mysql restore failed");
  EXPECT_EQ(books_of(*primary_), before);
}

TEST_F(RestoreTest, AWholeDumpReplacesEveryTableButUsers) {
  db::Database& db = *primary_;
  const std::string users_now = rows_of(db, "users");
  // A table made since the backup, with a key on a table the dump replaces.
  run(db,
      "CREATE TABLE deposit_tags (id BIGINT PRIMARY KEY, deposit_id BIGINT, "
      "CONSTRAINT tag_deposit FOREIGN KEY (deposit_id) REFERENCES deposits(id) ON DELETE CASCADE)");
  run(db, "INSERT INTO deposit_tags VALUES (1, 5)");

  auto restored = restore_text("whole", dump_);
  ASSERT_TRUE(restored.has_value()) << restored.error();
  EXPECT_EQ(*restored, "Database restored successfully (users table was not changed).");

  std::map<std::string, std::string> after = books_of(db);
  EXPECT_EQ(after["users"], users_now);
  EXPECT_EQ(after["deposit_tags"], "1|5|");
  after.erase("deposit_tags");
  // The users table was kept, so it differs from the snapshot by design. It has been checked
  // above; putting the old text in here lets one comparison cover the remaining tables.
  after["users"] = at_backup_["users"];
  EXPECT_EQ(after, at_backup_);
  EXPECT_EQ(leftovers_of(name_), std::vector<std::string>{});

  // The new table's key names the restored table, and the restored keys hold.
  EXPECT_EQ(texts(db,
                  "SELECT CONCAT(referenced_table_schema, '.', referenced_table_name) FROM "
                  "information_schema.key_column_usage WHERE table_schema = DATABASE() AND table_name = "
                  "'deposit_tags' AND referenced_table_name IS NOT NULL"),
            std::vector<std::string>{name_ + ".deposits"});
  // Deposits run from 1 to 300, so 301 has no parent row and the key must refuse it.
  EXPECT_FALSE(db.execute("INSERT INTO deposit_tags VALUES (2, 301)").has_value());
  run(db, "INSERT INTO deposit_tags VALUES (3, 3)");  // deleted since the backup, back now
  EXPECT_FALSE(db.execute("INSERT INTO deposit_lines VALUES (301, 301, 1)").has_value());
  run(db, "DELETE FROM deposits WHERE id = 5");
  // Deleting deposit 5 cascades to the tag (1, 5) and leaves (3, 3), which rows_of writes as 3|3|.
  EXPECT_EQ(rows_of(db, "deposit_tags"), "3|3|");
  EXPECT_EQ(texts(db, "SELECT CAST(COUNT(*) AS CHAR) FROM deposit_lines WHERE deposit_id = 5"),
            std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace korvel::backup
