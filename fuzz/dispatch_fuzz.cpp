// libFuzzer target over the command boundary: a command of the table, chosen by the
// input's first line, called with the rest of the input as its JSON argument text,
// against a test database, signed in. Every answer must be JSON or an error text,
// and the call must leave the app usable (signed in, database open).
//
// Input: "<command name>\n<argument text>". A first line that is not a command picks
// one by its hash, so that mutations of the name still reach every command.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "commands/app_state.h"
#include "commands/command_table.h"
#include "commands/dispatch.h"
#include "support/test_db.h"

namespace {

using namespace korvel;

// Commands left out, each for a reason outside the command boundary's robustness:
// arbitrary SQL by design, or effects beyond the test database (files, processes, network).
constexpr std::string_view kLeftOut[] = {
    "db_query",                    // runs the SQL text it is given (SLEEP, SHUTDOWN, INTO OUTFILE ...)
    "db_execute",                  // likewise
    "db_close",                    // would leave every later call without a database
    "db_create",                   // creates databases by name on the server
    "save_env_config",             // writes the settings file
    "backup_database",             // runs the dump tool, writes files
    "create_daily_backup",         // likewise
    "save_backup_to_path",         // writes to any path
    "restore_database",            // runs the client tool over the database
    "print_sale_receipt_thermal",  // connects to the printer address it is given
    "store_puter_credentials",     // writes the credential store
};

struct Fuzz {
  commands::AppState app;
  std::vector<std::string_view> names;
};

Fuzz* g_fuzz = nullptr;

bool left_out(std::string_view name) { return std::ranges::find(kLeftOut, name) != std::end(kLeftOut); }

// A schema change that waits on a metadata lock would wait for the server's default of a
// year and trip the fuzzer's time limit; a short wait turns it into an error answer.
void limit_lock_waits() {
  (void)commands::dispatch_command(g_fuzz->app, "db_execute",
                                   R"({"sql":"SET SESSION lock_wait_timeout = 5","params":[]})");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Whatever a command writes to the user's folders lands in a folder of the run's own.
  auto home = std::filesystem::temp_directory_path() / ("korvel-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(home);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  (void)test::use_fresh_database_env();

  g_fuzz = new Fuzz;
  g_fuzz->app.session.sign_in({1, "fuzzer"});
  auto opened = commands::dispatch_command(g_fuzz->app, "db_open", R"({"dbName":"db"})");
  if (!opened) {
    std::fprintf(stderr, "db_open: %s\n", opened.error().c_str());
    std::abort();
  }
  limit_lock_waits();
  const auto& table = commands::command_table();
  if (!table) std::abort();
  for (auto name : table->names())
    if (!left_out(name)) g_fuzz->names.push_back(name);
  std::ranges::sort(g_fuzz->names);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto newline = input.find('\n');
  std::string_view first = input.substr(0, newline);
  std::string_view args = newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);

  const auto& names = g_fuzz->names;
  auto exact = std::ranges::find(names, first);
  std::string_view name = exact != names.end() ? *exact : names[std::hash<std::string_view>{}(first) % names.size()];

  auto answer = commands::dispatch_command(g_fuzz->app, name, args);
  if (answer) {
    if (!nlohmann::json::accept(*answer)) {
      std::fprintf(stderr, "%.*s answered text that is not JSON: %s\n", static_cast<int>(name.size()), name.data(),
                   answer->c_str());
      std::abort();
    }
  } else if (answer.error().empty()) {
    std::fprintf(stderr, "%.*s failed without a text\n", static_cast<int>(name.size()), name.data());
    std::abort();
  }
  if (!g_fuzz->app.session.signed_in()) std::abort();
  // A failed db_open leaves no database; the next input starts with one again. Any
  // db_open gives a new connection, which needs the short lock wait again.
  if (commands::dispatch_command(g_fuzz->app, "db_is_open", "{}").value_or("") != "true")
    (void)commands::dispatch_command(g_fuzz->app, "db_open", R"({"dbName":"db"})");
  if (name == "db_open") limit_lock_waits();
  return 0;
}
