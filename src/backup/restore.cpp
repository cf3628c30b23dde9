#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "backup/backup.h"
#include "backup/restore_text.h"
#include "backup/swap.h"
#include "backup/tools.h"
#include "util/process.h"

namespace korvel::backup {

namespace {

constexpr std::string_view kRestored = "Database restored successfully (users table was not changed).";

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
  // read, or that is not a whole dump, leaves the database untouched.
  KORVEL_TRY(std::string text, read_restore_text(backup_path));

  KORVEL_TRY_PREFIX(std::filesystem::path tool, find_tool({"mariadb", "mysql"}), "Failed to run mysql: ");
  KORVEL_TRY_PREFIX(PasswordOptionFile options, PasswordOptionFile::create(conn.password), "Failed to run mysql: ");
  RestoreSwap swap(conn);
  if (auto prepared = swap.prepare(); !prepared) {
    std::cerr << "restore: " << prepared.error() << "\n";
    return fail("mysql restore failed");
  }

  ToolConnection into_scratch = conn;
  into_scratch.database = swap.scratch();
  util::RunSpec command;
  command.program = tool;
  // Statements after a USE of another database are skipped, so nothing reaches the books
  // before the swap.
  command.args = tool_args(into_scratch, options, {"--one-database"});
  command.in = util::Pipe{};
  KORVEL_TRY_PREFIX(util::ChildProcess client, util::spawn(command), "Failed to run mysql: ");

  const int in = client.take_stdin_fd();
  auto sent = write_all(in, text);
  ::close(in);
  if (!sent) return fail("Failed to pipe SQL to mysql: " + sent.error());

  KORVEL_TRY_PREFIX(util::ExitStatus status, client.wait(), "Failed to wait for mysql: ");
  if (!status.success()) return fail("mysql restore failed");
  if (auto swapped = swap.swap_in(); !swapped) {
    std::cerr << "restore: " << swapped.error() << "\n";
    return fail("mysql restore failed");
  }
  return std::string(kRestored);
}

}  // namespace korvel::backup
