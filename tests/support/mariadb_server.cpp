/*
 * Runs a throwaway mariadbd and keeps track of it through a small key=value info file. Starting
 * installs a data directory in a new folder, launches the server on a free port, waits until a
 * client can log in and only then publishes the info file. Stopping and restarting take the pid
 * and base folder from that file, and check the pid through /proc before they kill anything.
 * Restarting also needs the port, and writes the new pid back so that a later stop finds the right
 * process.
 */
#include "support/mariadb_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include <mysql.h>

namespace korvel::test {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// PATH wins; the fixed folders come after it because an ordinary user's PATH often lacks the sbin
// ones. An empty answer means not found, which start_server turns into an error.
std::string find_program(const std::string& name) {
  if (const char* path = std::getenv("PATH")) {
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':'))
      if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  }
  for (const char* dir : {"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin"})
    if (::access((std::string(dir) + "/" + name).c_str(), X_OK) == 0) return std::string(dir) + "/" + name;
  return {};
}

// Starts a program with its output going to a log file; answers its pid.
Result<pid_t> spawn(const std::vector<std::string>& args, const std::string& log, bool own_session) {
  std::vector<char*> argv;
  // execv wants mutable char pointers but does not write through them. They borrow from args,
  // which must outlive the exec.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return fail("fork failed");
  // Only the child runs this branch. A failed exec does not come back as an error of spawn: the
  // parent sees a child that exits with 127. _exit skips the exit handlers and buffered output
  // inherited from the parent.
  if (pid == 0) {
    // A session of its own detaches the server from the caller's terminal and process group, so it
    // outlives the start command and a Ctrl-C in the test run does not reach it.
    if (own_session) ::setsid();
    int in = ::open("/dev/null", O_RDONLY);
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in >= 0) ::dup2(in, 0);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

std::string tail_of(const std::string& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Keeps error messages short: of a 5000-byte log the last 2000 bytes remain. A log that cannot
  // be opened gives an empty text.
  if (text.size() > 2000) text = text.substr(text.size() - 2000);
  return text;
}

// A loopback port that nothing listens on at this moment.
Result<int> free_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return fail("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose; getsockname then tells which port it took. Closing the socket
  // gives the port up again, so the answer is only a good guess for the caller.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return fail("no free loopback port");
  }
  int port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

// Logs in as a client would instead of just opening a TCP connection, so true means the server is
// past its startup. The handle is closed after a failed login too, as mysql_init allocated it.
bool answers(int port) {
  MYSQL* mysql = mysql_init(nullptr);
  unsigned int timeout = 2;
  mysql_optionsv(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  bool ok =
      mysql_real_connect(mysql, "127.0.0.1", "root", "", nullptr, static_cast<unsigned>(port), nullptr, 0) != nullptr;
  mysql_close(mysql);
  return ok;
}

std::map<std::string, std::string> read_info(const std::string& path) {
  std::map<std::string, std::string> info;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // Splits at the first '=', so a value may hold more of them, and "password=" gives an empty
    // value. Other lines are skipped, and a missing file gives an empty map.
    auto eq = line.find('=');
    if (eq != std::string::npos) info[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return info;
}

// Signal 0 only probes for the process. A killed child that nobody has reaped still counts as
// alive here, unlike in is_server.
bool alive(pid_t pid) { return ::kill(pid, 0) == 0; }

// Whether the pid still belongs to a mariadbd (a stale pid may have been reused).
bool is_server(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
  // The arguments in cmdline are separated by NUL bytes; reading into a std::string keeps them, so
  // find searches past the first argument.
  std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return cmdline.find("mariadbd") != std::string::npos;
}

// Starts mariadbd on the data directory and waits until it answers.
Result<pid_t> run_server(const std::string& server, const fs::path& base, int port) {
  std::vector<std::string> args = {server,
                                   "--no-defaults",
                                   "--datadir=" + (base / "data").string(),
                                   "--port=" + std::to_string(port),
                                   "--bind-address=127.0.0.1",
                                   "--socket=" + (base / "mysqld.sock").string(),
                                   "--tmpdir=" + (base / "tmp").string(),
                                   "--pid-file=" + (base / "mysqld.pid").string(),
                                   "--log-error=" + (base / "server.log").string(),
                                   "--character-set-server=utf8mb4",
                                   "--collation-server=utf8mb4_general_ci",
                                   "--max-connections=1000",
                                   "--innodb-flush-log-at-trx-commit=0"};
  // Goes in after --no-defaults, which has to stay the first option. mariadbd refuses to run as
  // root unless a user is named.
  if (::geteuid() == 0) args.insert(args.begin() + 2, "--user=root");
  KORVEL_TRY(pid_t pid, spawn(args, (base / "server.out").string(), true));
  auto deadline = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // With WNOHANG this gives the pid only once the server has exited, so one that dies early, say
    // because its port was taken, is reported at once and not after 60 seconds.
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return fail("mariadbd exited:\n" + tail_of((base / "server.log").string()));
    if (answers(port)) return pid;
    std::this_thread::sleep_for(50ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return fail("mariadbd did not answer within 60 s:\n" + tail_of((base / "server.log").string()));
}

}  // namespace

Result<void> start_server(const std::string& info_path) {
  if (fs::exists(info_path)) (void)stop_server(info_path);  // a server left by an interrupted run

  std::string install = find_program("mariadb-install-db");
  std::string server = find_program("mariadbd");
  if (install.empty() || server.empty())
    return fail("mariadb-install-db and mariadbd are needed (Debian package mariadb-server-core)");

  // The socket path must stay under 108 bytes, wherever the build folder is.
  char tmpl[] = "/tmp/korvel-db.XXXXXX";
  if (::mkdtemp(tmpl) == nullptr) return fail("cannot create a folder under /tmp");
  fs::path base = tmpl;
  // Its own temporary folder: a server starting elsewhere on /tmp would clear our temporary tables.
  fs::create_directories(base / "tmp");

  std::vector<std::string> args = {install,
                                   "--no-defaults",
                                   "--auth-root-authentication-method=normal",
                                   "--datadir=" + (base / "data").string(),
                                   "--skip-test-db",
                                   "--tmpdir=" + (base / "tmp").string()};
  if (::geteuid() == 0) args.push_back("--user=root");
  // The installer stays in the caller's session and is waited for, since the server needs the
  // finished data directory.
  auto installer = spawn(args, (base / "install.log").string(), false);
  int status = -1;
  if (installer) ::waitpid(*installer, &status, 0);
  // The status is looked at only when a child was started. An installer ended by a signal fails
  // here too, and its log is read before the folder that holds it goes.
  if (!installer || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string log = tail_of((base / "install.log").string());
    fs::remove_all(base);
    return fail("mariadb-install-db failed:\n" + log);
  }

  // The free port may be taken between the check and the bind: try a few.
  Result<pid_t> pid = fail("no attempt");
  int port = 0;
  // Each failure of run_server leaves its process exited or killed and reaped, so the next attempt
  // can use the same data directory on another port. The last error is the one reported.
  for (int attempt = 0; attempt < 5; ++attempt) {
    auto found = free_port();
    if (!found) {
      pid = fail(found.error());
      continue;
    }
    port = *found;
    pid = run_server(server, base, port);
    if (pid) break;
  }
  if (!pid) {
    fs::remove_all(base);
    return fail(pid.error());
  }

  fs::create_directories(fs::path(info_path).parent_path());
  std::string tmp = info_path + ".tmp";
  {
    // Written beside the target and renamed afterwards, so a reader finds either no info file or a
    // whole one. The block closes the stream, and so flushes it, before the rename.
    std::ofstream out(tmp);
    out << "host=127.0.0.1\nport=" << port << "\nuser=root\npassword=\nsocket=" << (base / "mysqld.sock").string()
        << "\npid=" << *pid << "\nbase=" << base.string() << "\n";
    if (!out) return fail("cannot write " + tmp);
  }
  fs::rename(tmp, info_path);
  return {};
}

Result<void> stop_server(const std::string& info_path) {
  auto info = read_info(info_path);
  std::error_code ignored;
  // The info file goes first, whatever state the server is in. With no file there is no pid and no
  // base, so stopping twice succeeds without doing anything.
  fs::remove(info_path, ignored);
  if (info.count("pid") != 0) {
    pid_t pid = static_cast<pid_t>(std::atol(info["pid"].c_str()));
    // The data is thrown away, so the server needs no clean shutdown: a loaded machine
    // could take longer over one than the stop may last. A killed server that nobody reaps
    // yet has no command line left, and counts as gone.
    if (pid > 0 && is_server(pid) && ::kill(pid, SIGKILL) == 0) {
      const auto deadline = std::chrono::steady_clock::now() + 10s;
      // SIGKILL takes effect a little later, so this waits up to 10 seconds before the folder is
      // removed under the server.
      while (is_server(pid) && std::chrono::steady_clock::now() < deadline) {
        ::waitpid(pid, nullptr, WNOHANG);  // reaps it when this process started it
        std::this_thread::sleep_for(20ms);
      }
    }
  }
  // Only the folder this fixture made is removed.
  const std::string& base = info["base"];
  // A missing base entry reads as an empty string, which fails the prefix test.
  if (base.rfind("/tmp/korvel-db.", 0) == 0) fs::remove_all(base, ignored);
  return {};
}

Result<void> restart_server(const std::string& info_path) {
  auto info = read_info(info_path);
  const pid_t pid = static_cast<pid_t>(std::atol(info["pid"].c_str()));
  const fs::path base = info["base"];
  const int port = std::atoi(info["port"].c_str());
  // Where stop_server accepts a server that is already gone, a restart needs a running one along
  // with its folder and port.
  if (pid <= 0 || !is_server(pid) || base.empty() || port <= 0) return fail("no server to restart in " + info_path);
  ::kill(pid, SIGKILL);
  while (alive(pid) && ::waitpid(pid, nullptr, 0) != pid) std::this_thread::sleep_for(10ms);
  // The port is free again once the old process is gone; its socket file may linger.
  std::error_code ignored;
  fs::remove(base / "mysqld.sock", ignored);
  // Skips the installer and keeps the port, so what the killed server had stored is recovered and
  // clients can reconnect with the options they hold.
  KORVEL_TRY(pid_t started, run_server(find_program("mariadbd"), base, port));
  std::string text;
  {
    std::ifstream in(info_path);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The newline belongs to the match: without it "pid=12" would also fit the start of "pid=123".
  // Only this line changes and the rest of the file is kept.
  const std::string old_line = "pid=" + info["pid"] + "\n";
  if (auto at = text.find(old_line); at != std::string::npos)
    text.replace(at, old_line.size(), "pid=" + std::to_string(started) + "\n");
  std::ofstream out(info_path);
  out << text;
  if (!out) return fail("cannot write " + info_path);
  return {};
}

}  // namespace korvel::test
