#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace korvel::shell {

// Makes the main loop the one thread that writes the process environment: a change asked
// for on another thread (the command worker) is run by the loop while the asker waits.
// The loop's thread reads the environment all the time, and WebKit copies it there when
// it starts a web process.
class MainLoopEnvironment {
 public:
  // Called on the loop's thread; installs itself as the environment's writer.
  MainLoopEnvironment();
  // Closes (see close()) and installs no writer again.
  ~MainLoopEnvironment();
  MainLoopEnvironment(const MainLoopEnvironment&) = delete;
  MainLoopEnvironment& operator=(const MainLoopEnvironment&) = delete;

  // Once the loop has ended: runs the changes still waiting for it, here, and any asked
  // for later in place, so that a worker being joined never waits for a loop that is gone.
  void close();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace korvel::shell
