#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/permissions.h"
#include "util/result.h"

namespace korvel::shell {

// Answers one call, exactly once: the answer's compact JSON text or the bare error text.
using Reply = std::function<void(Result<std::string>)>;

// The application's own commands (everything not named "plugin:…"), given the call's
// arguments as the bridge parsed them.
using AppCommandHandler = std::function<Result<std::string>(std::string_view name, const nlohmann::json& args)>;

// Where the application's commands run: it calls `command` and then `reply` with its
// answer, the reply on the thread that may answer the page.
using CommandLane = std::function<void(std::function<Result<std::string>()> command, Reply reply)>;

// One plugin command: its arguments and the reply, which it may keep and call later.
using PluginCommand = std::function<void(const nlohmann::json& args, Reply reply)>;

// The plugins' commands by full name ("plugin:dialog|open").
class PluginRegistry {
 public:
  // Refuses a name given twice: two plugins cannot answer one command.
  Result<void> add(std::string full_name, PluginCommand command);
  const PluginCommand* find(std::string_view full_name) const;

 private:
  std::map<std::string, PluginCommand, std::less<>> commands_;
};

// Where a call came from, as the web view reports it.
struct Caller {
  std::string window_label;
  Origin origin;
};

// Routes one message of the page's `invoke` handler: plugin commands through the
// permission check to their plugin, on the caller's thread (dialogs need the window's);
// everything else to the application's handler, through the lane.
class Bridge {
 public:
  // Without a lane the application's commands run inside handle(), on the caller's thread.
  Bridge(const Authority& authority, const PluginRegistry& plugins, AppCommandHandler app, CommandLane lane = {});

  // `message` is the posted object's JSON: {"cmd": name, "args": {...}}.
  void handle(std::string_view message, const Caller& caller, Reply reply) const;

 private:
  const Authority& authority_;
  const PluginRegistry& plugins_;
  AppCommandHandler app_;
  CommandLane lane_;
};

// The reply's envelope, always a value for the page: {"ok":answer} or {"err":"text"}.
std::string envelope(const Result<std::string>& answer);

// The origin of a page address: app://localhost is the app's own.
Origin origin_of(std::string_view uri);

}  // namespace korvel::shell
