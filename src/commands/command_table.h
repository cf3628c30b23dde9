#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "commands/binding.h"
#include "util/result.h"

namespace korvel::commands {

// The commands by name, gathered from one list per subsystem. Names match byte for
// byte: no case folding, no trimming, no prefixes.
class CommandTable {
 public:
  // Refuses a name that two lines (in one list or in two) both claim.
  static Result<CommandTable> build(std::initializer_list<std::span<const Binding>> lists);

  const Binding* find(std::string_view name) const;
  std::size_t size() const { return by_name_.size(); }
  std::vector<std::string_view> names() const;

 private:
  std::unordered_map<std::string_view, const Binding*> by_name_;
};

// The program's table, built once on first use.
const Result<CommandTable>& command_table();

// One call against a given table; dispatch_command() uses the program's table.
// `args` is nullptr for a call that carried bytes instead of JSON.
Result<std::string> dispatch(const CommandTable& table, AppState& app, std::string_view name,
                             const nlohmann::json* args);
// The same with the arguments as JSON text, parsed here.
Result<std::string> dispatch(const CommandTable& table, AppState& app, std::string_view name,
                             std::string_view args_json);

// The text answered to a caller that did not log in yet.
std::string login_required(std::string_view command);

}  // namespace korvel::commands
