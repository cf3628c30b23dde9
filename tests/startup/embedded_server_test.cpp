#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <thread>

#include "db/database.h"
#include "embedded_server_fixture.h"
#include "env_fixture.h"
#include "startup/embedded_server.h"
#include "startup/settings.h"
#include "startup/startup_sequence.h"
#include "util/environment.h"

namespace korvel::startup {
namespace {

namespace fs = std::filesystem;
using test::env;
using test::EnvScope;
using test::free_port;
using test::TempDir;

// Only the system's programs: nothing bundled is searched.
ProgramSearch system_only(const TempDir& tmp) {
  ProgramSearch search;
  search.exe_dir = tmp.path();
  search.current_dir = tmp.path();
  return search;
}

bool process_gone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

Result<void> connect_as(db::ConnectOptions options) {
  db::Database database(std::move(options));
  return database.open();
}

// One server life: first start (initialise), release, second start (reuse), a killed app.
TEST(EmbeddedServer, StartsInitialisesReusesAndNeverOutlivesTheApp) {
  TempDir tmp;
  EnvScope scope(test::mysql_keys());
  ::setenv("MYSQL_HOST", "from.env.file", 1);
  const std::uint16_t port = free_port();
  std::promise<void> ai;
  SetupOptions options;
  options.start_ai_server = [&ai] { ai.set_value(); };
  options.search = system_only(tmp);
  options.data_folder = tmp.path();
  options.port = port;

  // The set-up runs beside the window's thread: the settings go through the environment's writer.
  int changes = 0;
  set_environment_writer([&changes](const std::function<void()>& change) {
    ++changes;
    change();
  });
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::shared_ptr<DbServerProcess> holder = run_setup_step(options);
  set_environment_writer({});
  EXPECT_EQ(changes, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ai.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the AI server ran";
  ASSERT_TRUE(holder) << err;
  EXPECT_NE(out.find("✅ Embedded MySQL started (data in App Data)"), std::string::npos);

  // The root password: random, kept privately, and in the five settings.
  const fs::path password_file = tmp / "mysql_root_password";
  EXPECT_EQ(test::file_mode(password_file), 0600u);
  const std::string password = test::read_file(password_file).substr(0, 32);
  EXPECT_EQ(password.size(), 32u);
  EXPECT_EQ(out.find(password), std::string::npos);
  EXPECT_EQ(err.find(password), std::string::npos);
  EXPECT_FALSE(fs::exists(tmp / "mysql_root_password.sql"));
  EXPECT_EQ(env("MYSQL_HOST"), "127.0.0.1");
  EXPECT_EQ(env("MYSQL_PORT"), std::to_string(port));
  EXPECT_EQ(env("MYSQL_USER"), "root");
  EXPECT_EQ(env("MYSQL_PASSWORD"), password);
  EXPECT_EQ(env("MYSQL_DATABASE"), "korvel");

  // The database exists; root needs its password from here on.
  auto with_db = connect_as(db::mysql_opts_from_env());
  EXPECT_TRUE(with_db.has_value()) << with_db.error();
  db::ConnectOptions no_password = db::mysql_opts_from_env();
  no_password.password = "";
  EXPECT_FALSE(connect_as(no_password).has_value());
  no_password.password.reset();
  EXPECT_FALSE(connect_as(no_password).has_value());

  const pid_t pid = holder->pid();
  ASSERT_GT(pid, 0);
  release_db_server(*holder);
  EXPECT_TRUE(process_gone(pid));
  EXPECT_EQ(holder->pid(), -1);
  holder->release();  // a second release does nothing

  // The second start reuses the data directory and the kept password.
  auto programs = find_server_programs(system_only(tmp));
  ASSERT_TRUE(programs.has_value()) << programs.error();
  ServerConfig config = default_server_config(tmp.path());
  config.port = port;
  auto again = start_embedded_mariadb(*programs, config);
  ASSERT_TRUE(again.has_value()) << again.error();
  EXPECT_FALSE(again->initialised_now());
  EXPECT_EQ(again->options().password, password);
  auto reused = connect_as(again->options());
  EXPECT_TRUE(reused.has_value()) << reused.error();
  const pid_t second = again->pid();
  again->stop();
  EXPECT_TRUE(process_gone(second));

  // Two more starts, each in an app of its own (a forked process) that is then ended from
  // outside. Orphans are handed to us, so that an orphaned server's end can be waited for.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  SetupOptions in_app = options;
  in_app.start_ai_server = nullptr;
  const auto start_in_app = [&](bool through_setup_step) -> std::pair<pid_t, pid_t> {
    int report[2];
    if (::pipe(report) != 0) return {-1, -1};
    const pid_t app = ::fork();
    if (app == 0) {
      ::close(report[0]);
      pid_t pid = -1;
      std::shared_ptr<DbServerProcess> held;
      std::optional<EmbeddedServer> server;
      if (through_setup_step) {
        testing::internal::CaptureStdout();
        held = run_setup_step(in_app);
        pid = held ? held->pid() : -1;
      } else if (auto started = start_embedded_mariadb(*programs, config)) {
        server = std::move(*started);
        pid = server->pid();
      }
      (void)!::write(report[1], &pid, sizeof pid);
      while (true) ::pause();
    }
    ::close(report[1]);
    pid_t server = -1;
    if (::read(report[0], &server, sizeof server) != static_cast<ssize_t>(sizeof server)) server = -1;
    ::close(report[0]);
    return {app, server};
  };

  // SIGTERM: the app shuts its server down cleanly and reaps it before it ends.
  auto [terminated_app, first_server] = start_in_app(true);
  ASSERT_GT(first_server, 0) << "the server did not start in the app";
  ::kill(terminated_app, SIGTERM);
  int app_status = 0;
  ASSERT_EQ(::waitpid(terminated_app, &app_status, 0), terminated_app);
  EXPECT_TRUE(WIFSIGNALED(app_status) && WTERMSIG(app_status) == SIGTERM);
  EXPECT_TRUE(process_gone(first_server)) << "the server outlived the app";

  // SIGKILL: nothing runs in the app, and the server still goes with it.
  auto [killed_app, server] = start_in_app(false);
  ASSERT_GT(server, 0) << "the server did not start in the app";
  ::kill(killed_app, SIGKILL);
  ::waitpid(killed_app, nullptr, 0);
  int status = 0;
  pid_t ended = 0;
  for (int tick = 0; tick < 600 && ended == 0; ++tick) {  // bounded: 30 s
    ended = ::waitpid(server, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (ended == 0) ::kill(server, SIGKILL);
  EXPECT_EQ(ended, server) << "the server outlived the app";
  EXPECT_TRUE(WIFEXITED(status)) << "a clean shutdown on the app's death";
}

}  // namespace
}  // namespace korvel::startup
