/*
 * Runs the daily, picked-file and plain dumps and the restore, and checks both their answers and
 * what they leave on disk. Paths lie under root_, where folder listings reveal stray temporary
 * files and folders made too early. Failures are provoked through the environment: a wrong
 * MYSQL_PASSWORD, no MYSQL_DATABASE, or a PATH without the tools. These are read when a command
 * runs, so a test can make good files first and then break the next call.
 */
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "backup/backup.h"
#include "backup/backup_fixture.h"

namespace korvel::backup {
namespace {

// Two good dumps are made first, then the same targets are dumped again with a password the server
// refuses. A dump written straight onto its target would already have destroyed the earlier file
// by the time the tool fails.
TEST_F(BackupTest, AFailingDumpLeavesThePreviousFileAndNoTemporaryFile) {
  const fs::path daily_dir = root_ / "daily";
  auto daily = create_daily_backup(daily_dir.string());
  ASSERT_TRUE(daily.has_value()) << daily.error();
  const fs::path saved = root_ / "saved.sql";
  auto save = save_backup_to_path(saved.string());
  ASSERT_TRUE(save.has_value()) << save.error();
  EXPECT_EQ(*save, saved.string());
  const std::string daily_text = read_all(*daily);
  const std::string saved_text = read_all(saved);
  // The closing line proves that the text kept for comparison is a whole dump.
  ASSERT_NE(daily_text.find("-- Dump completed"), std::string::npos);

  ::setenv("MYSQL_PASSWORD", "wrong password", 1);
  auto failed_daily = create_daily_backup(daily_dir.string());
  ASSERT_FALSE(failed_daily.has_value());
  // The daily backup adds a detail after the colon, while the other two commands give the bare
  // text.
  EXPECT_TRUE(failed_daily.error().starts_with("mysqldump failed: ")) << failed_daily.error();
  EXPECT_EQ(save_backup_to_path(saved.string()).error(), "mysqldump failed");
  EXPECT_EQ(backup_database().error(), "mysqldump failed");

  EXPECT_EQ(read_all(*daily), daily_text);
  EXPECT_EQ(read_all(saved), saved_text);
  // Whole listings are compared, so a leftover under any name fails the test.
  EXPECT_EQ(names_in(daily_dir), std::set<std::string>{fs::path(*daily).filename().string()});
  EXPECT_EQ(names_in(root_), (std::set<std::string>{"daily", "data", "saved.sql", "tmp"}));
  // backup_database takes no path, and its failure must leave nothing in the data folder either.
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
  // The name depends on the local date alone, so the three dumps below share one file.
  const std::string today = backup_file_name(local, BackupStamp::Date);

  // No folder, a folder of ASCII blanks and one of Unicode spaces all mean the default folder.
  for (const std::optional<std::string>& blank : {std::optional<std::string>(), std::optional<std::string>("  \t "),
                                                  std::optional<std::string>("\u00a0\u3000")}) {
    auto made = create_daily_backup(blank);
    ASSERT_TRUE(made.has_value()) << made.error();
    EXPECT_EQ(*made, (default_dir / today).string());
  }
  EXPECT_EQ(names_in(default_dir), std::set<std::string>{today}) << "the same day's file is replaced";

  const fs::path nested = root_ / "custom" / "پشتیبان" / "deep";
  // Blanks around the path are trimmed before use, and missing parent folders are made, including
  // one with a non-ASCII name.
  auto custom = create_daily_backup("  " + nested.string() + " \n");
  ASSERT_TRUE(custom.has_value()) << custom.error();
  EXPECT_EQ(*custom, (nested / today).string());
  EXPECT_NE(read_all(*custom).find("CREATE TABLE `company_settings`"), std::string::npos);

  // A folder that cannot be made.
  std::ofstream(root_ / "plain-file") << "x";
  // plain-file is a regular file, so no folder can be made beneath it.
  auto refused = create_daily_backup((root_ / "plain-file" / "sub").string());
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().starts_with("Failed to create backups dir: ")) << refused.error();
  // A picked file in a folder that does not exist: no folder is made.
  auto nowhere = save_backup_to_path((root_ / "missing" / "b.sql").string());
  EXPECT_EQ(nowhere.error(), "Failed to create file: No such file or directory");
  EXPECT_FALSE(fs::exists(root_ / "missing"));

  // A zero byte in a named path is refused, not cut off to name another place.
  const std::string zero("\0", 1);
  // zero is built with an explicit length, since a bare "\0" literal would give an empty string. A
  // C call would stop at that byte and make "cut", which is why the absence of that folder is
  // checked next.
  EXPECT_EQ(create_daily_backup((root_ / "cut").string() + zero + "/more").error(),
            "Failed to create backups dir: Invalid argument");
  EXPECT_FALSE(fs::exists(root_ / "cut"));
  EXPECT_EQ(save_backup_to_path((root_ / "cut.sql").string() + zero + ".txt").error(),
            "Failed to create file: Invalid argument");
  EXPECT_FALSE(fs::exists(root_ / "cut.sql"));
}

// The database name is checked before any path: restoring a file that does not exist still reports
// the missing name, and not even the data folder is made.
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
  // Copied into a string, because the pointer from getenv may no longer hold the old value after
  // setenv.
  const std::string path = std::getenv("PATH");
  ::setenv("PATH", (root_ / "tmp").c_str(), 1);
  // All calls run before any check, so PATH is back in place by the time results are compared.
  auto dumped = backup_database();
  auto saved = save_backup_to_path((root_ / "s.sql").string());
  auto daily = create_daily_backup(std::nullopt);
  // Shaped like a finished dump, with its closing line, so that the restore gets as far as
  // starting mysql.
  std::ofstream(root_ / "r.sql") << "SELECT 1;\n-- Dump completed\n";
  auto restored = restore_database((root_ / "r.sql").string());
  ::setenv("PATH", path.c_str(), 1);

  EXPECT_EQ(dumped.error(), "Failed to run mysqldump: No such file or directory");
  EXPECT_EQ(saved.error(), "Failed to run mysqldump: No such file or directory");
  EXPECT_EQ(daily.error(), "mysqldump failed: No such file or directory");
  EXPECT_EQ(restored.error(), "Failed to run mysql: No such file or directory");
  // The daily folder is made before the tool is started, so it remains, but empty.
  EXPECT_EQ(names_in(data_folder()), std::set<std::string>{"backups"});
  EXPECT_EQ(names_in(data_folder() / "backups"), std::set<std::string>{});
  EXPECT_FALSE(fs::exists(root_ / "s.sql"));
}

}  // namespace
}  // namespace korvel::backup
