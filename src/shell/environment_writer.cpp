#include "shell/environment_writer.h"

#include <glib.h>

#include <utility>

#include "util/environment.h"

namespace korvel::shell {

struct MainLoopEnvironment::State {
  struct Change {
    const std::function<void()>* run;
    bool done = false;
  };

  std::thread::id loop_thread = std::this_thread::get_id();
  std::mutex mutex;
  std::condition_variable ran;
  std::deque<Change*> waiting;
  bool closed = false;

  // Runs every change waiting, on the calling thread (the loop's, or the closer's).
  void run_waiting() {
    std::deque<Change*> taken;
    {
      std::lock_guard<std::mutex> hold(mutex);
      taken.swap(waiting);
    }
    for (Change* change : taken) (*change->run)();
    {
      std::lock_guard<std::mutex> hold(mutex);
      for (Change* change : taken) change->done = true;
    }
    ran.notify_all();
  }

  void apply(const std::shared_ptr<State>& self, const std::function<void()>& run) {
    if (std::this_thread::get_id() == loop_thread) {
      run();
      return;
    }
    Change change{&run};
    std::unique_lock<std::mutex> hold(mutex);
    if (closed) {
      hold.unlock();
      run();
      return;
    }
    waiting.push_back(&change);
    hold.unlock();
    // Always through a source of the loop, never run here: g_main_context_invoke would run
    // it on this thread while the loop happens not to hold its context. Ahead of drawing and
    // of the replies: the asker holds the command thread meanwhile.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_HIGH);
    g_source_set_callback(
        source,
        [](gpointer raw) -> gboolean {
          static_cast<std::shared_ptr<State>*>(raw)->get()->run_waiting();
          return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<State>(self), [](gpointer raw) { delete static_cast<std::shared_ptr<State>*>(raw); });
    g_source_attach(source, nullptr);
    g_source_unref(source);
    hold.lock();
    ran.wait(hold, [&] { return change.done; });
  }
};

MainLoopEnvironment::MainLoopEnvironment() : state_(std::make_shared<State>()) {
  set_environment_writer([state = state_](const std::function<void()>& change) { state->apply(state, change); });
}

MainLoopEnvironment::~MainLoopEnvironment() {
  close();
  set_environment_writer({});
}

void MainLoopEnvironment::close() {
  {
    std::lock_guard<std::mutex> hold(state_->mutex);
    state_->closed = true;
  }
  state_->run_waiting();
}

}  // namespace korvel::shell
