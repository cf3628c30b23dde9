#include <algorithm>
#include <functional>
#include <vector>

#include "env_fixture.h"
#include "startup/env_file.h"
#include "startup/settings.h"
#include "util/environment.h"

namespace korvel::startup {
namespace {

using test::env;
using test::EnvScope;
using test::TempDir;

TEST(EnvTemplate, IsExactlyTheTwelveLines) {
  // Users' files start as these bytes: each line ended by one line feed, nothing more.
  const std::vector<std::string> lines = {
      "# MySQL Database Configuration",
      "MYSQL_HOST=127.0.0.1",
      "MYSQL_PORT=3306",
      "MYSQL_USER=",
      "MYSQL_PASSWORD=",
      "MYSQL_DATABASE=korvel",
      "",
      "# Application Configuration",
      "APP_NAME=Tessaro App",
      "APP_VERSION=0.1.0",
      "LOG_LEVEL=INFO",
      "DEV_MODE=true",
  };
  std::string expected;
  for (const std::string& line : lines) expected += line + "\n";
  EXPECT_EQ(kEnvTemplate, expected);
  EXPECT_EQ(kEnvTemplate.size(), 215u);
}

TEST(EnvSettings, PortRule) {
  const std::vector<std::pair<std::optional<std::string>, std::uint16_t>> cases = {
      {std::nullopt, 3306},
      {"", 3306},
      {"+", 3306},
      {"-1", 3306},
      {" 3307", 3306},
      {"3307 ", 3306},
      {"abc", 3306},
      {"65536", 3306},
      {"0", 0},
      {"+3307", 3307},
      {"03307", 3307},
      {"65535", 65535},
      {"++1", 3306},
      {"99999999999999999999", 3306},
  };
  for (const auto& [text, port] : cases) EXPECT_EQ(db::port_from_text(text), port) << text.value_or("<absent>");
}

TEST(EnvSettings, OptionsKeepAbsentAndEmptyApart) {
  EnvScope scope(test::mysql_keys());
  scope.unset_all();
  db::ConnectOptions absent = db::mysql_opts_from_env();
  EXPECT_EQ(absent.host, "127.0.0.1");
  EXPECT_EQ(absent.port, 3306);
  EXPECT_EQ(absent.user, std::nullopt);
  EXPECT_EQ(absent.password, std::nullopt);
  EXPECT_EQ(absent.database, std::nullopt);

  ::setenv("MYSQL_HOST", "db.local", 1);
  ::setenv("MYSQL_PORT", "+3310", 1);
  ::setenv("MYSQL_USER", "", 1);
  ::setenv("MYSQL_PASSWORD", "", 1);
  ::setenv("MYSQL_DATABASE", "", 1);
  db::ConnectOptions empty = db::mysql_opts_from_env();
  EXPECT_EQ(empty.host, "db.local");
  EXPECT_EQ(empty.port, 3310);
  EXPECT_EQ(empty.user, "");
  EXPECT_EQ(empty.password, "");
  EXPECT_EQ(empty.database, "");

  ::setenv("MYSQL_USER", "bad\xff", 1);  // not UTF-8: counts as absent
  EXPECT_EQ(db::mysql_opts_from_env().user, std::nullopt);
}

TEST(EnvSettings, ConnectionStringEncodesCredentials) {
  struct Case {
    std::optional<std::string> user, password;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, "mysql://@127.0.0.1:3306/korvel"},
      {"bob", "", "mysql://bob@127.0.0.1:3306/korvel"},
      {"a b@c:d%e", "Az09-._~", "mysql://a%20b%40c%3Ad%25e:Az09-._~@127.0.0.1:3306/korvel"},
      {"\xc3\xa9", "p/w#?", "mysql://%C3%A9:p%2Fw%23%3F@127.0.0.1:3306/korvel"},
  };
  EnvScope scope(test::mysql_keys());
  for (const Case& c : cases) {
    scope.unset_all();
    if (c.user) ::setenv("MYSQL_USER", c.user->c_str(), 1);
    if (c.password) ::setenv("MYSQL_PASSWORD", c.password->c_str(), 1);
    EXPECT_EQ(get_mysql_connection_string(), c.expected);
  }
  ::setenv("MYSQL_HOST", "db", 1);
  ::setenv("MYSQL_PORT", "x", 1);
  ::setenv("MYSQL_DATABASE", "shop", 1);
  ::setenv("MYSQL_USER", "u", 1);
  ::setenv("MYSQL_PASSWORD", "p", 1);
  EXPECT_EQ(get_mysql_connection_string(), "mysql://u:p@db:3306/shop");
}

TEST(EnvRewrite, ReplacesInPlaceAndAppendsWhatIsMissing) {
  const std::string values[5] = {"h", "1234", "u", "p w#\"'", "d"};
  struct Case {
    const char* name;
    std::string base;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"the template", std::string(kEnvTemplate),
       "# MySQL Database Configuration\nMYSQL_HOST=h\nMYSQL_PORT=1234\nMYSQL_USER=u\nMYSQL_PASSWORD=p w#\"'\n"
       "MYSQL_DATABASE=d\n\n# Application Configuration\nAPP_NAME=Tessaro App\nAPP_VERSION=0.1.0\nLOG_LEVEL=INFO\n"
       "DEV_MODE=true"},
      {"CRLF line ends", "A=1\r\nMYSQL_HOST=x\r\nB=2\r\n",
       "A=1\nMYSQL_HOST=h\nB=2\nMYSQL_PORT=1234\nMYSQL_USER=u\nMYSQL_PASSWORD=p w#\"'\nMYSQL_DATABASE=d"},
      {"missing keys appended in order", "MYSQL_HOST=x\nMYSQL_PASSWORD=x\nMYSQL_DATABASE=x",
       "MYSQL_HOST=h\nMYSQL_PASSWORD=p w#\"'\nMYSQL_DATABASE=d\nMYSQL_PORT=1234\nMYSQL_USER=u"},
      {"near-misses stay, duplicates all replaced",
       "MYSQL_HOSTX=1\n MYSQL_HOST=2\nexport MYSQL_HOST=3\nMYSQL_HOST =4\nMYSQL_PORT=1\nMYSQL_PORT=2\nMYSQL_USER=\n"
       "MYSQL_PASSWORD=\nMYSQL_DATABASE=\n",
       "MYSQL_HOSTX=1\n MYSQL_HOST=2\nexport MYSQL_HOST=3\nMYSQL_HOST =4\nMYSQL_PORT=1234\nMYSQL_PORT=1234\n"
       "MYSQL_USER=u\nMYSQL_PASSWORD=p w#\"'\nMYSQL_DATABASE=d\nMYSQL_HOST=h"},
      {"empty file", "", "MYSQL_HOST=h\nMYSQL_PORT=1234\nMYSQL_USER=u\nMYSQL_PASSWORD=p w#\"'\nMYSQL_DATABASE=d"},
  };
  for (const Case& c : cases) EXPECT_EQ(rewrite_env_text(c.base, values), c.expected) << c.name;
  EXPECT_EQ(std::count_if(cases[0].expected.begin(), cases[0].expected.end(), [](char ch) { return ch == '\n'; }), 11);
}

// save_env_config against a data folder of its own.
class SaveEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    scope_.unset_all();
    ::setenv("XDG_DATA_HOME", tmp_.path().c_str(), 1);
  }
  std::filesystem::path file() const { return tmp_ / "tessaro-app" / ".env"; }

  TempDir tmp_;
  EnvScope scope_{{"MYSQL_HOST", "MYSQL_PORT", "MYSQL_USER", "MYSQL_PASSWORD", "MYSQL_DATABASE", "XDG_DATA_HOME",
                   "APP_NAME", "KT_EXTRA"}};
};

TEST_F(SaveEnv, WritesPrivatelySetsTheEnvironmentAndReadsBackVerbatim) {
  const std::string password = "a b#c\"d'e=f";
  ASSERT_TRUE(save_env_config("db.local", 3310, "shop", password, "books").has_value());

  EXPECT_EQ(test::file_mode(file()), 0600u);
  const records::EnvConfig config = get_env_config();
  EXPECT_TRUE(config.has_env_file);
  EXPECT_EQ(config.host, "db.local");
  EXPECT_EQ(config.port, 3310);
  EXPECT_EQ(config.user, "shop");
  EXPECT_EQ(config.password, password);
  EXPECT_EQ(config.database, "books");
  EXPECT_EQ(env("APP_NAME"), "Tessaro App");  // the reload adds what was not set

  // What the next start reads back.
  scope_.unset_all();
  ::setenv("XDG_DATA_HOME", tmp_.path().c_str(), 1);
  ASSERT_TRUE(load_env_file(file()).has_value());
  EXPECT_EQ(env("MYSQL_PASSWORD"), password);
  EXPECT_EQ(env("MYSQL_PORT"), "3310");
}

// Called on the command thread while other threads read the environment: every change,
// the reload's included, is made inside the environment's one writer, which it waits for.
TEST_F(SaveEnv, WritesTheEnvironmentOnlyThroughItsWriter) {
  const std::vector<const char*> names = {"MYSQL_HOST",     "MYSQL_PORT",     "MYSQL_USER",
                                          "MYSQL_PASSWORD", "MYSQL_DATABASE", "APP_NAME"};
  const auto snapshot = [&] {
    std::vector<std::optional<std::string>> values;
    for (const char* name : names) values.push_back(env(name));
    return values;
  };
  int calls = 0;
  std::vector<std::optional<std::string>> before;
  std::vector<std::optional<std::string>> inside;
  set_environment_writer([&](const std::function<void()>& change) {
    ++calls;
    before = snapshot();
    change();
    inside = snapshot();
    // Whatever stands after the save was written outside the writer.
    for (const char* name : names) ::unsetenv(name);
  });
  const bool saved = save_env_config("db.local", 3310, "shop", "pw", "books").has_value();
  set_environment_writer({});
  ASSERT_TRUE(saved);
  EXPECT_EQ(calls, 1);
  const std::vector<std::optional<std::string>> unset(names.size());
  EXPECT_EQ(before, unset);
  EXPECT_EQ(inside,
            (std::vector<std::optional<std::string>>{"db.local", "3310", "shop", "pw", "books", "Tessaro App"}));
  EXPECT_EQ(snapshot(), unset);
}

TEST_F(SaveEnv, TightensAnExistingFileAndKeepsItsOtherLines) {
  test::write_file(file(), "KT_EXTRA=1\r\nMYSQL_HOST=old\r\n");
  std::filesystem::permissions(file(), std::filesystem::perms(0644));
  ASSERT_TRUE(save_env_config("h", 1, "u", "p", "d").has_value());
  EXPECT_EQ(test::file_mode(file()), 0600u);
  EXPECT_EQ(test::read_file(file()),
            "KT_EXTRA=1\nMYSQL_HOST=h\nMYSQL_PORT=1\nMYSQL_USER=u\nMYSQL_PASSWORD=p\nMYSQL_DATABASE=d");
}

TEST_F(SaveEnv, FileThatIsNotUtf8IsReplacedByTheTemplate) {
  test::write_file(file(), "MYSQL_HOST=\xff\xfe\n");
  ASSERT_TRUE(save_env_config("h", 1, "u", "p", "d").has_value());
  EXPECT_TRUE(test::read_file(file()).starts_with("# MySQL Database Configuration\nMYSQL_HOST=h\n"));
}

TEST_F(SaveEnv, RefusesLineBreaksAndNulBeforeWritingAnything) {
  test::write_file(file(), "MYSQL_HOST=old\n");
  ::setenv("MYSQL_HOST", "old", 1);
  const std::vector<std::pair<std::string, std::string>> bad = {{"pass\nMYSQL_HOST=evil", "MYSQL_PASSWORD"},
                                                                {"pass\r", "MYSQL_PASSWORD"},
                                                                {std::string("pa\0ss", 5), "MYSQL_PASSWORD"}};
  for (const auto& [password, key] : bad) {
    auto saved = save_env_config("new", 3306, "u", password, "d");
    ASSERT_FALSE(saved.has_value());
    EXPECT_NE(saved.error().find(key), std::string::npos) << saved.error();
    EXPECT_EQ(saved.error().find("pass"), std::string::npos) << "the value itself is not repeated";
  }
  EXPECT_FALSE(save_env_config("ho\nst", 3306, "u", "p", "d").has_value());
  EXPECT_FALSE(save_env_config("h", 3306, "u", "p", "d\r\n").has_value());
  EXPECT_EQ(test::read_file(file()), "MYSQL_HOST=old\n");
  EXPECT_EQ(env("MYSQL_HOST"), "old");
}

TEST_F(SaveEnv, FailuresAreReportedAndSetNothing) {
  struct Case {
    const char* name;
    bool env_is_folder;  // else the data folder is a file
    std::string expected_start;
  };
  const std::vector<Case> cases = {
      {"the data folder is a file", false, "Failed to create config dir: "},
      {"the .env is a folder", true, "Failed to write .env: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(tmp_ / "tessaro-app");
    if (c.env_is_folder) {
      std::filesystem::create_directories(file());
    } else {
      test::write_file(tmp_ / "tessaro-app", "a file, not a folder");
    }
    auto saved = save_env_config("h", 1, "u", "p", "d");
    ASSERT_FALSE(saved.has_value());
    EXPECT_TRUE(saved.error().starts_with(c.expected_start)) << saved.error();
    EXPECT_GT(saved.error().size(), c.expected_start.size()) << "the system's reason follows";
    EXPECT_EQ(env("MYSQL_HOST"), std::nullopt);
  }
}

TEST_F(SaveEnv, HasEnvFileLooksOnlyAtTheDataFolder) {
  EXPECT_FALSE(get_env_config().has_env_file);
  const records::EnvConfig defaults = get_env_config();
  EXPECT_EQ(defaults.host, "127.0.0.1");
  EXPECT_EQ(defaults.port, 3306);
  EXPECT_EQ(defaults.user, "");
  EXPECT_EQ(defaults.password, "");
  EXPECT_EQ(defaults.database, "korvel");
}

}  // namespace
}  // namespace korvel::startup
