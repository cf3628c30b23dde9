#include "shell/shell.h"

#include <gtk/gtk.h>

#include "shell/bridge_worker.h"
#include "shell/environment_writer.h"
#include "shell/shell_runtime.h"

namespace korvel::shell {

Shell& Shell::plugin(Plugin plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

Shell& Shell::setup(std::function<void()> step) {
  setup_ = std::move(step);
  return *this;
}

Shell& Shell::invoke_handler(AppCommandHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

namespace {

// Work posted from another thread, run by the main loop.
gboolean run_posted(gpointer raw) {
  std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(raw));
  (*work)();
  return G_SOURCE_REMOVE;
}

}  // namespace

Result<void> Shell::run(const AppContext& context, const ShellOptions& options) {
  if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display (is DISPLAY set?)");

  Runtime runtime;
  // Before the first web process starts: it takes its painting mode from the environment.
  runtime.rendering = prepare_rendering();
  runtime.context = &context;
  runtime.options = options;
  runtime.host.context = &context;
  runtime.host.automation = options.automation;
  runtime.host.run_on_main = [](std::function<void()> work) {
    g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, new std::function<void()>(std::move(work)), nullptr);
  };
  runtime.host.send_to_channel = [&runtime](std::int64_t channel, std::string message) {
    send_to_channel(runtime, channel, message);
  };
  runtime.host.parent_window = [&runtime]() -> void* { return runtime.window; };

  std::vector<Plugin> plugins{app_plugin()};
  plugins.insert(plugins.end(), plugins_.begin(), plugins_.end());
  for (const Plugin& plugin : plugins) {
    if (auto installed = plugin.install(runtime.registry, runtime.host); !installed) {
      return fail("plugin " + plugin.name + " failed to start: " + installed.error());
    }
  }
  AppCommandHandler handler =
      handler_ ? handler_ : [](std::string_view name, const nlohmann::json&) -> Result<std::string> {
    return fail("Command " + std::string(name) + " not found");
  };
  // From here on the main loop alone writes the process environment.
  MainLoopEnvironment environment;
  // Declared after the runtime, so it is joined before the runtime goes. The set-up step
  // runs on it before the first command: the server starts while the window opens and
  // the page loads, and the page's first call is answered once the set-up has ended.
  CommandWorker worker(runtime.host.run_on_main, setup_);
  runtime.bridge = std::make_unique<Bridge>(context.authority, runtime.registry, std::move(handler),
                                            [&worker](std::function<Result<std::string>()> command, Reply reply) {
                                              worker.run(std::move(command), std::move(reply));
                                            });

  open_main_window(runtime);
  if (options.window_created) options.window_created(runtime.view);
  gtk_main();
  // The command that runs when the window closes ends first, and so do those queued
  // behind it; their replies are never delivered. A change of the environment that one
  // of them asks for meanwhile runs here.
  environment.close();
  worker.stop();
  return {};
}

}  // namespace korvel::shell
