/*
 * Tests how finding and starting the embedded database server fails, with shell scripts in place
 * of the real programs. The fixture writes the scripts into a temporary resource folder, finds
 * them with find_server_programs() and passes them to start_embedded_mariadb(), which is expected
 * to fail. The tests then look at the error text and at the files left behind. The last two tests
 * cover the order in which folders are searched and the whole set-up step, which must leave
 * existing settings alone when no server starts.
 */
#include <sys/stat.h>

#include <future>

#include "embedded_server_fixture.h"
#include "env_fixture.h"
#include "startup/embedded_server.h"
#include "startup/startup_sequence.h"

namespace korvel::startup {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Stand-ins for the server programs: shell scripts in a bin folder.
constexpr const char* kMakesDataDir =
    "for a; do case $a in --datadir=*) d=${a#--datadir=}; rm -f \"$d/mysql\"; mkdir -p \"$d/mysql\"; "
    "touch \"$d/installed\";; esac; done";

// The mode is set explicitly because a script without the execute bit could not be started. An
// empty body still makes a file, which is enough for the search tests.
void fake_program(const fs::path& file, const std::string& body) {
  test::write_file(file, "#!/bin/sh\n" + body + "\n");
  fs::permissions(file, fs::perms(0755));
}

// Without an install script only the server is written, and an install tool from an earlier call
// would stay in place.
fs::path fake_bin(const fs::path& base, const std::string& server, const std::optional<std::string>& install) {
  const fs::path bin = base / "binaries" / "mariadb" / "bin";
  fake_program(bin / "mariadbd", server);
  if (install) fake_program(bin / "mariadb-install-db", *install);
  return bin;
}

class FakeServer : public ::testing::Test {
 protected:
  // Each call picks a new free port, so a test that needs the same settings twice must keep the
  // returned value. The short timeout keeps the case of a server that never answers quick.
  ServerConfig config() const {
    ServerConfig config = default_server_config(tmp_ / "data");
    config.port = test::free_port();
    config.ready_timeout = std::chrono::milliseconds(300);
    return config;
  }
  // Returns the error of a start that must fail, or an empty string if it succeeds. The check on
  // bundled makes sure the scripts were found and not a server installed on the machine.
  std::string start_error(const std::string& server, const std::optional<std::string>& install,
                          const ServerConfig& cfg) {
    fake_bin(tmp_ / "res", server, install);
    ProgramSearch search;
    search.resource_dir = tmp_ / "res";
    auto programs = find_server_programs(search);
    EXPECT_TRUE(programs.has_value());
    if (!programs) return programs.error();
    EXPECT_TRUE(programs->bundled);
    auto started = start_embedded_mariadb(*programs, cfg);
    EXPECT_FALSE(started.has_value());
    return started ? "" : started.error();
  }

  TempDir tmp_;
};

TEST_F(FakeServer, FailuresOfTheProgramsAreReported) {
  struct Case {
    const char* name;
    std::string server;
    std::optional<std::string> install;
    std::string expected_start;
  };
  // The expected texts are only beginnings where a path or a duration follows. kMakesDataDir takes
  // the folder from --datadir=, creates "mysql" in it and leaves the marker "installed", so the
  // start gets past the install step and reaches the server script. In the last case exec replaces
  // the shell with sleep, so stopping the server process leaves no sleeping child behind.
  const std::vector<Case> cases = {
      {"install tool missing", "exit 1", std::nullopt, "mariadb-install-db not found at "},
      {"install tool fails", "exit 1", "exit 3", "mariadb-install-db failed with exit code: 3"},
      {"server ends at once", "exit 1", kMakesDataDir,
       "mariadbd exited immediately. Check data directory and binaries."},
      {"server never ready", "exec sleep 60", kMakesDataDir, "mariadbd did not accept connections within "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A data folder initialised by one case would make the next one skip the install tool, so both
    // folders are cleared.
    fs::remove_all(tmp_.path() / "data");
    fs::remove_all(tmp_.path() / "res");
    const std::string error = start_error(c.server, c.install, config());
    EXPECT_TRUE(error.starts_with(c.expected_start)) << error;
  }
}

TEST_F(FakeServer, InitialisedDataWithoutItsPasswordIsLeftUntouched) {
  const ServerConfig cfg = config();
  // An existing "mysql" folder marks the data as initialised. With the password file gone, the
  // start must neither run the install tool again nor write a new password.
  fs::create_directories(cfg.data_dir / "mysql");
  const std::string error = start_error("exit 1", kMakesDataDir, cfg);
  EXPECT_NE(error.find("root password file"), std::string::npos) << error;
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(cfg.data_dir / "installed"));
  EXPECT_FALSE(fs::exists(cfg.password_file));
}

TEST_F(FakeServer, FileNamedMysqlCountsAsNotInitialised) {
  const ServerConfig cfg = config();
  // Only a folder counts as initialised data. The install script removes this file and makes the
  // folder, so the marker shows that it ran. The start still fails, as the server script exits
  // with 1, but the password file is already written by then.
  test::write_file(cfg.data_dir / "mysql", "not the system database");
  (void)start_error("exit 1", kMakesDataDir, cfg);
  EXPECT_TRUE(fs::exists(cfg.data_dir / "installed"));
  EXPECT_EQ(test::file_mode(cfg.password_file), 0600u);
}

TEST_F(FakeServer, RelativeDataFolderIsTakenFromTheCurrentDirectory) {
  // The programs run in their own folder, where a relative path would point elsewhere.
  const ServerConfig cfg = default_server_config("tessaro-app");
  // The password file lies beside the data directory, not inside it.
  EXPECT_EQ(cfg.data_dir, fs::current_path() / "tessaro-app" / "mysql_data");
  EXPECT_EQ(cfg.password_file, fs::current_path() / "tessaro-app" / "mysql_root_password");
}

TEST_F(FakeServer, TakenPortIsToldApartAndNothingIsMade) {
  ServerConfig cfg = config();
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still zero here, so the system picks a free one and getsockname() reads it back.
  // The socket stays open until the start has been tried, which keeps the port taken.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(fd, 1), 0);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  cfg.port = ntohs(address.sin_port);

  const std::string error = start_error("exit 1", kMakesDataDir, cfg);
  ::close(fd);
  EXPECT_NE(error.find("port " + std::to_string(cfg.port) + " on 127.0.0.1 is already in use"), std::string::npos)
      << error;
  // The port must be checked before anything is created, so not even the data directory exists.
  EXPECT_FALSE(fs::exists(cfg.data_dir));
}

TEST_F(FakeServer, SearchOrder) {
  // With the program in app/bin, one folder up is app and two up is the temporary folder itself.
  // The copies are added from the weakest place to the strongest, and earlier ones stay, so each
  // new result proves precedence.
  const fs::path res = tmp_ / "res", exe = tmp_ / "app" / "bin", cwd = tmp_ / "cwd";
  fs::create_directories(exe);
  fs::create_directories(cwd);
  const auto found = [&](const ProgramSearch& search) {
    auto programs = find_server_programs(search);
    return programs ? programs->server.string() : programs.error();
  };
  ProgramSearch search;
  search.resource_dir = res;
  search.exe_dir = exe;
  search.current_dir = cwd;
  // Otherwise a server installed on the machine would be found, and the first check would fail.
  search.system_fallback = false;
  EXPECT_TRUE(found(search).starts_with("MariaDB binaries not found.")) << found(search);

  fake_bin(cwd / "resources", "", std::nullopt);
  EXPECT_EQ(found(search), (cwd / "resources/binaries/mariadb/bin/mariadbd").string());
  fake_bin(tmp_.path(), "", std::nullopt);  // beside the program's grandparent folder
  EXPECT_EQ(found(search), (tmp_ / "binaries/mariadb/bin/mariadbd").string());
  fake_bin(tmp_ / "app", "", std::nullopt);  // beside its parent wins over that
  EXPECT_EQ(found(search), (tmp_ / "app/binaries/mariadb/bin/mariadbd").string());
  fake_bin(res, "", std::nullopt);  // the resource folder wins over all
  auto first = find_server_programs(search);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->server, res / "binaries/mariadb/bin/mariadbd");
  // The install tool's path is filled in although no such file was written; the search asks only
  // for the server program.
  EXPECT_EQ(first->install_tool, res / "binaries/mariadb/bin/mariadb-install-db");
  EXPECT_EQ(first->base_dir, res / "binaries/mariadb");

  // With nothing in the searched folders the system's programs are used, so this part needs
  // MariaDB installed in the usual places.
  TempDir bare;
  ProgramSearch system;
  system.exe_dir = bare.path();
  system.current_dir = bare.path();
  auto installed = find_server_programs(system);
  ASSERT_TRUE(installed.has_value()) << installed.error();
  EXPECT_EQ(installed->server, "/usr/sbin/mariadbd");
  EXPECT_EQ(installed->install_tool, "/usr/bin/mariadb-install-db");
  EXPECT_FALSE(installed->bundled);
}

TEST_F(FakeServer, SetupStepThatCannotStartKeepsTheSettings) {
  struct Case {
    const char* name;
    bool data_folder_is_a_file;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"the server ends at once", false,
       "⚠️ Embedded MySQL not started: mariadbd exited immediately. Check data directory and binaries.\n"},
      {"no data folder: nothing started, nothing said", true, ""},
  };
  fake_bin(tmp_ / "res", "exit 1", std::string(kMakesDataDir));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::EnvScope scope(test::mysql_keys());
    ::setenv("MYSQL_HOST", "from.env.file", 1);
    ::setenv("MYSQL_PASSWORD", "secret", 1);
    fs::remove_all(tmp_ / "data");
    // A file in the way means the data folder cannot be made. The step then gives up without a
    // message, unlike a failed server start.
    if (c.data_folder_is_a_file) test::write_file(tmp_ / "data", "a file, not a folder");
    // The thread keeps the promise alive until it has set it.
    auto ai = std::make_shared<std::promise<void>>();
    std::future<void> ran = ai->get_future();
    SetupOptions options;
    options.resource_dir = tmp_ / "res";
    options.data_folder = tmp_ / "data";
    options.port = test::free_port();
    options.start_ai_server = [ai] { ai->set_value(); };

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto holder = run_setup_step(options);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // With no server to hold, the connection settings made before the step must stay as they were.
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, c.logged);
    EXPECT_EQ(test::env("MYSQL_HOST"), "from.env.file");
    EXPECT_EQ(test::env("MYSQL_PASSWORD"), "secret");
    // The AI server must start whether or not the database did. It runs on a thread of its own,
    // hence the bounded wait.
    EXPECT_EQ(ran.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the AI server ran";
  }
}

}  // namespace
}  // namespace korvel::startup
