#pragma once

// What the benchmarks that compare our road with a hand-written one share: the
// repeated, interleaved runs, the reporter that keeps the medians, and the private
// database server.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/mariadb_server.h"

namespace korvel::bench {

// The machine's load drifts: by default repeat, interleave the benchmarks and
// compare medians. Options given on the command line come later and win.
inline void initialize(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static char only_aggregates[] = "--benchmark_report_aggregates_only=true";
  static std::vector<char*> args;
  args.assign(argv, argv + argc);
  args.insert(args.begin() + 1, {repetitions, interleave, only_aggregates});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
}

// Keeps each benchmark's time per iteration for the ratio lines: the median of
// the repetitions when there are several, else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && run.run_type != Run::RT_Iteration) continue;
      std::string name = run.run_name.function_name;
      if (median || medians_.count(name) == 0) {
        seconds[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (median) medians_.insert(name);
      }
    }
  }
  std::map<std::string, double> seconds;

 private:
  std::set<std::string> medians_;
};

// Uses the test run's private MariaDB when its info file is there (after
// `ctest -R test_mariadb_start`, or KORVEL_TEST_DB_INFO naming one); otherwise
// starts one for the run and stops it when this goes out of scope.
class PrivateServer {
 public:
  PrivateServer() {
    const char* env = std::getenv("KORVEL_TEST_DB_INFO");
    if (env != nullptr && std::filesystem::exists(env)) return;
    own_info_ = "/tmp/korvel-bench-" + std::to_string(::getpid()) + ".info";
    if (auto started = test::start_server(own_info_); !started) {
      std::fprintf(stderr, "%s\n", started.error().c_str());
      std::exit(1);
    }
    ::setenv("KORVEL_TEST_DB_INFO", own_info_.c_str(), 1);
  }
  ~PrivateServer() {
    if (!own_info_.empty()) (void)test::stop_server(own_info_);
  }
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

 private:
  std::string own_info_;
};

}  // namespace korvel::bench
