/*
 * Runs a private MariaDB server as a child process and hands out the options to connect to it. A
 * start goes from finding the programs through the port check, first-time set-up, password file
 * and init file to spawning the server and probing it until root can log in. The password file
 * ties the steps together: set-up writes it, and each start reads it back, puts it in the init SQL
 * and uses it to connect. DbServerProcess then owns the server, while an atomic copy of its
 * process id lets a signal handler stop it without taking a lock.
 */
#include "startup/embedded_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "db/database.h"
#include "startup/env_file.h"
#include "util/data_folder.h"

namespace korvel::startup {

namespace fs = std::filesystem;

namespace {

constexpr const char* kServerName = "mariadbd";

// The process id of the server a holder keeps, for the signal handler; 0 when none.
std::atomic<pid_t> held_server_pid{0};
constexpr const char* kInstallName = "mariadb-install-db";

// A path that cannot be examined, for instance for lack of permission, counts as absent instead of
// throwing.
bool path_exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

std::optional<fs::path> own_exe_dir() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error || !exe.has_parent_path()) return std::nullopt;
  return exe.parent_path();
}

// Only the presence of mariadbd qualifies a folder; the install tool is checked later, in
// initialise, because it is needed only for a first start.
std::optional<fs::path> bundled_bin_dir(const ProgramSearch& search) {
  const auto bin_in = [](const fs::path& base) { return base / "binaries" / "mariadb" / "bin"; };
  const auto qualifies = [](const fs::path& bin) { return path_exists(bin / kServerName); };

  if (search.resource_dir && qualifies(bin_in(*search.resource_dir))) return bin_in(*search.resource_dir);

  const std::optional<fs::path> exe_dir = search.exe_dir ? search.exe_dir : own_exe_dir();
  if (exe_dir) {
    // For a program in /opt/shop/bin the bases are /opt/shop/bin, /opt/shop and /opt, in that
    // order. Each is made canonical first, so the returned path holds no ".." or symlink.
    for (const fs::path& base : {*exe_dir, *exe_dir / "..", *exe_dir / ".." / ".."}) {
      std::error_code error;
      const fs::path resolved = fs::canonical(base, error);
      if (error) return std::nullopt;  // an unresolvable base ends the search
      if (qualifies(bin_in(resolved))) return bin_in(resolved);
    }
  }

  std::error_code error;
  // current_path runs only when no folder was given; otherwise the error code stays clear and the
  // check below passes.
  const fs::path current = search.current_dir ? *search.current_dir : fs::current_path(error);
  if (error) return std::nullopt;
  if (qualifies(bin_in(current / "resources"))) return bin_in(current / "resources");
  return std::nullopt;
}

// The user mariadbd runs as: it refuses root unless told so.
std::vector<std::string> user_args() {
  // An ordinary user needs no extra argument. For root the name comes from the password database,
  // with "root" as the fallback when there is no entry.
  if (::geteuid() != 0) return {};
  const passwd* entry = ::getpwuid(::geteuid());
  return {std::string("--user=") + (entry != nullptr ? entry->pw_name : "root")};
}

Result<std::string> random_password() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[32];
  std::size_t got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
  // on until all 32 are filled.
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::string("Failed to make a password: ") + std::strerror(errno));
    }
    got += static_cast<std::size_t>(n);
  }
  std::string password;
  // The array size counts the closing NUL, so the divisor is 63 - 1 = 62. Byte 200 gives 200 % 62
  // = 14, the letter 'O'. One character per byte makes a password of 32.
  for (unsigned char byte : bytes) password += kAlphabet[byte % (sizeof kAlphabet - 1)];
  return password;
}

Result<std::string> read_password(const fs::path& file) {
  KORVEL_TRY(std::string text, read_whole_file(file));
  // Keeps the first line only, dropping the newline that initialise appends. Without a newline,
  // find gives npos and the whole text is taken.
  std::string password = text.substr(0, text.find('\n'));
  if (password.empty()) return fail("it is empty");
  return password;
}

// Binding the port ourselves tells a taken port (a system server on 3306) apart from other failures.
Result<void> check_port_free(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Without a socket nothing is known about the port, so the start goes on and the server itself
  // will show whether it can bind.
  if (fd < 0) return {};
  // Lets the probe bind while old connections of a server just stopped linger in TIME_WAIT; a
  // socket still listening on the port is reported as taken all the same.
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Only EADDRINUSE means taken; other bind errors pass. errno is read here, before close can
  // overwrite it.
  const bool taken =
      ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == EADDRINUSE;
  ::close(fd);
  if (taken) {
    return fail("port " + std::to_string(port) +
                " on 127.0.0.1 is already in use (is another MySQL or MariaDB server running?); the .env settings "
                "stay in force");
  }
  return {};
}

// A server clears every temporary-table file it finds in its temporary folder when it starts, so
// neither the set-up run nor the server may share the system's /tmp with another server (a system
// MariaDB, a second copy of the app).
fs::path server_tmp_dir(const ServerConfig& config) {
  // A sibling of the data directory: <folder>/mysql_data gives <folder>/mysql_tmp. A failure to
  // create it is not reported here.
  fs::path folder = config.data_dir.parent_path() / "mysql_tmp";
  std::error_code error;
  fs::create_directories(folder, error);
  return folder;
}

Result<void> initialise(const ServerPrograms& programs, const ServerConfig& config) {
  std::error_code error;
  fs::create_directories(config.data_dir, error);
  if (error) return fail("Failed to create data dir: " + error.message());
  if (!path_exists(programs.install_tool))
    return fail("mariadb-install-db not found at " + programs.install_tool.string());

  // The password is kept before the data exists, so that initialised data never lacks it.
  KORVEL_TRY(std::string password, random_password());
  if (auto kept = util::write_private_file(config.password_file, password + "\n"); !kept) {
    return fail("Failed to keep the root password: " + kept.error());
  }

  // --no-defaults must stay the first argument, as MariaDB programs accept it only there. It keeps
  // the system's option files from changing this set-up.
  util::RunSpec command(programs.install_tool, {"--no-defaults", "--datadir=" + config.data_dir.string(),
                                                "--auth-root-authentication-method=normal", "--skip-test-db",
                                                "--tmpdir=" + server_tmp_dir(config).string()});
  command.working_dir = programs.base_dir;
  command.out = util::NullDevice{};
  command.err = util::NullDevice{};
  if (programs.bundled) command.args.push_back("--basedir=" + programs.base_dir.string());
  for (std::string& arg : user_args()) command.args.push_back(std::move(arg));

  auto status = run(command);
  if (!status) return fail("Failed to run mariadb-install-db: " + status.error());
  if (!status->success()) return fail("mariadb-install-db failed with " + status->describe());
  return {};
}

// SQL the server runs before it serves anyone: every root account gets the kept password.
// The password is drawn from letters and digits only, so it needs no quoting.
std::string init_sql(const std::string& password) {
  // The UPDATE covers root at every host name. It edits the grant table directly, which the server
  // does not notice until FLUSH PRIVILEGES reloads it. Each statement stays on a line of its own
  // for the init file.
  return "UPDATE mysql.global_priv SET priv = JSON_SET(priv, '$.plugin', 'mysql_native_password', "
         "'$.authentication_string', PASSWORD('" +
         password + "')) WHERE User = 'root';\nFLUSH PRIVILEGES;\n";
}

// Accepts just the characters random_password draws from. init_sql pastes the password between
// quotes, so a quote or backslash in an edited file would change the SQL. An empty text passes
// here; read_password has already refused it.
bool password_is_plain(const std::string& password) {
  for (char c : password) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

Result<void> wait_until_ready(util::ChildProcess& child, const db::ConnectOptions& options,
                              std::chrono::milliseconds timeout) {
  // A steady clock keeps the wait right when the system time is changed.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Checked before each probe, so a server that dies at once is reported now and not after the
    // full timeout.
    if (child.poll()) return fail("mariadbd exited immediately. Check data directory and binaries.");
    db::Database probe(options);
    // A login as root is the test, not just an open port. The deadline is looked at afterwards, so
    // even a zero timeout gets one attempt.
    if (probe.open()) return {};
    if (std::chrono::steady_clock::now() >= deadline) {
      return fail("mariadbd did not accept connections within " +
                  std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()) + " s");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

Result<ServerPrograms> find_server_programs(const ProgramSearch& search) {
  if (auto bin = bundled_bin_dir(search)) {
    // The base folder is the one above bin: binaries/mariadb for binaries/mariadb/bin.
    const fs::path base = bin->has_parent_path() ? bin->parent_path() : *bin;
    return ServerPrograms{*bin / kServerName, *bin / kInstallName, base, true};
  }
  if (search.system_fallback && path_exists(fs::path("/usr/sbin") / kServerName)) {
    // With bundled false, no --basedir is passed and the system programs use their built-in
    // locations.
    return ServerPrograms{fs::path("/usr/sbin") / kServerName, fs::path("/usr/bin") / kInstallName, "/", false};
  }
  return fail(
      "MariaDB binaries not found. Install the mariadb-server-core package, or place an extracted MariaDB "
      "(its bin folder holding mariadbd and mariadb-install-db) in resources/binaries/mariadb/.");
}

ServerConfig default_server_config(const fs::path& data_folder) {
  // The programs run in their own folder: a relative data folder would land elsewhere.
  std::error_code error;
  fs::path folder = fs::absolute(data_folder, error);
  if (error) folder = data_folder;
  return ServerConfig{.data_dir = folder / "mysql_data", .password_file = folder / "mysql_root_password"};
}

Result<EmbeddedServer> start_embedded_mariadb(const ServerPrograms& programs, const ServerConfig& config) {
  // Comes first, so a taken port is reported before any folder or password file is created.
  if (auto free = check_port_free(config.port); !free) return fail(free.error());

  EmbeddedServer server;
  std::error_code error;
  // The "mysql" subfolder holds the server's system tables, so its presence marks set-up data; the
  // data directory alone may exist and be empty.
  if (!fs::is_directory(config.data_dir / "mysql", error)) {
    if (auto done = initialise(programs, config); !done) return fail(done.error());
    server.initialised_now_ = true;
  }
  // After a fresh set-up the file exists, as initialise writes it first. Absence therefore points
  // to older data whose password is gone, and making a new one would hide that loss.
  if (!path_exists(config.password_file)) {
    return fail("the data directory " + config.data_dir.string() + " is initialised but its root password file " +
                config.password_file.string() + " is missing; the data is left untouched");
  }
  auto password = read_password(config.password_file);
  if (!password)
    return fail("cannot read the root password file " + config.password_file.string() + ": " + password.error());
  if (!password_is_plain(*password))
    return fail("the root password file " + config.password_file.string() + " is damaged");

  if (!path_exists(programs.server)) return fail("mariadbd not found at " + programs.server.string());

  // Appended to the text, not joined as a path: mysql_root_password becomes
  // mysql_root_password.sql beside it.
  const fs::path init_file = config.password_file.string() + ".sql";
  if (auto written = util::write_private_file(init_file, init_sql(*password)); !written) {
    return fail("Failed to start mariadbd: " + written.error());
  }
  const fs::path tmp_dir = server_tmp_dir(config);
  util::RunSpec command(
      programs.server,
      {"--no-defaults", "--datadir=" + config.data_dir.string(), "--port=" + std::to_string(config.port),
       "--skip-networking=0", "--bind-address=127.0.0.1", "--socket=" + (config.data_dir / "mysqld.sock").string(),
       "--pid-file=" + (config.data_dir / "mysqld.pid").string(), "--init-file=" + init_file.string(),
       "--tmpdir=" + tmp_dir.string()});
  command.working_dir = programs.base_dir;
  command.in = util::NullDevice{};
  command.out = util::NullDevice{};
  command.err = util::NullDevice{};
  command.die_with_parent = true;
  if (programs.bundled) command.args.push_back("--basedir=" + programs.base_dir.string());
  for (std::string& arg : user_args()) command.args.push_back(std::move(arg));

  auto child = util::spawn(command);
  if (!child) {
    // The init file holds the password in plain text, so it must not outlive a failed spawn.
    fs::remove(init_file, error);
    return fail("Failed to start mariadbd: " + child.error());
  }
  server.child_ = std::move(*child);
  // No database is named yet: on a first start "korvel" does not exist, and the readiness probe
  // would be refused. It is filled in once the server answers.
  server.options_.host = "127.0.0.1";
  server.options_.port = config.port;
  server.options_.user = "root";
  server.options_.password = *password;

  auto ready = wait_until_ready(server.child_, server.options_, config.ready_timeout);
  // Must follow the wait, since removing the file earlier could take it away before the server
  // reads it. It goes whether or not the server became ready.
  fs::remove(init_file, error);  // the server has read it by now; the password stays only in its own file
  if (!ready) {
    server.child_.stop();
    return fail(ready.error());
  }
  server.options_.database = kAppDatabase;
  return server;
}

Result<void> create_app_database(db::ConnectOptions options) {
  // Connecting with a default database that does not exist fails, so it is cleared, in this
  // function's own copy of the options.
  options.database.reset();
  db::Database database(std::move(options));
  if (auto opened = database.open(); !opened) return fail(opened.error());
  auto created = database.execute(std::string("CREATE DATABASE IF NOT EXISTS `") + kAppDatabase + "`");
  (void)database.close();
  if (!created) return fail(created.error());
  return {};
}

DbServerProcess::DbServerProcess(EmbeddedServer server) : server_(std::in_place, std::move(server)) {
  // Published as an atomic because a signal handler cannot wait for the lock around server_.
  held_server_pid.store(pid());
}

void DbServerProcess::release() {
  std::optional<EmbeddedServer> taken;
  {
    auto held = server_.lock();
    if (!held) return;
    // The server is moved out under the lock and stopped after it is let go, so a pid() call
    // during a slow shutdown gets -1 at once. A second release, such as the destructor's after an
    // explicit one, finds the holder empty.
    taken = std::move(**held);
    (*held)->reset();
  }
  // Cleared before the process is reaped, so a handler never signals a reused id.
  if (taken) {
    pid_t expected = taken->pid();
    // Clears the id only if it is still this server's. If the handler has already set it to 0, or
    // another holder has stored its own, that value stays.
    held_server_pid.compare_exchange_strong(expected, 0);
  }
  if (taken) taken->stop();
}

pid_t DbServerProcess::pid() {
  auto held = server_.lock();
  if (!held || !**held) return -1;
  return (**held)->pid();
}

void stop_held_server_from_signal() {
  // Taking the id and leaving 0 in one step means a repeated signal finds nothing and returns.
  const pid_t pid = held_server_pid.exchange(0);
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  // 20,000,000 ns is 20 ms, and 500 such pauses make the 10 s.
  const timespec pause{0, 20'000'000};
  for (int tick = 0; tick < 500; ++tick) {  // about 10 s
    int raw = 0;
    const pid_t done = ::waitpid(pid, &raw, WNOHANG);
    // ECHILD means the process was already reaped elsewhere, so there is nothing left to wait for.
    // After any other error the loop tries again.
    if (done == pid || (done < 0 && errno == ECHILD)) return;
    ::nanosleep(&pause, nullptr);
  }
  ::kill(pid, SIGKILL);
  // Blocking is acceptable now, as SIGKILL cannot be caught; the call reaps the child so that no
  // zombie remains.
  int raw = 0;
  ::waitpid(pid, &raw, 0);
}

}  // namespace korvel::startup
