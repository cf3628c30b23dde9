/*
 * Checks the pieces that prepare a run of the external database tools, without running any tool or
 * needing a server. They are the backup file name, the option file that carries the password, the
 * argument list built from a connection and that file, the search for a tool in PATH, and the
 * connection read from the environment. The option file lives as long as its holder, so arguments
 * naming it are usable only within that time.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backup/backup.h"
#include "backup/tools.h"

namespace korvel::backup {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(BackupFileNames, LocalStampsForTheTwoKinds) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so 2 is March.
  local.tm_year = 2025 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 1;
  local.tm_hour = 14;
  local.tm_min = 25;
  local.tm_sec = 30;
  EXPECT_EQ(backup_file_name(local, BackupStamp::DateTime), "db-backup-2025-03-01_142530.sql");
  EXPECT_EQ(backup_file_name(local, BackupStamp::Date), "db-backup-2025-03-01.sql");
  // Single digits have to be padded, giving 040506; otherwise names would not sort by time.
  local.tm_hour = 4;
  local.tm_min = 5;
  local.tm_sec = 6;
  EXPECT_EQ(backup_file_name(local, BackupStamp::DateTime), "db-backup-2025-03-01_040506.sql");
}

TEST(BackupTools, ThePasswordGoesOnlyIntoAPrivateOptionFile) {
  const ToolConnection conn{"db.local", 3307, "", "pa\"ss\\wo#rd;\n", "korvel"};
  fs::path file;
  {
    auto options = PasswordOptionFile::create(conn.password);
    ASSERT_TRUE(options.has_value()) << options.error();
    ASSERT_TRUE(options->path().has_value());
    // The path is copied out because the holder is gone by the time the last check asks whether
    // the file still exists.
    file = *options->path();

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Quote and backslash each gain a backslash, and the line break becomes the two characters \n,
    // so the value stays on one line. Inside the quotes # and ; need no escape.
    EXPECT_EQ(read_all(file), "[client]\npassword=\"pa\\\"ss\\\\wo#rd;\\n\"\n");

    const std::vector<std::string> args = tool_args(conn, *options, {"--quick"});
    const std::vector<std::string> expected = {
        "--defaults-extra-file=" + file.string(), "-h", "db.local", "-P", "3307", "-u", "", "--quick", "korvel"};
    EXPECT_EQ(args, expected);
    for (const std::string& arg : args) EXPECT_EQ(arg.find("pa\"ss"), std::string::npos) << arg;
  }
  EXPECT_FALSE(fs::exists(file)) << "the option file is removed with its holder";
}

TEST(BackupTools, AnEmptyPasswordGivesNoOptionFile) {
  auto options = PasswordOptionFile::create("");
  ASSERT_TRUE(options.has_value()) << options.error();
  // Without a path, tool_args leaves out the --defaults-extra-file argument.
  EXPECT_FALSE(options->path().has_value());
  const ToolConnection conn{"127.0.0.1", 3306, "root", "", "korvel"};
  EXPECT_EQ(tool_args(conn, *options, {}),
            (std::vector<std::string>{"-h", "127.0.0.1", "-P", "3306", "-u", "root", "korvel"}));
}

TEST(BackupTools, ToolsAreFoundInPathButNotInTheCurrentDirectory) {
  auto dump = find_tool({"mariadb-dump", "mysqldump"});
  ASSERT_TRUE(dump.has_value()) << dump.error();
  EXPECT_TRUE(dump->is_absolute());

  const fs::path folder = fs::temp_directory_path() / ("korvel-tools-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path fake = folder / "korvel-fake-tool";
  std::ofstream(fake) << "#!/bin/sh\n";
  fs::permissions(fake, fs::perms::owner_all);
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  // Copied into a string, since setenv may invalidate the pointer getenv returned.
  const std::string path = std::getenv("PATH");
  ::setenv("PATH", (".:" + path).c_str(), 1);
  auto found = find_tool({"korvel-fake-tool"});
  ::setenv("PATH", path.c_str(), 1);
  // Directory and PATH are put back before the assertions, which could leave the test early.
  fs::current_path(before);
  fs::remove_all(folder);
  ASSERT_FALSE(found.has_value());
  EXPECT_EQ(found.error(), "No such file or directory");
}

TEST(BackupTools, TheConnectionComesFromTheEnvironment) {
  ::setenv("MYSQL_HOST", "db.example", 1);
  ::setenv("MYSQL_PORT", "3310", 1);
  ::unsetenv("MYSQL_USER");
  ::setenv("MYSQL_PASSWORD", "pw", 1);
  ::unsetenv("MYSQL_DATABASE");
  // A missing database name is an error, while the missing user only becomes an empty string.
  EXPECT_EQ(tool_connection_from_env().error(), "MYSQL_DATABASE not set");
  ::setenv("MYSQL_DATABASE", "books", 1);
  auto conn = tool_connection_from_env();
  ASSERT_TRUE(conn.has_value());
  EXPECT_EQ(conn->host, "db.example");
  EXPECT_EQ(conn->port, 3310);
  EXPECT_EQ(conn->user, "");
  EXPECT_EQ(conn->password, "pw");
  EXPECT_EQ(conn->database, "books");
}

}  // namespace
}  // namespace korvel::backup
