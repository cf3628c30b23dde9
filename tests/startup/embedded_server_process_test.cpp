/*
 * Tests the process helper with small shell scripts: how an ending is reported, how streams are
 * redirected or piped, and how children are stopped. Some tests use run(), which waits for the end
 * and returns a status, and others use spawn(), which returns a child object that the test drives
 * itself. The later tests check that no process remains after a stop, after the child object is
 * destroyed or after the parent's death.
 */
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "env_fixture.h"
#include "util/process.h"

namespace korvel::startup {
namespace {

using test::TempDir;

util::RunSpec shell(const std::string& script) { return util::RunSpec("/bin/sh", {"-c", script}); }

TEST(Process, RunsAndReportsHowTheChildEnded) {
  struct Case {
    const char* script;
    std::string described;
    bool success;
  };
  // In the last script $$ is the shell's own process id, so the shell kills itself. Such an ending
  // is described by its signal and not by an exit code.
  const std::vector<Case> cases = {
      {"exit 0", "exit code: 0", true},
      {"exit 3", "exit code: 3", false},
      {"kill -9 $$", "signal 9", false},
  };
  for (const Case& c : cases) {
    auto status = run(shell(c.script));
    ASSERT_TRUE(status.has_value()) << status.error();
    EXPECT_EQ(status->describe(), c.described) << c.script;
    EXPECT_EQ(status->success(), c.success) << c.script;
  }
}

TEST(Process, RedirectsToFilesAndWorksInTheGivenFolder) {
  TempDir tmp;
  test::write_file(tmp / "in.txt", "from the input file\n");
  // Each command proves one setting: cat the input file, pwd the working folder and the last echo
  // the separate error file.
  util::RunSpec command = shell("cat; pwd; echo oops >&2");
  command.working_dir = tmp.path();
  command.in = util::ToFile{tmp / "in.txt"};
  command.out = util::ToFile{tmp / "out.txt"};
  command.err = util::ToFile{tmp / "err.txt"};
  auto status = run(command);
  ASSERT_TRUE(status.has_value()) << status.error();
  EXPECT_TRUE(status->success());
  EXPECT_EQ(test::read_file(tmp / "out.txt"), "from the input file\n" + tmp.path().string() + "\n");
  EXPECT_EQ(test::read_file(tmp / "err.txt"), "oops\n");
  EXPECT_EQ(test::file_mode(tmp / "out.txt"), 0600u);
}

TEST(Process, PipesBothWays) {
  util::RunSpec command = shell("tr a-z A-Z");
  command.in = util::Pipe{};
  command.out = util::Pipe{};
  auto child = util::spawn(command);
  ASSERT_TRUE(child.has_value()) << child.error();
  // Taking the descriptor makes the test responsible for closing it. The close matters: tr reads
  // until its input ends, so without it the read loop below would wait forever.
  const int in = child->take_stdin_fd();
  ASSERT_EQ(::write(in, "hello", 5), 5);
  ::close(in);
  char buffer[16] = {};
  ssize_t got = 0, n = 0;
  while ((n = ::read(child->stdout_fd(), buffer + got, sizeof buffer - 1 - got)) > 0) got += n;
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got)), "HELLO");
  auto status = child->wait();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->success());
}

TEST(Process, FailuresToStartAreValues) {
  auto missing = run(util::RunSpec("/nonexistent/program"));
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error(), "No such file or directory");

  util::RunSpec bad_folder = shell("exit 0");
  bad_folder.working_dir = "/nonexistent/folder";
  EXPECT_FALSE(run(bad_folder).has_value());

  util::RunSpec bad_input = shell("exit 0");
  bad_input.in = util::ToFile{"/nonexistent/input"};
  EXPECT_FALSE(run(bad_input).has_value());

  // run() hands back only a status, so nobody could read from a pipe; it must refuse one.
  util::RunSpec piped = shell("exit 0");
  piped.out = util::Pipe{};
  EXPECT_FALSE(run(piped).has_value());
}

TEST(Process, StopEndsAChildThatIgnoresTerminate) {
  util::RunSpec command = shell("trap '' TERM; echo ready; while :; do sleep 1; done");
  command.out = util::Pipe{};
  auto child = util::spawn(command);
  ASSERT_TRUE(child.has_value()) << child.error();
  char ready[6];
  // "ready" and its newline make 6 bytes. Stopping before this line arrives could end the shell by
  // SIGTERM and miss the case under test.
  ASSERT_EQ(::read(child->stdout_fd(), ready, sizeof ready), 6);  // the trap is set
  child->stop(std::chrono::milliseconds(100));
  EXPECT_FALSE(child->running());
  ASSERT_TRUE(child->poll().has_value());
  // The status can be asked for again after the child has been reaped.
  EXPECT_EQ(child->poll()->signal, SIGKILL);
  // Signal 0 only asks whether the process exists. An unreaped zombie would still count, so a
  // failure shows that the child was also waited for.
  EXPECT_NE(::kill(child->pid(), 0), 0);
}

TEST(Process, DroppedChildIsStopped) {
  pid_t pid = -1;
  {
    auto child = util::spawn(shell("while :; do sleep 1; done"));
    ASSERT_TRUE(child.has_value());
    pid = child->pid();
  }
  EXPECT_NE(::kill(pid, 0), 0);
  EXPECT_EQ(errno, ESRCH);
}

TEST(Process, ChildOfADeadParentIsTerminated) {
  // As subreaper this process inherits the orphaned grandchild, which lets waitpid() below collect
  // its status.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t parent = ::fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    util::RunSpec command = shell("while :; do sleep 1; done");
    command.die_with_parent = true;
    auto child = util::spawn(command);
    // A failed spawn is reported as -1, which the check on orphan catches before waitpid() could
    // take it to mean any child.
    const pid_t pid = child ? child->pid() : -1;
    (void)!::write(report[1], &pid, sizeof pid);
    ::_exit(0);  // no destructors: the child is left to its death signal
  }
  ::close(report[1]);
  pid_t orphan = -1;
  ASSERT_EQ(::read(report[0], &orphan, sizeof orphan), static_cast<ssize_t>(sizeof orphan));
  ::close(report[0]);
  ::waitpid(parent, nullptr, 0);
  ASSERT_GT(orphan, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(orphan, &status, 0), orphan);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
}  // namespace korvel::startup
