#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "shell/bridge.h"

namespace korvel::shell {

// The one thread that runs the application's commands, so that the window's thread
// keeps drawing while one runs. Commands run in the order they were queued, one at a
// time; each answer goes back through `post_to_main`, and its reply is called (and
// dropped) there, never on the worker: a reply may hold the view's objects.
class CommandWorker {
 public:
  using Post = std::function<void(std::function<void()>)>;

  // `first` runs on the thread before any command: the set-up step, which every
  // command waits for, off the window's thread.
  explicit CommandWorker(Post post_to_main, std::function<void()> first = {});
  ~CommandWorker();
  CommandWorker(const CommandWorker&) = delete;
  CommandWorker& operator=(const CommandWorker&) = delete;

  // Queues one command. It must not throw: the bridge catches around the handler.
  void run(std::function<Result<std::string>()> command, Reply reply);

  // Runs every command already queued, then ends the thread; called on the main thread.
  // A command queued afterwards is answered at once with a refusal.
  void stop();

 private:
  struct Job {
    std::function<Result<std::string>()> command;
    // A pointer, so that handing it to the main thread leaves nothing behind here.
    std::unique_ptr<Reply> reply;
  };

  void serve();

  Post post_to_main_;
  std::function<void()> first_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace korvel::shell
