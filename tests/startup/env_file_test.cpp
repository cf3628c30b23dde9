#include <unistd.h>

#include "env_fixture.h"
#include "startup/env_file.h"
#include "startup/settings.h"
#include "startup/startup_sequence.h"
#include "util/environment.h"

namespace korvel::startup {
namespace {

using test::env;
using test::EnvScope;
using test::TempDir;
using test::write_file;

struct ApplyCase {
  const char* name;
  const char* text;
  std::map<std::string, std::string> preset;
  std::map<std::string, std::optional<std::string>> expected;
};

TEST(EnvFile, AppliesLinesLiterallyWithoutOverriding) {
  const std::vector<ApplyCase> cases = {
      {"plain lines", "KT_A=1\nKT_B=two\n", {}, {{"KT_A", "1"}, {"KT_B", "two"}}},
      {"comments and blanks carry nothing",
       "# KT_A=no\n\n   \nKT_B=yes",
       {},
       {{"KT_A", std::nullopt}, {"KT_B", "yes"}}},
      {"an empty value is set", "KT_A=\n", {}, {{"KT_A", ""}}},
      {"a set variable wins, even empty",
       "KT_A=file\nKT_B=file\n",
       {{"KT_A", "before"}, {"KT_B", ""}},
       {{"KT_A", "before"}, {"KT_B", ""}}},
      {"an earlier line wins", "KT_A=first\nKT_A=second\n", {}, {{"KT_A", "first"}}},
      {"values are literal", "KT_A=p#ss \"q\" 'r' = x\nKT_B=#\n", {}, {{"KT_A", "p#ss \"q\" 'r' = x"}, {"KT_B", "#"}}},
      {"blanks and export before the key", "  KT_A=1\nexport KT_B=2\n", {}, {{"KT_A", "1"}, {"KT_B", "2"}}},
      {"CRLF line ends", "KT_A=1\r\nKT_B=2\r\n", {}, {{"KT_A", "1"}, {"KT_B", "2"}}},
      {"a malformed line stops the rest",
       "KT_A=1\nnot a setting\nKT_B=2\n",
       {},
       {{"KT_A", "1"}, {"KT_B", std::nullopt}}},
  };
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EnvScope scope({"KT_A", "KT_B"});
    scope.unset_all();
    for (const auto& [key, value] : c.preset) ::setenv(key.c_str(), value.c_str(), 1);
    (void)apply_env_text(c.text);
    for (const auto& [key, value] : c.expected) EXPECT_EQ(env(key.c_str()), value) << key;
  }
}

TEST(EnvFile, MalformedLineIsReportedAsAnError) {
  EnvScope scope({"KT_A"});
  scope.unset_all();
  EXPECT_FALSE(apply_env_text("KT_A=1\n=novalue\n").has_value());
  EXPECT_FALSE(load_env_file("/nonexistent/.env").has_value());
}

// Start-up's first step, from a given current directory and data folder.
class LoadAtStart : public ::testing::Test {
 protected:
  void SetUp() override { scope_.unset_all(); }

  std::filesystem::path cwd() const { return tmp_ / "a" / "b"; }
  std::filesystem::path data() const { return tmp_ / "data" / "tessaro-app"; }

  TempDir tmp_;
  EnvScope scope_{{"MYSQL_HOST", "MYSQL_PORT", "MYSQL_USER", "MYSQL_PASSWORD", "MYSQL_DATABASE", "APP_NAME",
                   "APP_VERSION", "LOG_LEVEL", "DEV_MODE", "KT_FROM"}};
};

TEST_F(LoadAtStart, FirstStartWritesTheTemplateAndLoadsIt) {
  std::filesystem::create_directories(cwd());
  load_settings_from(cwd(), data());

  EXPECT_EQ(test::read_file(data() / ".env"), std::string(kEnvTemplate));
  EXPECT_EQ(test::file_mode(data() / ".env"), 0600u);
  EXPECT_EQ(env("MYSQL_HOST"), "127.0.0.1");
  EXPECT_EQ(env("MYSQL_PORT"), "3306");
  EXPECT_EQ(env("MYSQL_USER"), "");
  EXPECT_EQ(env("MYSQL_PASSWORD"), "");
  EXPECT_EQ(env("MYSQL_DATABASE"), "korvel");
  EXPECT_EQ(env("APP_NAME"), "Tessaro App");
  EXPECT_EQ(env("APP_VERSION"), "0.1.0");
  EXPECT_EQ(env("LOG_LEVEL"), "INFO");
  EXPECT_EQ(env("DEV_MODE"), "true");
}

TEST_F(LoadAtStart, KeepsWhatTheParentSet) {
  std::filesystem::create_directories(cwd());
  ::setenv("MYSQL_HOST", "db.example", 1);
  load_settings_from(cwd(), data());
  EXPECT_EQ(env("MYSQL_HOST"), "db.example");
  EXPECT_EQ(env("MYSQL_PORT"), "3306");
}

TEST_F(LoadAtStart, CurrentDirectoryFileWinsAndDataFolderIsLeftAlone) {
  write_file(cwd() / ".env", "KT_FROM=cwd\n");
  write_file(tmp_ / "a" / ".env", "KT_FROM=parent\n");
  load_settings_from(cwd(), data());
  EXPECT_EQ(env("KT_FROM"), "cwd");
  EXPECT_FALSE(std::filesystem::exists(data()));
}

TEST_F(LoadAtStart, FolderNamedEnvIsPassedOverUpward) {
  std::filesystem::create_directories(cwd() / ".env");
  write_file(tmp_ / "a" / ".env", "KT_FROM=parent\n");
  load_settings_from(cwd(), data());
  EXPECT_EQ(env("KT_FROM"), "parent");
  EXPECT_FALSE(std::filesystem::exists(data()));
}

TEST_F(LoadAtStart, CandidateThatCannotBeExaminedEndsTheSearch) {
  std::filesystem::create_directories(cwd());
  std::filesystem::create_symlink(".env", cwd() / ".env");  // a loop: exists as a name, cannot be resolved
  write_file(tmp_ / "a" / ".env", "KT_FROM=parent\n");
  load_settings_from(cwd(), data());
  EXPECT_EQ(env("KT_FROM"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(data()));
}

TEST_F(LoadAtStart, UnwritableDataFolderFallsBackToTheUpwardSearch) {
  std::filesystem::create_directories(cwd());
  write_file(tmp_ / "data", "a file where the folder's parent should be");
  write_file(tmp_ / ".env", "KT_FROM=upward\n");
  load_settings_from(cwd(), data());
  EXPECT_EQ(env("KT_FROM"), "upward");
  EXPECT_EQ(env("MYSQL_HOST"), std::nullopt);
}

TEST_F(LoadAtStart, UnreadableFileSetsNothingAndStartsAnyway) {
  std::filesystem::create_directories(cwd());
  if (::geteuid() == 0) {
    // root reads any mode; a regular file whose reading fails does the same
    std::filesystem::create_symlink("/proc/self/mem", cwd() / ".env");
  } else {
    write_file(cwd() / ".env", "KT_FROM=cwd\n");
    std::filesystem::permissions(cwd() / ".env", std::filesystem::perms::none);
  }
  write_file(tmp_ / "a" / ".env", "KT_FROM=parent\n");
  load_settings_from(cwd(), data());
  EXPECT_EQ(env("KT_FROM"), std::nullopt);
}

}  // namespace
}  // namespace korvel::startup
