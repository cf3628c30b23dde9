#pragma once
// Tills for the race tests: apps of their own over the books' database, released at one
// moment, and a tally of what they were answered, refusals sorted into the business
// refusals a shop expects when tills compete and the ones it must never see.
#include <barrier>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "commands/app_state.h"
#include "ledger/books_fixture.h"
#include "util/result.h"

namespace korvel::ledger {

using Tills = std::vector<std::unique_ptr<commands::AppState>>;

inline Result<Tills> open_tills(Books& books, int count) {
  Tills tills;
  for (int i = 0; i < count; ++i) {
    KORVEL_TRY(auto till, books.another_till());
    tills.push_back(std::move(till));
  }
  return tills;
}

// Books and `count` tills over them, each with a connection of its own.
template <int count>
class TillsOverBooks : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = Books::open();
    ASSERT_TRUE(opened.has_value()) << opened.error();
    books_ = std::move(*opened);
    auto tills = open_tills(*books_, count);
    ASSERT_TRUE(tills.has_value()) << tills.error();
    tills_ = std::move(*tills);
  }

  std::unique_ptr<Books> books_;
  Tills tills_;
};

// Runs `body(till_index, app)` on each till at once, released together.
template <class Body>
void on_every_till(Tills& tills, Body body) {
  std::barrier start(static_cast<std::ptrdiff_t>(tills.size()));
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < tills.size(); ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      body(i, *tills[i]);
    });
  for (auto& t : threads) t.join();
}

// The kind of business refusal `text` is, by the words of its answer; none for a
// refusal no till should meet (a deadlock, a lock wait, a nested scope, ...).
inline std::string_view business_kind(const std::string& text, std::span<const std::string_view> expected) {
  for (const auto word : expected)
    if (text.find(word) != std::string::npos) return word;
  return {};
}

struct Tally {
  std::mutex lock;
  std::map<std::string, int> answered, business, other;
  std::map<std::string, int> business_texts, other_texts;

  void note(const std::string& command, const Result<std::string>& answer, std::span<const std::string_view> expected) {
    std::lock_guard hold(lock);
    if (answer) {
      ++answered[command];
      return;
    }
    const auto kind = business_kind(answer.error(), expected);
    if (!kind.empty()) {
      ++business[command];
      ++business_texts[std::string(kind)];
    } else {
      ++other[command];
      other_texts[answer.error().substr(0, 110)]++;
    }
  }
  int others() const {
    int n = 0;
    for (const auto& [command, count] : other) n += count;
    return n;
  }
  void print(const char* title) const {
    auto of = [](const std::map<std::string, int>& map, const std::string& key) {
      const auto found = map.find(key);
      return found == map.end() ? 0 : found->second;
    };
    std::set<std::string> commands;
    for (const auto* map : {&answered, &business, &other})
      for (const auto& [command, n] : *map) commands.insert(command);
    std::printf("%s\n", title);
    for (const auto& command : commands)
      std::printf("  %-26s %6d answered %6d business refusals %6d other refusals\n", command.c_str(),
                  of(answered, command), of(business, command), of(other, command));
    for (const auto& [text, n] : business_texts) std::printf("  business %6d x %s\n", n, text.c_str());
    for (const auto& [text, n] : other_texts) std::printf("  other    %6d x %s\n", n, text.c_str());
  }
};

}  // namespace korvel::ledger
