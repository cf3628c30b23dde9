/*
 * A mutex-guarded queue feeds one thread: run() appends a job, and serve() takes jobs from the
 * front, runs each with the lock released and posts its answer. stop() raises a flag and joins.
 * The loop ends only when the flag is up and the queue is empty, so commands queued before the
 * stop still run.
 */
#include "shell/bridge_worker.h"

#include <utility>

namespace korvel::shell {

CommandWorker::CommandWorker(Post post_to_main, std::function<void()> first)
    : post_to_main_(std::move(post_to_main)), first_(std::move(first)) {
  // Started in the body, once the members are built, because serve() uses the mutex, the queue and
  // the flag right away.
  thread_ = std::thread([this] { serve(); });
}

CommandWorker::~CommandWorker() { stop(); }

void CommandWorker::run(std::function<Result<std::string>()> command, Reply reply) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!stopping_) {
      queue_.push_back({std::move(command), std::make_unique<Reply>(std::move(reply))});
      wake_.notify_one();
      return;
    }
  }
  // The lock is released by now, so a reply that calls run() again cannot deadlock.
  reply(fail("The application is closing"));
}

void CommandWorker::stop() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void CommandWorker::serve() {
  if (first_) first_();
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> hold(mutex_);
      wake_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // Whichever copy of the closure goes last, the reply itself ends on the main thread.
    auto reply = std::make_shared<std::unique_ptr<Reply>>(std::move(job.reply));
    post_to_main_([reply, answer = job.command()]() mutable {
      const std::unique_ptr<Reply> taken = std::move(*reply);
      (*taken)(std::move(answer));
    });
  }
}

}  // namespace korvel::shell
