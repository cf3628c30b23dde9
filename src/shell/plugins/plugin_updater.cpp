/*
 * Asks the updater for a release, keeps it under a number and installs it on request. Both
 * commands run their slow part on a detached thread through off_main(), which brings the answer
 * back with run_on_main. They share one UpdaterState, held by shared_ptr so that it lives as long
 * as a handler or a running thread needs it. Progress events go to the main thread by the same
 * route, and "Finished" is posted before the reply.
 */
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "json/writer.h"
#include "shell/plugins/plugin.h"
#include "shell/plugins/update/updater.h"

namespace korvel::shell {

namespace {

using update::Release;
using update::Updater;

// The releases found by checks, by the handle given to the page.
struct UpdaterState {
  explicit UpdaterState(update::UpdaterSettings settings) : updater(std::move(settings)) {}
  Updater updater;
  std::mutex mutex;
  // Guarded by the mutex, as is `found`. Handles only grow, so the largest key in the map is the
  // release stored last.
  std::int64_t next_handle = 1;
  // Entries are not removed, so a handle can be used again after a failed install.
  std::map<std::int64_t, Release> found;
};

std::string describe(std::int64_t handle, const Release& release, std::string_view current) {
  json::Writer writer;
  writer.begin_object();
  writer.key("rid");
  writer.integer(handle);
  writer.key("currentVersion");
  writer.text(current);
  writer.key("version");
  writer.text(release.version);
  writer.key("date");
  writer.optional_text(release.date);
  writer.key("body");
  writer.optional_text(release.notes);
  writer.key("rawJson");
  // The last argument turns exceptions off: text that is not JSON gives a discarded value instead
  // of a throw.
  writer.value(nlohmann::ordered_json::parse(release.raw, nullptr, false));
  writer.end_object();
  return writer.take();
}

// An empty data_key leaves "data" out, and a key without a value is written as null. "Progress",
// "chunkLength" and 4096 give {"event":"Progress","data":{"chunkLength":4096}}.
std::string event(std::string_view name, std::string_view data_key, std::optional<std::uint64_t> value) {
  json::Writer writer;
  writer.begin_object();
  writer.key("event");
  writer.text(name);
  if (!data_key.empty()) {
    writer.key("data");
    writer.begin_object();
    writer.key(data_key);
    if (value) {
      writer.unsigned_integer(*value);
    } else {
      writer.null();
    }
    writer.end_object();
  }
  writer.end_object();
  return writer.take();
}

// Runs blocking work on a worker and replies on the main thread.
void off_main(const PluginHost& host, Reply reply, std::function<Result<std::string>()> work) {
  // run_on_main is copied, so the thread holds no reference to the host. `work` must return its
  // failures as a Result, because an exception that leaves a std::thread ends the program.
  std::thread([run_on_main = host.run_on_main, reply = std::move(reply), work = std::move(work)]() mutable {
    // The posted closure's own captures are const, but the answer behind the pointer can still be
    // moved into the reply.
    auto answer = std::make_shared<Result<std::string>>(work());
    run_on_main([reply = std::move(reply), answer] { reply(std::move(*answer)); });
  }).detach();
}

void check(const std::shared_ptr<UpdaterState>& state, const PluginHost& host, Reply reply) {
  off_main(host, std::move(reply), [state]() -> Result<std::string> {
    // Done before the lock is taken, so a slow check does not hold up a download request that
    // needs the same mutex.
    KORVEL_TRY(auto release, state->updater.check());
    if (!release) return std::string("null");
    std::lock_guard<std::mutex> hold(state->mutex);
    std::int64_t handle = state->next_handle++;
    // Written while the release is still whole; the next step moves it into the map.
    std::string answer = describe(handle, *release, state->updater.settings().current_version);
    state->found.emplace(handle, std::move(*release));
    return answer;
  });
}

// {"rid": handle from a check, "onEvent": channel id}; without a handle, the latest check's release.
void download_and_install(const std::shared_ptr<UpdaterState>& state, const PluginHost& host,
                          const nlohmann::json& args, Reply reply) {
  // A copy made under the lock, so that the long install runs without it.
  std::optional<Release> release;
  {
    std::lock_guard<std::mutex> hold(state->mutex);
    auto rid = args.find("rid");
    // An integer "rid" must be a known handle; only a missing or non-integer one falls back to the
    // last entry. With handles 1 and 2 stored, rid 1 picks the first, no rid picks the second, and
    // rid 9 is refused. The empty test comes first because std::prev needs an entry to step back
    // to.
    auto it = rid != args.end() && rid->is_number_integer() ? state->found.find(rid->get<std::int64_t>())
              : state->found.empty()                        ? state->found.end()
                                                            : std::prev(state->found.end());
    if (it != state->found.end()) release = it->second;
  }
  if (!release) return reply(fail("No update available"));

  std::optional<std::int64_t> channel;
  if (auto it = args.find("onEvent"); it != args.end() && it->is_number_integer()) channel = it->get<std::int64_t>();
  auto send = [run_on_main = host.run_on_main, send_to_channel = host.send_to_channel, channel](std::string message) {
    // Without a channel the events are dropped and the install goes on.
    if (!channel) return;
    run_on_main([send_to_channel, channel, message = std::move(message)] { send_to_channel(*channel, message); });
  };

  off_main(host, std::move(reply), [state, release = std::move(*release), send]() -> Result<std::string> {
    // A length that is not known reaches the page as null.
    update::DownloadEvents events{
        [send](std::optional<std::uint64_t> length) { send(event("Started", "contentLength", length)); },
        [send](std::size_t chunk) { send(event("Progress", "chunkLength", chunk)); }};
    if (auto installed = state->updater.download_and_install(release, events); !installed) {
      return fail(installed.error());
    }
    send(event("Finished", "", std::nullopt));
    return std::string("null");
  });
}

update::UpdaterSettings settings_for(const AppConfig& config) {
  update::UpdaterSettings settings;
  for (std::string_view endpoint : config.updater.endpoints) settings.endpoints.emplace_back(endpoint);
  settings.public_key = std::string(config.updater.pubkey);
  settings.current_version = std::string(config.version);
  std::error_code error;
  // The link names the running program's own file. With an error code passed, a failed read gives
  // an empty path instead of an exception.
  settings.target = std::filesystem::read_symlink("/proc/self/exe", error);
  settings.program_name = "korvel";
  settings.platform = std::string(update::platform_key());
  return settings;
}

}  // namespace

Plugin updater_plugin(std::optional<update::UpdaterSettings> settings) {
  return {"updater", [settings](PluginRegistry& registry, const PluginHost& host) {
            // One state for both handlers, so that a handle given out by "check" is found by
            // "download_and_install". Settings passed in replace the configuration's as a whole;
            // the two are not merged.
            auto state = std::make_shared<UpdaterState>(settings ? *settings : settings_for(*host.context->config));
            const PluginHost* h = &host;
            return add_commands(registry, "updater",
                                {{"check", [state, h](const nlohmann::json&, Reply r) { check(state, *h, r); }},
                                 {"download_and_install", [state, h](const nlohmann::json& a, Reply r) {
                                    download_and_install(state, *h, a, r);
                                  }}});
          }};
}

}  // namespace korvel::shell
