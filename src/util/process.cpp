/*
 * Starts programs with fork and exec and follows them to their end. spawn() opens the three
 * streams and forks; the child wires them to 0, 1 and 2 before execv, and a close-on-exec pipe
 * tells the parent if a step of that failed. The ChildProcess it returns owns the pid and the
 * parent's pipe ends, and keeps the exit status once waitpid has reaped the child, since a child
 * can be reaped only once. run() is spawn() followed by wait().
 */
#include "util/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

namespace korvel::util {

std::string ExitStatus::describe() const {
  if (exited) return "exit code: " + std::to_string(code);
  return "signal " + std::to_string(signal);
}

namespace {

// On Linux a raw 256 becomes exit code 1 and a raw 9 becomes signal 9.
ExitStatus status_from_wait(int raw) {
  ExitStatus status;
  if (WIFEXITED(raw)) {
    status.exited = true;
    status.code = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    status.signal = WTERMSIG(raw);
  }
  return status;
}

// Resets the descriptor to -1, so a second call does nothing and cannot close a number that has
// since been reused.
void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The descriptors of one stream: what the child gets, and the parent's end of a pipe.
struct StreamFds {
  int child = -1;
  int parent = -1;
  bool owned = true;  // whether `child` is ours to close after the fork

  // When spawn() returns, this closes the parent's copies of the child's pipe ends; with a copy
  // left open, a reader of the child's output would never see its end.
  ~StreamFds() {
    if (owned) close_fd(child);
    close_fd(parent);
  }
};

std::string error_text() { return std::strerror(errno); }

Result<void> open_stream(const Stream& stream, bool for_input, StreamFds& fds) {
  if (std::holds_alternative<Inherit>(stream)) {
    // `child` stays -1, which exec_child() takes as leaving that standard number alone.
    fds.owned = false;
    return {};
  }
  if (std::holds_alternative<NullDevice>(stream)) {
    fds.child = ::open("/dev/null", (for_input ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
    if (fds.child < 0) return fail("/dev/null: " + error_text());
    return {};
  }
  if (const auto* file = std::get_if<ToFile>(&stream)) {
    // Files written here are backups and logs: the owner's alone.
    const int flags = for_input ? O_RDONLY : (O_WRONLY | O_CREAT | O_TRUNC);
    fds.child = ::open(file->path.c_str(), flags | O_CLOEXEC, 0600);
    if (fds.child < 0) return fail(file->path.string() + ": " + error_text());
    return {};
  }
  if (const auto* given = std::get_if<FromFd>(&stream)) {
    fds.child = given->fd;
    fds.owned = false;
    return {};
  }
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return fail("pipe: " + error_text());
  // ends[0] is the read end: a child's stdin gets it while the parent keeps ends[1]; for output
  // the roles swap.
  fds.child = for_input ? ends[0] : ends[1];
  fds.parent = for_input ? ends[1] : ends[0];
  return {};
}

// Tells the parent why the child could not become the program, and ends it.
[[noreturn]] void report_and_exit(int report_fd) {
  const int code = errno;
  (void)!::write(report_fd, &code, sizeof code);
  ::_exit(127);
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_child(const RunSpec& command, char* const argv[], const int targets[3], pid_t parent,
                             int report_fd) {
  auto die = [report_fd]() { report_and_exit(report_fd); };
  if (command.die_with_parent) {
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0) die();
    // A parent that died before prctl took effect would trigger no signal, so getppid() is
    // compared with the pid taken before the fork.
    if (::getppid() != parent) ::_exit(127);  // the parent is already gone
  }
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGPIPE, SIG_DFL);

  int fds[3];
  for (int i = 0; i < 3; ++i) {
    fds[i] = targets[i];
    // A source sitting on another standard number would be overwritten by an earlier dup2.
    if (fds[i] >= 0 && fds[i] <= 2 && fds[i] != i) {
      // With `err` given as descriptor 1, it moves to 3 or above, so stderr still gets the old
      // stdout after `out` has replaced 1.
      fds[i] = ::fcntl(fds[i], F_DUPFD_CLOEXEC, 3);
      if (fds[i] < 0) die();
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (fds[i] < 0) continue;
    if (fds[i] == i) {
      // dup2 onto the same number would leave close-on-exec set, so the flag is cleared by hand; a
      // dup2 between different numbers clears it on the copy.
      if (::fcntl(i, F_SETFD, 0) != 0) die();
    } else if (::dup2(fds[i], i) < 0) {
      die();
    }
  }
  if (command.working_dir && ::chdir(command.working_dir->c_str()) != 0) die();
  ::execv(command.program.c_str(), argv);
  report_and_exit(report_fd);
}

}  // namespace

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      status_(std::exchange(other.status_, std::nullopt)),
      in_fd_(std::exchange(other.in_fd_, -1)),
      out_fd_(std::exchange(other.out_fd_, -1)),
      err_fd_(std::exchange(other.err_fd_, -1)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // This can block for the grace period of stop(); without it the old child would be forgotten
    // while still running.
    if (running()) stop();
    close_fds();
    pid_ = std::exchange(other.pid_, -1);
    status_ = std::exchange(other.status_, std::nullopt);
    in_fd_ = std::exchange(other.in_fd_, -1);
    out_fd_ = std::exchange(other.out_fd_, -1);
    err_fd_ = std::exchange(other.err_fd_, -1);
  }
  return *this;
}

ChildProcess::~ChildProcess() {
  if (running()) stop();
  close_fds();
}

void ChildProcess::close_fds() {
  close_fd(in_fd_);
  close_fd(out_fd_);
  close_fd(err_fd_);
}

int ChildProcess::take_stdin_fd() { return std::exchange(in_fd_, -1); }
int ChildProcess::take_stdout_fd() { return std::exchange(out_fd_, -1); }
int ChildProcess::take_stderr_fd() { return std::exchange(err_fd_, -1); }

std::optional<ExitStatus> ChildProcess::poll() {
  // A pid_ of -1 must not reach waitpid, where it would mean any child.
  if (status_ || pid_ <= 0) return status_;
  int raw = 0;
  const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
  if (done == pid_) status_ = status_from_wait(raw);
  return status_;
}

Result<ExitStatus> ChildProcess::wait() {
  if (status_) return *status_;
  if (pid_ <= 0) return fail("no process");
  int raw = 0;
  while (::waitpid(pid_, &raw, 0) < 0) {
    if (errno != EINTR) return fail(error_text());
  }
  status_ = status_from_wait(raw);
  return *status_;
}

void ChildProcess::stop(std::chrono::milliseconds grace) {
  if (!running()) return;
  ::kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (!poll() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!poll()) {
    ::kill(pid_, SIGKILL);
    // The default ExitStatus makes both running() and success() false.
    if (!wait()) status_ = ExitStatus{};  // reaped elsewhere; nothing is left to wait for
  }
}

Result<ChildProcess> spawn(const RunSpec& command) {
  StreamFds in, out, err;
  if (auto r = open_stream(command.in, true, in); !r) return fail(r.error());
  if (auto r = open_stream(command.out, false, out); !r) return fail(r.error());
  if (auto r = open_stream(command.err, false, err); !r) return fail(r.error());

  std::vector<std::string> words;
  words.push_back(command.program.string());
  words.insert(words.end(), command.args.begin(), command.args.end());
  std::vector<char*> argv;
  // The pointers lead into `words`, so it must not change from here on. The list is built before
  // the fork because exec_child() may not allocate.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return fail("pipe: " + error_text());
  const int targets[3] = {in.child, out.child, err.child};
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    const std::string why = error_text();
    ::close(report[0]);
    ::close(report[1]);
    return fail(why);
  }
  if (pid == 0) exec_child(command, argv.data(), targets, parent, report[1]);

  ::close(report[1]);
  // The parent's write end had to be closed first: read() answers 0 only when no writer is left,
  // which a successful execv brings about by closing the child's copy.
  int code = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &code, sizeof code);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);

  ChildProcess child;
  child.pid_ = pid;
  // A whole int is the child's errno. The child is reaped here and pid_ reset, so the destructor
  // has nothing to stop.
  if (got == static_cast<ssize_t>(sizeof code)) {
    (void)child.wait();
    child.pid_ = -1;
    return fail(std::strerror(code));
  }
  // Ownership of the pipe ends moves to `child`; the -1 left behind keeps StreamFds from closing
  // them.
  child.in_fd_ = std::exchange(in.parent, -1);
  child.out_fd_ = std::exchange(out.parent, -1);
  child.err_fd_ = std::exchange(err.parent, -1);
  return child;
}

Result<ExitStatus> run(const RunSpec& command) {
  for (const Stream* stream : {&command.in, &command.out, &command.err}) {
    // wait() drains no pipe, so a child that filled its output pipe would block while run() waited
    // for it.
    if (std::holds_alternative<Pipe>(*stream)) return fail("run() does not offer pipes; use spawn()");
  }
  KORVEL_TRY(ChildProcess child, spawn(command));
  return child.wait();
}

}  // namespace korvel::util
