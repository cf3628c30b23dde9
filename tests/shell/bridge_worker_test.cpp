#include "shell/bridge_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace korvel::shell {
namespace {

using namespace std::chrono_literals;

// The main loop as the worker sees it: work posted from any thread, run when this
// (the test's) thread drains it.
class MainLoop {
 public:
  CommandWorker::Post post() {
    return [this](std::function<void()> work) {
      std::lock_guard<std::mutex> hold(mutex_);
      posted_.push_back(std::move(work));
    };
  }

  // Runs what was posted until `count` pieces ran in all.
  void run_until(std::size_t count) {
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    while (ran_ < count && std::chrono::steady_clock::now() < give_up) {
      std::deque<std::function<void()>> batch;
      {
        std::lock_guard<std::mutex> hold(mutex_);
        batch.swap(posted_);
      }
      for (auto& work : batch) {
        work();
        ++ran_;
      }
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(ran_, count);
  }

  std::size_t waiting() {
    std::lock_guard<std::mutex> hold(mutex_);
    return posted_.size();
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
  std::size_t ran_ = 0;
};

TEST(CommandWorker, RunsCommandsInArrivalOrderOneAtATimeAndRepliesOnTheMainThread) {
  MainLoop loop;
  CommandWorker worker(loop.post());
  const auto main_thread = std::this_thread::get_id();
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::vector<int> ran;      // written by the worker only
  std::vector<int> replied;  // written by the main thread only
  constexpr int kCommands = 20;
  for (int i = 0; i < kCommands; ++i) {
    worker.run(
        [&, i]() -> Result<std::string> {
          if (inside.fetch_add(1) != 0) overlapped = true;
          EXPECT_NE(std::this_thread::get_id(), main_thread);
          if (i % 5 == 0) std::this_thread::sleep_for(5ms);
          ran.push_back(i);
          inside.fetch_sub(1);
          if (i == 3) return fail("command 3 failed");
          return std::to_string(i);
        },
        [&, i](Result<std::string> answer) {
          EXPECT_EQ(std::this_thread::get_id(), main_thread);
          EXPECT_EQ(answer.has_value() ? *answer : answer.error(), i == 3 ? "command 3 failed" : std::to_string(i));
          replied.push_back(i);
        });
  }
  loop.run_until(kCommands);
  worker.stop();

  std::vector<int> in_order(kCommands);
  for (int i = 0; i < kCommands; ++i) in_order[i] = i;
  EXPECT_EQ(ran, in_order);
  EXPECT_EQ(replied, in_order);
  EXPECT_FALSE(overlapped);
}

// A reply holds the view's objects, which only the main thread may release.
TEST(CommandWorker, ARepliesLastHolderIsTheMainThread) {
  struct Holder {
    std::thread::id* released_on;
    ~Holder() { *released_on = std::this_thread::get_id(); }
  };
  MainLoop loop;
  CommandWorker worker(loop.post());
  std::thread::id released_on;
  {
    auto holder = std::make_shared<Holder>(&released_on);
    worker.run([] { return Result<std::string>("null"); }, [holder](Result<std::string>) {});
  }
  while (loop.waiting() == 0) std::this_thread::sleep_for(1ms);
  // The worker has let go of its copies by the time the main loop runs the reply.
  std::this_thread::sleep_for(20ms);
  loop.run_until(1);
  EXPECT_EQ(released_on, std::this_thread::get_id());
  worker.stop();
}

TEST(CommandWorker, StoppingRunsWhatIsQueuedThenRefuses) {
  MainLoop loop;
  CommandWorker worker(loop.post());
  std::vector<std::string> ran;
  for (const char* name : {"slow", "second", "third"}) {
    worker.run(
        [&ran, name]() -> Result<std::string> {
          if (ran.empty()) std::this_thread::sleep_for(50ms);
          ran.emplace_back(name);
          return std::string(name);
        },
        [](Result<std::string>) {});
  }
  worker.stop();
  EXPECT_EQ(ran, (std::vector<std::string>{"slow", "second", "third"}));
  EXPECT_EQ(loop.waiting(), 3u);

  std::optional<Result<std::string>> late;
  worker.run([] { return Result<std::string>("never"); }, [&](Result<std::string> answer) { late = answer; });
  ASSERT_TRUE(late.has_value());
  EXPECT_EQ(late->error(), "The application is closing");
  worker.stop();  // twice is harmless
  loop.run_until(3);
}

}  // namespace
}  // namespace korvel::shell
