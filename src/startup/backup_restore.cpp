#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>

#include "db/value.h"
#include "startup/backup.h"
#include "startup/backup_filter.h"
#include "startup/backup_tools.h"
#include "startup/process.h"

namespace korvel::startup {

namespace {

constexpr std::string_view kRestored = "Database restored successfully (users table was not changed).";

// Reads the dump line by line and keeps what the filter passes, each line followed by one
// line feed. A CR before a line feed goes with it; a last line without a line feed counts.
Result<std::string> filtered_restore_text(std::string_view path_text) {
  KORVEL_TRY_PREFIX(const std::filesystem::path path, path_from_text(path_text), "Failed to open backup file: ");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("Failed to open backup file: " + system_error_text(errno));

  RestoreFilter filter;
  std::string text;
  std::string pending;
  auto take_line = [&](std::string_view line) -> Result<void> {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!db::is_valid_utf8(line)) return fail("Failed to read backup file: stream did not contain valid UTF-8");
    if (filter.keep(line)) {
      text += line;
      text += '\n';
    }
    return {};
  };

  std::array<char, 8192> buffer{};
  Result<void> status;
  while (status) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      status = fail("Failed to read backup file: " + system_error_text(errno));
      break;
    }
    if (got == 0) {
      if (!pending.empty()) status = take_line(pending);
      break;
    }
    pending.append(buffer.data(), static_cast<std::size_t>(got));
    std::size_t start = 0;
    for (std::size_t end; status && (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
      status = take_line(std::string_view(pending).substr(start, end - start));
    pending.erase(0, start);
  }
  ::close(fd);
  if (!status) return fail(std::move(status.error()));
  return text;
}

// Writes all of `text` to the pipe. A client that has gone must not end this program with
// SIGPIPE: the signal is held back on this thread for the write and a pending one dropped.
Result<void> write_all(int fd, std::string_view text) {
  sigset_t pipe_only;
  sigset_t previous;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &previous);

  int error = 0;
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }

  if (error == EPIPE && !sigismember(&previous, SIGPIPE)) {
    const timespec no_wait{0, 0};
    sigtimedwait(&pipe_only, nullptr, &no_wait);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (error != 0) return fail(system_error_text(error));
  return {};
}

}  // namespace

Result<std::string> restore_database(std::string_view backup_path) {
  KORVEL_TRY(ToolConnection conn, tool_connection_from_env());
  // The whole file is read and filtered before the client starts: a file that cannot be
  // read leaves the database untouched.
  KORVEL_TRY(std::string text, filtered_restore_text(backup_path));

  KORVEL_TRY_PREFIX(std::filesystem::path tool, find_tool({"mariadb", "mysql"}), "Failed to run mysql: ");
  KORVEL_TRY_PREFIX(PasswordOptionFile options, PasswordOptionFile::create(conn.password), "Failed to run mysql: ");
  RunSpec command;
  command.program = tool;
  command.args = tool_args(conn, options, {});
  command.in = Pipe{};
  KORVEL_TRY_PREFIX(ChildProcess client, spawn(command), "Failed to run mysql: ");

  const int in = client.take_stdin_fd();
  auto sent = write_all(in, text);
  ::close(in);
  if (!sent) return fail("Failed to pipe SQL to mysql: " + sent.error());

  KORVEL_TRY_PREFIX(ExitStatus status, client.wait(), "Failed to wait for mysql: ");
  if (!status.success()) return fail("mysql restore failed");
  return std::string(kRestored);
}

}  // namespace korvel::startup
