// Random operations through the command table, with failures injected into some of them:
// after every step the books hold together, and a step answered with an error left every
// table as it was. KORVEL_LEDGER_SEED and KORVEL_LEDGER_STEPS set the run; a failure
// prints the seed, the step and the call, to be replayed with the same settings.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "commands/dispatch.h"
#include "ledger/books_fixture.h"
#include "ledger/faults.h"
#include "ledger/invariants.h"
#include "ledger/operations.h"

namespace korvel::ledger {
namespace {

// An empty variable counts as unset. A text with no leading number reads as 0, not as the
// fallback.
std::uint64_t env_number(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// Figures for the closing report; no check reads them. Injected and fired are counted apart
// because an armed refusal need not be met by the command that follows.
struct Tally {
  std::map<std::string, int> answered, refused;
  std::map<std::string, double> seconds;
  int refusals_injected = 0, refusals_that_fired = 0, kills = 0, kills_that_failed_the_step = 0;

  void print() const {
    std::printf("ledger run over:");
    for (const auto& name : drawn_commands()) std::printf(" %s", name.c_str());
    std::printf("\n");
    for (const auto& [command, n] : answered) std::printf("  %-26s %5d answered\n", command.c_str(), n);
    for (const auto& [command, n] : refused) std::printf("  %-26s %5d refused\n", command.c_str(), n);
    for (const auto& [command, total] : seconds) std::printf("  %-26s %8.3f s in all\n", command.c_str(), total);
    std::printf("  refused writes injected %d (fired %d), connections killed %d (failing the step %d)\n",
                refusals_injected, refusals_that_fired, kills, kills_that_failed_the_step);
  }
};

// Steps count from zero, so a failure at step 41 needs a run of 42 steps to be reached again.
std::string replay(std::uint64_t seed, std::uint64_t step, const Operation& op, const std::string& fault) {
  return "replay with KORVEL_LEDGER_SEED=" + std::to_string(seed) + " KORVEL_LEDGER_STEPS=" + std::to_string(step + 1) +
         "\n  step " + std::to_string(step) + ": " + op.command + " " + op.args +
         (fault.empty() ? "" : "\n  fault: " + fault);
}

std::string joined(const Violations& violations) {
  std::string out;
  for (const auto& v : violations) out += "\n  " + v;
  return out;
}

TEST(Books, RandomOperationsWithInjectedFailuresKeepThemConsistent) {
  const std::uint64_t seed = env_number("KORVEL_LEDGER_SEED", 20261219);
  const std::uint64_t steps = env_number("KORVEL_LEDGER_STEPS", 2000);
  auto opened = Books::open();
  ASSERT_TRUE(opened.has_value()) << opened.error();
  Books& books = **opened;
  // Checked before the first operation, so that a later violation can be put down to a step.
  ASSERT_EQ(check_books(books.checker()), Violations{}) << "the fixture itself";

  // One generator feeds the operation, the dice and the fault, in that order within a step. An
  // added draw shifts all that follow it, and an old seed no longer replays the same run.
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> roll(0, 1);
  Tally tally;
  for (std::uint64_t step = 0; step < steps; ++step) {
    auto op = next_operation(rng, books.checker());
    ASSERT_TRUE(op.has_value()) << op.error();
    // Taken before any fault is armed, so it shows the tables as the previous step left them.
    auto before = books.snapshot();
    ASSERT_TRUE(before.has_value()) << before.error();

    // One roll picks the fault: below 0.15 a refused write, from there to 0.20 a killed
    // connection, and nothing for the other 80 percent. A roll of 0.17 kills.
    const double dice = roll(rng);
    std::optional<RefusedWrite> refusal;
    std::optional<KilledConnection> kill;
    if (dice < 0.15) {
      refusal = random_refusal(rng, op->command);
      ASSERT_TRUE(refusal->arm(books.checker()).has_value());
      ++tally.refusals_injected;
    } else if (dice < 0.20) {
      // A delay of 0 to 3999 microseconds lets the kill strike at different points of the command.
      auto aimed = KilledConnection::aim(books.app(), std::chrono::microseconds(rng() % 4000));
      ASSERT_TRUE(aimed.has_value()) << aimed.error();
      kill.emplace(std::move(*aimed));
      kill->start(books.checker());
      ++tally.kills;
    }
    const std::string fault = refusal ? refusal->describe() : kill ? kill->describe() : "";

    const auto started = std::chrono::steady_clock::now();
    auto answer = commands::dispatch_command(books.app(), op->command, op->args);
    tally.seconds[op->command] += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    bool fired = false;
    if (refusal) {
      // Asked before the disarm, which in turn comes before the tables are compared and the next
      // step begins.
      auto did = refusal->fired(books.checker());
      ASSERT_TRUE(did.has_value()) << did.error();
      fired = *did;
      tally.refusals_that_fired += fired ? 1 : 0;
      ASSERT_TRUE(refusal->disarm(books.checker()).has_value());
    }
    if (kill) {
      kill->finish();
      tally.kills_that_failed_the_step += answer ? 0 : 1;
      // The kill may have taken the app's connection, so the app is opened anew whether or not the
      // step failed.
      ASSERT_TRUE(sign_in_and_open(books.app()).has_value());
    }
    (answer ? tally.answered : tally.refused)[op->command]++;

    const std::string where = replay(seed, step, *op, fault);
    // A write the server refused must reach the caller as an error; a success answer here would
    // hide lost data.
    EXPECT_FALSE(answer && fired) << "a write was refused inside the command, yet it answered success: " << *answer
                                  << "\n"
                                  << where;
    if (!answer) {
      auto after = books.snapshot();
      ASSERT_TRUE(after.has_value()) << after.error();
      // A kill that lands while the commit's answer is on its way can fail a step whose
      // writes are in; the invariants below still judge those.
      if (!kill) {
        EXPECT_EQ(*after, *before) << "a refused step changed tables (" << answer.error() << ")\n" << where;
      }
    }
    auto violations = check_books(books.checker());
    // Ends the test at the first violation, since later steps would build on broken books and blur
    // which call did it.
    ASSERT_EQ(violations, Violations{}) << "the books went wrong:" << joined(violations) << "\n"
                                        << (answer ? "answer: " + *answer : "refused: " + answer.error()) << "\n"
                                        << where;
    // The EXPECTs above do not end the test; leaving the loop here keeps the output to the first
    // failing step and still prints the tally.
    if (::testing::Test::HasFailure()) break;
    if ((step + 1) % 5000 == 0)
      std::fprintf(stderr, "ledger run: %llu steps\n", static_cast<unsigned long long>(step + 1));
  }
  tally.print();
}

// Two apps over one database, as two tills of one shop, each on its own thread.
TEST(Books, TwoTillsAtOnceKeepThemConsistent) {
  const std::uint64_t seed = env_number("KORVEL_LEDGER_SEED", 20261219);
  // Each till runs a quarter of the steps: 2000 gives 500 each and 1000 calls in all.
  const std::uint64_t steps = env_number("KORVEL_LEDGER_STEPS", 2000) / 4;
  auto opened = Books::open();
  ASSERT_TRUE(opened.has_value()) << opened.error();
  Books& books = **opened;

  std::atomic<int> answered{0};
  // Each thread has its own database connection, generator and problem text, and the counter they
  // share is atomic. A refused call is simply not counted; only a failure to connect or to draw an
  // operation is a problem. The seed does not fix how the threads interleave, so a failure may not
  // repeat.
  auto till = [&](commands::AppState& app, std::uint64_t till_seed, std::string& problem) {
    db::Database reader(books.options());
    if (auto open = reader.open(); !open) {
      problem = open.error();
      return;
    }
    std::mt19937_64 rng(till_seed);
    for (std::uint64_t step = 0; step < steps; ++step) {
      auto op = next_operation(rng, reader);
      if (!op) {
        problem = op.error();
        return;
      }
      if (commands::dispatch_command(app, op->command, op->args)) ++answered;
    }
  };
  auto second = books.another_till();
  ASSERT_TRUE(second.has_value()) << second.error();
  std::string first_problem, second_problem;
  std::thread a(till, std::ref(books.app()), seed + 1, std::ref(first_problem));
  std::thread b(till, std::ref(**second), seed + 2, std::ref(second_problem));
  a.join();
  b.join();
  EXPECT_EQ(first_problem, "");
  EXPECT_EQ(second_problem, "");
  // Judged after both joins, when neither till is writing any more.
  auto violations = check_books(books.checker());
  EXPECT_EQ(violations, Violations{}) << "the books went wrong:" << joined(violations) << "\nseed " << seed;
  std::printf("two tills: %d of %llu calls answered\n", answered.load(), static_cast<unsigned long long>(2 * steps));
}

}  // namespace
}  // namespace korvel::ledger
