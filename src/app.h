#pragma once

namespace korvel {

// Start-up: settings, the application (plugins, set-up step, state, command
// handler), its context on an 8 MiB thread, then the window's event loop.
// `automation` lets WebKitWebDriver drive the window. Answers the exit status.
int run(bool automation);

}  // namespace korvel
