#pragma once

// The backup tests' fixture: a fresh database named by the environment, reached by the
// tools as an account of its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/database.h"
#include "startup/schema.h"
#include "startup/settings.h"
#include "support/test_db.h"

namespace korvel::backup {

namespace fs = std::filesystem;

// A password the option file has to carry through quoting unchanged.
inline const std::string kToolPassword = "p\"a#ss\\w;or'd x";

inline std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> out;
  if (!fs::exists(folder)) return out;
  for (const auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename().string());
  return out;
}

inline std::string sql_text(const std::string& text) {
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
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    saved_tmpdir_ = tmp != nullptr ? std::optional<std::string>(tmp) : std::nullopt;
    root_ = fs::temp_directory_path() / ("korvel-backup-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "tmp");
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    name_ = open_fresh(primary_);
    account_ = "b_" + name_;
    admin("CREATE USER '" + account_ + "'@'%' IDENTIFIED BY " + sql_text(kToolPassword));
    grant(name_);
    use_account();
  }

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
    const std::string name = test::use_fresh_database_env();
    slot.emplace(db::mysql_opts_from_env());
    EXPECT_TRUE(slot->open().has_value());
    auto made = startup::init_schema(*slot);
    EXPECT_TRUE(made.has_value()) << made.error();
    return name;
  }

  void use_account() {
    ::setenv("MYSQL_USER", account_.c_str(), 1);
    ::setenv("MYSQL_PASSWORD", kToolPassword.c_str(), 1);
  }
  // The books and the two databases a restore works in beside them.
  void grant(const std::string& database) {
    for (const std::string& name : {database, database + "_restore_new", database + "_restore_old"})
      admin("GRANT ALL ON `" + name + "`.* TO '" + account_ + "'@'%'");
  }
  // Databases a restore of `database` left on the server.
  std::vector<std::string> leftovers_of(const std::string& database) {
    return texts(*primary_, "SELECT schema_name FROM information_schema.schemata WHERE schema_name IN ('" + database +
                                "_restore_new', '" + database + "_restore_old')");
  }

  void admin(const std::string& sql) { run(*primary_, sql); }
  static void run(db::Database& db, const std::string& sql, db::Params params = {}) {
    auto done = db.execute(sql, std::move(params));
    ASSERT_TRUE(done.has_value()) << sql << ": " << done.error();
  }
  static std::vector<std::string> texts(db::Database& db, const std::string& sql) {
    auto rows = db.query(sql, {}, db::single<std::string>());
    EXPECT_TRUE(rows.has_value()) << sql << ": " << rows.error();
    return rows.value_or(std::vector<std::string>{});
  }
  // Every row of a table, in id order, as JSON text.
  static std::string rows_of(db::Database& db, const std::string& table) {
    auto rows = db.query_values("SELECT * FROM `" + table + "` ORDER BY 1", {});
    EXPECT_TRUE(rows.has_value()) << table << ": " << rows.error();
    std::string out;
    for (const auto& row : rows.value_or(std::vector<db::JsonRow>{}))
      for (const auto& value : row) out += value.dump() + "|";
    return out;
  }

  fs::path data_folder() const { return root_ / "data" / "tessaro-app"; }

  std::optional<std::string> saved_tmpdir_;
  fs::path root_;
  std::string name_;
  std::string account_;
  std::optional<db::Database> primary_;
};

}  // namespace korvel::backup
