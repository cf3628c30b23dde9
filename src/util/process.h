#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "util/result.h"

namespace korvel::util {

// Where one standard stream of a child goes.
struct Inherit {};     // the parent's own stream
struct NullDevice {};  // /dev/null
struct ToFile {        // stdin reads the file; stdout/stderr create or truncate it
  std::filesystem::path path;
};
struct FromFd {  // an open descriptor of the caller (a pipe end, say); left open
  int fd;
};
struct Pipe {};  // a new pipe; the parent's end is handed back in the child
using Stream = std::variant<Inherit, NullDevice, ToFile, FromFd, Pipe>;

struct RunSpec {
  RunSpec() = default;
  RunSpec(std::filesystem::path program_path, std::vector<std::string> arguments = {})
      : program(std::move(program_path)), args(std::move(arguments)) {}

  std::filesystem::path program;  // a path; not looked up in PATH
  std::vector<std::string> args;  // without the program's own name
  std::optional<std::filesystem::path> working_dir;
  Stream in = Inherit{};
  Stream out = Inherit{};
  Stream err = Inherit{};
  // The child gets SIGTERM when the spawning thread dies, so it cannot outlive the app.
  bool die_with_parent = false;
};

// How a child ended.
struct ExitStatus {
  bool exited = false;  // ended by itself; else killed by `signal`
  int code = 0;
  int signal = 0;

  bool success() const { return exited && code == 0; }
  // "exit code: 1", or "signal 9".
  std::string describe() const;
};

// A started child process. Move-only; a child still running when its owner goes is stopped
// as `stop()` does, so none is left behind.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0 && !status_; }

  // Parent ends of the pipes asked for with `Pipe{}`; -1 otherwise. The child owns them:
  // they are closed with it, or take them with `take_*`.
  int stdin_fd() const { return in_fd_; }
  int stdout_fd() const { return out_fd_; }
  int stderr_fd() const { return err_fd_; }
  int take_stdin_fd();
  int take_stdout_fd();
  int take_stderr_fd();

  // Whether it has ended, without waiting.
  std::optional<ExitStatus> poll();
  // Waits for it to end, without a time limit.
  Result<ExitStatus> wait();
  // SIGTERM, up to `grace` for it to end, then SIGKILL and wait. Never fails.
  void stop(std::chrono::milliseconds grace = std::chrono::seconds(10));

 private:
  friend Result<ChildProcess> spawn(const RunSpec& command);
  void close_fds();

  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
  int in_fd_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
};

// Starts the program. The error is the system's text (no such file, not executable, ...).
Result<ChildProcess> spawn(const RunSpec& command);

// Starts the program and waits for it without a time limit. Pipes are not offered here.
Result<ExitStatus> run(const RunSpec& command);

}  // namespace korvel::util
