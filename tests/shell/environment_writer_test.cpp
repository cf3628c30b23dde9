// The main loop as the one writer of the process environment: changes asked for on other
// threads (the command worker's settings) run on the loop's thread while the asker waits,
// so the loop, which reads the environment all the time, never sees it move.
#include "shell/environment_writer.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "util/environment.h"

namespace korvel::shell {
namespace {

// Variables made by a test, unset again when it ends.
class Variables {
 public:
  std::string name(int n) {
    names_.push_back("KT_WRITER_" + std::to_string(::getpid()) + "_" + std::to_string(n));
    return names_.back();
  }
  ~Variables() {
    for (const std::string& name : names_) ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::string> names_;
};

// Reads the whole environment, as a web process start does when it copies it.
gboolean read_everything(gpointer raw) {
  auto* reads = static_cast<std::atomic<long>*>(raw);
  std::size_t length = 0;
  for (char** entry = environ; *entry != nullptr; ++entry) length += std::string(*entry).size();
  if (length > 0) ++*reads;
  return G_SOURCE_CONTINUE;
}

// The command worker adds variables one after another while the loop reads the whole
// environment between them; written on the worker, the loop's reads would race them.
TEST(MainLoopEnvironment, ChangesFromTheWorkerRunOnTheLoopWhileTheWorkerWaits) {
  Variables variables;
  constexpr int kChanges = 600;  // enough new variables for glibc to move the environment often
  std::vector<std::string> names;
  for (int i = 0; i < kChanges; ++i) names.push_back(variables.name(i));

  const std::thread::id loop_thread = std::this_thread::get_id();
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  std::atomic<long> reads = 0;
  const guint reader = g_idle_add(read_everything, &reads);
  int elsewhere = 0;  // written on the loop's thread only
  int unseen = 0;     // written on the worker only
  {
    MainLoopEnvironment environment;
    std::thread worker([&] {
      for (const std::string& name : names) {
        change_environment([&] {
          if (std::this_thread::get_id() != loop_thread) ++elsewhere;
          (void)set_env(name.c_str(), "set");
        });
        // Back here only once the loop has made the change.
        const char* value = std::getenv(name.c_str());
        if (value == nullptr || std::string(value) != "set") ++unseen;
      }
      g_idle_add(
          [](gpointer raw) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(raw));
            return G_SOURCE_REMOVE;
          },
          loop);
    });
    g_main_loop_run(loop);
    worker.join();
  }
  g_source_remove(reader);
  g_main_loop_unref(loop);

  EXPECT_EQ(elsewhere, 0) << "a change ran beside the loop";
  EXPECT_EQ(unseen, 0) << "a change was answered before it was made";
  EXPECT_GT(reads, 0);
  for (const std::string& name : names) EXPECT_NE(std::getenv(name.c_str()), nullptr) << name;
}

TEST(MainLoopEnvironment, TheLoopsOwnChangesRunInPlaceAndNoWriterIsLeftBehind) {
  Variables variables;
  const std::string own = variables.name(0);
  {
    MainLoopEnvironment environment;
    // On the loop's thread outside a running loop: nothing to wait for.
    change_environment([&] { (void)set_env(own.c_str(), "1"); });
    EXPECT_STREQ(std::getenv(own.c_str()), "1");
  }
  std::thread::id ran_on;
  std::thread([&] { change_environment([&] { ran_on = std::this_thread::get_id(); }); }).join();
  EXPECT_NE(ran_on, std::this_thread::get_id()) << "the ended writer is still installed";
}

// At shut-down the loop has ended while the worker still runs its last command: a change
// it asks for then must not wait for the loop for ever.
TEST(MainLoopEnvironment, AChangeAskedForAfterTheLoopEndedStillRuns) {
  Variables variables;
  const std::string name = variables.name(0);
  MainLoopEnvironment environment;
  std::atomic<bool> asked = false;
  std::thread worker([&] {
    asked = true;
    change_environment([&] { (void)set_env(name.c_str(), "late"); });
  });
  while (!asked) std::this_thread::yield();
  environment.close();  // the loop never runs again
  worker.join();
  EXPECT_STREQ(std::getenv(name.c_str()), "late");
}

}  // namespace
}  // namespace korvel::shell
