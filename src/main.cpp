/*
 * Builds the application object and the shell window, gives the window callbacks that lead into
 * the application, builds the context and then stays in the window's event loop until it ends. A
 * failed context build or a failed run becomes the fatal exit status.
 */
#include <iostream>
#include <string_view>

#include "app.h"
#include "shell/app_context.h"
#include "shell/shell.h"

namespace {

constexpr int kFatalStatus = 101;

// Start-up: settings, the window (plugins, set-up step, command handler), its context
// on an 8 MiB thread, then the window's event loop. `--automation` lets WebKitWebDriver
// drive the window.
int run(bool automation) {
  using namespace korvel;
  // Declared before the window, so it is destroyed after it: the callbacks below hold this object
  // by reference.
  App app(shell::app_config().ai_sdk_url);
  shell::Shell window;
  window.plugin(shell::opener_plugin())
      .plugin(shell::dialog_plugin())
      .plugin(shell::fs_plugin())
      .plugin(shell::keychain_plugin())
      .plugin(shell::updater_plugin())
      .setup([&app] { app.set_up(); })
      .invoke_handler([&app](std::string_view name, const nlohmann::json& args) { return app.handle(name, args); });

  auto context = shell::build_app_context_on_thread(shell::embedded_assets());
  if (!context) {
    std::cerr << context.error() << "\n";
    return kFatalStatus;
  }
  app.set_app_folder(context->app_data);

  shell::ShellOptions options;
  options.automation = automation;
  options.page_start_script = app.page_start_script();
  auto ran = window.run(*context, options);

  // Comes before the result is checked, so a run that ended in an error still shuts the
  // application down.
  app.shut_down();
  if (!ran) {
    std::cerr << "error while running the application: " << ran.error() << "\n";
    return kFatalStatus;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool automation = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--automation") automation = true;
  }
  return run(automation);
}
