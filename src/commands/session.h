#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace korvel::commands {

// The user signed in during this run. Until someone is, the dispatcher answers only
// the commands that the connection and login screens need. There is no sign-out:
// every start of the program asks for a login again.
class Session {
 public:
  struct User {
    std::int64_t id = 0;
    std::string username;
  };

  bool signed_in() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return user_.has_value();
  }

  std::optional<User> user() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return user_;
  }

  void sign_in(User user) {
    std::lock_guard<std::mutex> hold(mutex_);
    user_ = std::move(user);
  }

 private:
  mutable std::mutex mutex_;
  std::optional<User> user_;
};

}  // namespace korvel::commands
