#include "shell/bridge.h"

#include <exception>
#include <memory>

#include "json/writer.h"

namespace korvel::shell {

constexpr std::string_view kPluginPrefix = "plugin:";

Result<void> PluginRegistry::add(std::string full_name, PluginCommand command) {
  auto [it, added] = commands_.try_emplace(std::move(full_name), std::move(command));
  if (!added) return fail("Plugin command registered twice: " + it->first);
  return {};
}

const PluginCommand* PluginRegistry::find(std::string_view full_name) const {
  auto it = commands_.find(full_name);
  return it == commands_.end() ? nullptr : &it->second;
}

namespace {

// Runs a command inside handle(), for a bridge without a worker.
void run_here(std::function<Result<std::string>()> command, Reply reply) { reply(command()); }

// A reply that answers once: a plugin that fails after answering cannot answer twice.
Reply once(Reply reply) {
  auto answered = std::make_shared<bool>(false);
  return [answered, reply = std::move(reply)](Result<std::string> answer) {
    if (*answered) return;
    *answered = true;
    reply(std::move(answer));
  };
}

}  // namespace

Bridge::Bridge(const Authority& authority, const PluginRegistry& plugins, AppCommandHandler app, CommandLane lane)
    : authority_(authority), plugins_(plugins), app_(std::move(app)), lane_(lane ? std::move(lane) : run_here) {}

void Bridge::handle(std::string_view message, const Caller& caller, Reply raw_reply) const {
  Reply reply = once(std::move(raw_reply));
  nlohmann::json parsed = nlohmann::json::parse(message, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("cmd") || !parsed["cmd"].is_string()) {
    reply(fail("Invalid invoke message: expected {\"cmd\": name, \"args\": object}"));
    return;
  }
  const std::string name = parsed["cmd"].get<std::string>();
  nlohmann::json args = parsed.value("args", nlohmann::json::object());
  if (args.is_null()) args = nlohmann::json::object();

  // The page is untrusted unless it is the app's own: a page from elsewhere (a link
  // followed inside the window) reaches neither the plugins nor the app's commands.
  if (caller.origin != Origin::Local) {
    reply(fail("Command " + name + " not allowed by ACL"));
    return;
  }

  if (!name.starts_with(kPluginPrefix)) {
    // The command owns copies of what it reads: it may run after this message is gone.
    auto command = [app = app_, name, args = std::move(args)]() -> Result<std::string> {
      try {
        return app(name, args);
      } catch (const std::exception& error) {
        return fail(std::string(error.what()));
      } catch (...) {
        return fail("Command " + name + " failed");
      }
    };
    lane_(std::move(command), std::move(reply));
    return;
  }

  if (auto allowed = authority_.check(name, caller.window_label, caller.origin); !allowed) {
    reply(fail(allowed.error()));
    return;
  }
  const PluginCommand* command = plugins_.find(name);
  if (command == nullptr) {
    reply(fail("Command " + name + " not found"));
    return;
  }
  try {
    (*command)(args, reply);
  } catch (const std::exception& error) {
    reply(fail(std::string(error.what())));
  }
}

std::string envelope(const Result<std::string>& answer) {
  if (answer) return "{\"ok\":" + *answer + "}";
  json::Writer writer;
  writer.begin_object();
  writer.key("err");
  writer.text(answer.error());
  writer.end_object();
  return writer.take();
}

Origin origin_of(std::string_view uri) {
  constexpr std::string_view kOwn = "app://localhost/";
  return uri.starts_with(kOwn) || uri == "app://localhost" ? Origin::Local : Origin::Remote;
}

}  // namespace korvel::shell
