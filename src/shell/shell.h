#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/app_context.h"
#include "shell/bridge.h"
#include "shell/plugins/plugin.h"

typedef struct _WebKitWebView WebKitWebView;

namespace korvel::shell {

struct ShellOptions {
  // --automation: the window may be driven by WebKitWebDriver, and dialogs answer
  // from the test's variable instead of opening.
  bool automation = false;
  // Called once the window "main" and its web view exist (tests watch the page through it).
  std::function<void(WebKitWebView*)> window_created;
  // Script run at the start of every page of the window, before the page's own: how the
  // program hands the interface settings that it reads as globals.
  std::string page_start_script;
};

// The application as start-up describes it: plugins in order, the set-up step and
// the one handler of the application's own commands.
class Shell {
 public:
  Shell& plugin(Plugin plugin);
  Shell& setup(std::function<void()> step);
  Shell& invoke_handler(AppCommandHandler handler);

  // Opens the window and serves until it closes: the set-up step and then the
  // application's commands on one worker thread, in the order they arrive, their replies
  // through the main loop; no call is answered before the set-up step has ended. Only the
  // main loop writes the process environment meanwhile (change_environment).
  // Fails when GTK cannot start or a plugin cannot be installed.
  Result<void> run(const AppContext& context, const ShellOptions& options);

 private:
  std::vector<Plugin> plugins_;
  std::function<void()> setup_;
  AppCommandHandler handler_;
};

}  // namespace korvel::shell
