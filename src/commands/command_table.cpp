/*
 * Gathers the subsystems' binding lists into one lookup by name and runs calls against it. A call
 * enters with parsed arguments or with JSON text, which is parsed first; both then reach the same
 * dispatch, which finds the line, checks the login and starts the line's runner. Failures come
 * back as error results, including exceptions thrown by a handler.
 */
#include "commands/command_table.h"

#include <algorithm>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "commands/bindings.h"
#include "commands/dispatch.h"

namespace korvel::commands {

Result<CommandTable> CommandTable::build(std::initializer_list<std::span<const Binding>> lists) {
  CommandTable table;
  for (const auto& list : lists) {
    for (const Binding& line : list) {
      // The map keeps the address of the line and a view of its name, so the lists must outlive
      // the table. emplace leaves an existing entry alone and reports false, which reveals the
      // duplicate.
      if (!table.by_name_.emplace(line.name, &line).second) {
        return fail("Command " + std::string(line.name) + " is bound twice");
      }
    }
  }
  return table;
}

const Binding* CommandTable::find(std::string_view name) const {
  const auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : found->second;
}

std::vector<std::string_view> CommandTable::names() const {
  std::vector<std::string_view> names;
  names.reserve(by_name_.size());
  for (const auto& [name, line] : by_name_) names.push_back(name);
  // The hash map has no useful order; sorting makes the list the same each time.
  std::sort(names.begin(), names.end());
  return names;
}

const Result<CommandTable>& command_table() {
  // The result is kept even when it is an error, so one duplicate name makes every call through
  // the program's table fail.
  static const Result<CommandTable> table = CommandTable::build({
      database_bindings(),
      startup_bindings(),
      accounts_bindings(),
      catalogue_bindings(),
      purchase_bindings(),
      sale_bindings(),
      staff_bindings(),
      printing_bindings(),
  });
  return table;
}

std::string login_required(std::string_view command) {
  return "Not logged in: log in before using " + std::string(command);
}

Result<std::string> dispatch(const CommandTable& table, AppState& app, std::string_view name,
                             const nlohmann::json* args) {
  const Binding* line = table.find(name);
  if (line == nullptr) return fail("Command " + std::string(name) + " not found");
  // Checked before any argument is read, so a caller without a login learns nothing about missing
  // keys.
  if (line->access == Access::signed_in && !app.session.signed_in()) return fail(login_required(name));

  try {
    const Call call{name, args, line->keys()};
    return line->run(app, call);
  } catch (const std::exception& error) {
    return fail("Command " + std::string(name) + " failed: " + error.what());
  } catch (...) {
    return fail("Command " + std::string(name) + " failed");
  }
}

Result<std::string> dispatch(const CommandTable& table, AppState& app, std::string_view name,
                             std::string_view args_json) {
  // No text is an empty argument object; text that is not JSON is a bytes payload.
  const nlohmann::json args =
      args_json.empty() ? nlohmann::json::object() : nlohmann::json::parse(args_json, nullptr, false);
  // Broken text such as {"id": is discarded by the parser instead of throwing, and becomes
  // nullptr. A command that reads no keys still runs then, since only find_arg looks at the
  // pointer.
  return dispatch(table, app, name, args.is_discarded() ? nullptr : &args);
}

namespace {

// The type of args, a JSON pointer or a text view, selects the dispatch overload.
template <class Args>
Result<std::string> dispatch_in_program(AppState& app, std::string_view name, const Args& args) {
  const auto& table = command_table();
  if (!table) return fail(table.error());
  return dispatch(*table, app, name, args);
}

}  // namespace

Result<std::string> dispatch_parsed(AppState& app, std::string_view name, const nlohmann::json& args) {
  return dispatch_in_program(app, name, &args);
}

Result<std::string> dispatch_command(AppState& app, std::string_view name, std::string_view args_json) {
  return dispatch_in_program(app, name, args_json);
}

}  // namespace korvel::commands
