// Cost of one command call through the table: name lookup, argument parsing and
// binding, the handler and the answer's JSON. It should be microseconds.
#include <string>

#include <benchmark/benchmark.h>

#include "commands/app_state.h"
#include "commands/dispatch.h"

namespace {

using korvel::commands::AppState;
using korvel::commands::dispatch_command;

// A trivial command: it finds the database state empty and answers at once.
void BM_DispatchTrivialCommand(benchmark::State& state) {
  AppState app;
  for (auto _ : state) {
    auto answer = dispatch_command(app, "init_users_table", R"({"unused":[1,2,3]})");
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_DispatchTrivialCommand);

// Five arguments read and converted, answered as an argument error at the last one.
void BM_DispatchFiveArguments(benchmark::State& state) {
  AppState app;
  app.session.sign_in({1, "bench"});
  const std::string args = R"({"page":1,"perPage":10,"search":"abc","sortBy":"username","sortOrder":5})";
  for (auto _ : state) {
    auto answer = dispatch_command(app, "get_users", args);
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_DispatchFiveArguments);

void BM_DispatchUnknownName(benchmark::State& state) {
  AppState app;
  for (auto _ : state) {
    auto answer = dispatch_command(app, "db_open ", "{}");
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_DispatchUnknownName);

}  // namespace

BENCHMARK_MAIN();
