// The web process that draws the interface may die (a crash in a graphics driver, the
// memory limit, a kill). The window must not stay blank: the interface is loaded afresh in
// a new web process, and the log says why the old one ended. The database and its server
// live in this process and are untouched.
#include <chrono>
#include <iostream>

#include "shell/shell_runtime.h"

namespace korvel::shell {

namespace {

using Clock = std::chrono::steady_clock;

// A page that kills every web process it is loaded into would reload without end; after
// this many ends within the window below the interface is left alone.
constexpr int kMostEnds = 5;
constexpr auto kEndsWindow = std::chrono::minutes(1);

const char* why(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "it crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "it used more memory than allowed";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "the program ended it";
  }
  return "of an unknown reason";
}

// Counts this end and answers whether the interface may be loaded again.
bool may_reload(Runtime& runtime) {
  const auto now = Clock::now();
  auto& ends = runtime.web_process_ends;
  std::erase_if(ends, [&](Clock::time_point end) { return now - end > kEndsWindow; });
  ends.push_back(now);
  return ends.size() <= static_cast<std::size_t>(kMostEnds);
}

gboolean reload_interface(gpointer raw) {
  auto* runtime = static_cast<Runtime*>(raw);
  if (runtime->view != nullptr) webkit_web_view_load_uri(runtime->view, start_page(*runtime).c_str());
  return G_SOURCE_REMOVE;
}

void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer raw) {
  auto* runtime = static_cast<Runtime*>(raw);
  std::cerr << "⚠️ The interface's web process ended because " << why(reason) << std::endl;
  if (reason == WEBKIT_WEB_PROCESS_CRASHED && runtime->rendering.path == RenderingPath::kGpu) {
    runtime->rendering = fall_back_to_cpu(runtime->rendering);
    apply_rendering(webkit_web_view_get_settings(view), runtime->rendering);
  }
  if (!may_reload(*runtime)) {
    std::cerr << "❌ The web process ended " << kMostEnds + 1
              << " times within a minute; the interface is not loaded again" << std::endl;
    return;
  }
  std::cerr << "🔄 Loading the interface again" << std::endl;
  g_idle_add(reload_interface, runtime);
}

// A reload still waiting when the window closes finds no view.
void on_view_destroyed(GtkWidget*, gpointer raw) { static_cast<Runtime*>(raw)->view = nullptr; }

}  // namespace

void handle_web_process_end(Runtime& runtime) {
  g_signal_connect(runtime.view, "web-process-terminated", G_CALLBACK(on_terminated), &runtime);
  g_signal_connect(runtime.view, "destroy", G_CALLBACK(on_view_destroyed), &runtime);
}

}  // namespace korvel::shell
