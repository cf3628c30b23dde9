#pragma once

// What the database benchmarks share: repeated, interleaved runs compared by
// their medians, and the private MariaDB they run against.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/mariadb_server.h"
#include "util/result.h"

namespace korvel::bench {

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

// The machine's load drifts: by default repeat, interleave the benchmarks and
// compare medians. Options given on the command line come later and win.
inline void initialize_repeated(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static char only_aggregates[] = "--benchmark_report_aggregates_only=true";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + 1, {repetitions, interleave, only_aggregates});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
}

// The test run's private MariaDB when its info file is there (after
// `ctest -R test_mariadb_start`, or KORVEL_TEST_DB_INFO naming one); otherwise a
// private server of this run's own, stopped when the object ends.
class BenchServer {
 public:
  Result<void> start() {
    const char* env = std::getenv("KORVEL_TEST_DB_INFO");
    if (env != nullptr && std::filesystem::exists(env)) return {};
    own_info_ = "/tmp/korvel-bench-" + std::to_string(::getpid()) + ".info";
    if (auto started = test::start_server(own_info_); !started) {
      own_info_.clear();
      return started;
    }
    ::setenv("KORVEL_TEST_DB_INFO", own_info_.c_str(), 1);
    return {};
  }
  ~BenchServer() {
    if (!own_info_.empty()) (void)test::stop_server(own_info_);
  }

 private:
  std::string own_info_;
};

}  // namespace korvel::bench
