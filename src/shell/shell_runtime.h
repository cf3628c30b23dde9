#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "shell/rendering.h"
#include "shell/shell.h"

namespace korvel::shell {

// What the GTK callbacks of one running shell share. Lives until the event loop ends.
struct Runtime {
  const AppContext* context = nullptr;
  ShellOptions options;
  PluginRegistry registry;
  PluginHost host;
  std::unique_ptr<Bridge> bridge;
  WebKitWebContext* web_context = nullptr;
  WebKitWebView* view = nullptr;
  GtkWidget* window = nullptr;
  // How the view draws; a crash on the GPU path moves it to the CPU.
  RenderingChoice rendering;
  // When the view's web processes ended lately (see handle_web_process_end).
  std::vector<std::chrono::steady_clock::time_point> web_process_ends;
};

// The address of the interface's first page.
std::string start_page(const Runtime& runtime);

// The app:// scheme, answered from the embedded files.
void register_app_scheme(Runtime& runtime);
// The `invoke` script-message handler with its reply.
void register_invoke_handler(Runtime& runtime, WebKitUserContentManager* manager);
// Delivers a channel message to the page: window.__korvelChannel(id, message).
void send_to_channel(Runtime& runtime, std::int64_t channel, const std::string& message_json);
// Downloads into the user's download folder under a free name (automation: the test's folder).
void handle_downloads(Runtime& runtime);
// window.print(): GTK's print dialog (automation: a PDF in the test's folder, no dialog).
void handle_printing(Runtime& runtime);
// A web process that dies is logged and the interface is loaded again in a new one.
void handle_web_process_end(Runtime& runtime);
// The web context, the view and the window "main", shown and loading the page.
void open_main_window(Runtime& runtime);

}  // namespace korvel::shell
