#pragma once

#include <exception>
#include <mutex>
#include <string_view>
#include <utility>

#include "util/result.h"

namespace korvel {

inline constexpr std::string_view kPoisonedLockText = "poisoned lock: another task failed inside";

// A mutex around a value that remembers when a holder failed while holding it.
// A holder fails when an exception leaves its scope while the guard is alive;
// every later `lock()` then answers "Lock error: poisoned lock: another task failed inside"
// and the value is never handed out again.
template <class T>
class Guarded {
 public:
  class Guard {
   public:
    Guard(Guard&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr)), lock_(std::move(other.lock_)), exceptions_(other.exceptions_) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    Guard& operator=(Guard&&) = delete;
    ~Guard() {
      if (owner_ != nullptr && std::uncaught_exceptions() > exceptions_) owner_->poisoned_ = true;
    }

    T& operator*() { return owner_->value_; }
    T* operator->() { return &owner_->value_; }

   private:
    friend class Guarded;
    explicit Guard(Guarded& owner) : owner_(&owner), lock_(owner.mutex_), exceptions_(std::uncaught_exceptions()) {}

    Guarded* owner_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_;
  };

  Guarded() = default;
  template <class... Args>
  explicit Guarded(std::in_place_t, Args&&... args) : value_(std::forward<Args>(args)...) {}

  Result<Guard> lock() {
    Guard guard(*this);
    if (poisoned_) return fail("Lock error: " + std::string(kPoisonedLockText));
    return guard;
  }

  // Marks the lock poisoned as a failing holder would (used where a holder is known to have failed).
  void poison() {
    std::lock_guard<std::mutex> hold(mutex_);
    poisoned_ = true;
  }

 private:
  std::mutex mutex_;
  bool poisoned_ = false;
  T value_{};
};

}  // namespace korvel
