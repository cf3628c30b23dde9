/*
 * Answers "open" and "save" with the chosen path as JSON. show() reads the page's options into a
 * Request, takes the paths from a GTK chooser or, in automation mode, from the environment, and
 * passes them to answer_of(). gtk_native_dialog_run spins its own main loop until the dialog
 * closes, so the reply is called only after that, while other events are still handled. The
 * handlers keep the host's address, so the host must outlive them.
 */
#include <gtk/gtk.h>

#include <cstdlib>

#include "json/writer.h"
#include "shell/plugins/plugin.h"

namespace korvel::shell {

namespace {

// In automation mode a native dialog cannot be driven, so the test names the
// answer beforehand: this variable's path, or a cancel when it is unset or empty.
constexpr const char* kAutomationAnswer = "KORVEL_AUTOMATION_DIALOG_PATH";

enum class Kind { OpenFile, OpenFolder, Save };

struct Request {
  Kind kind;
  bool multiple = false;
  // Kept an object even when the page sends no options, because value() throws on other JSON
  // types.
  nlohmann::json options;
};

Request request_of(const nlohmann::json& args, bool save) {
  Request request{save ? Kind::Save : Kind::OpenFile, false, nlohmann::json::object()};
  if (args.is_object() && args.contains("options") && args["options"].is_object()) request.options = args["options"];
  // "directory" and "multiple" count only for an open request; a save keeps its kind and a single
  // path whatever the page sends.
  if (!save && request.options.value("directory", false)) request.kind = Kind::OpenFolder;
  if (!save) request.multiple = request.options.value("multiple", false);
  return request;
}

void add_filters(GtkFileChooser* chooser, const nlohmann::json& options) {
  auto it = options.find("filters");
  if (it == options.end() || !it->is_array()) return;
  for (const auto& entry : *it) {
    if (!entry.is_object()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, entry.value("name", std::string()).c_str());
    if (auto extensions = entry.find("extensions"); extensions != entry.end() && extensions->is_array()) {
      for (const auto& extension : *extensions) {
        // The extension "png" becomes the pattern "*.png".
        if (extension.is_string()) gtk_file_filter_add_pattern(filter, ("*." + extension.get<std::string>()).c_str());
      }
    }
    // The chooser takes ownership of the new filter, so it is not released here.
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

void set_default_path(GtkFileChooser* chooser, Kind kind, const nlohmann::json& options) {
  auto path = string_arg(options, "defaultPath");
  if (!path || path->empty()) return;
  // Except for a save to a path that is not an existing folder, the whole path is the folder to
  // start in.
  if (kind != Kind::Save || g_file_test(path->c_str(), G_FILE_TEST_IS_DIR)) {
    gtk_file_chooser_set_current_folder(chooser, path->c_str());
    return;
  }
  char* folder = g_path_get_dirname(path->c_str());
  char* name = g_path_get_basename(path->c_str());
  // "/home/u/a.txt" starts in "/home/u" and proposes "a.txt". A bare "a.txt" has the folder part
  // ".", so only the name is used and GTK picks the folder.
  if (g_path_is_absolute(path->c_str())) gtk_file_chooser_set_current_folder(chooser, folder);
  gtk_file_chooser_set_current_name(chooser, name);
  g_free(folder);
  g_free(name);
}

// The shape follows the request, not the number of paths: with `multiple`, one path "/a" is
// written as ["/a"], without it as "/a". No path gives null in both cases.
std::string answer_of(const std::vector<std::string>& paths, bool multiple) {
  json::Writer writer;
  if (paths.empty()) {
    writer.null();
  } else if (multiple) {
    writer.begin_array();
    for (const auto& path : paths) writer.text(path);
    writer.end_array();
  } else {
    writer.text(paths.front());
  }
  return writer.take();
}

std::vector<std::string> run_chooser(const Request& request, GtkWindow* parent) {
  const GtkFileChooserAction action = request.kind == Kind::Save         ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : request.kind == Kind::OpenFolder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                         : GTK_FILE_CHOOSER_ACTION_OPEN;
  const std::string title = request.options.value("title", std::string());
  // A null title or button label leaves GTK's default text in place.
  GtkFileChooserNative* native =
      gtk_file_chooser_native_new(title.empty() ? nullptr : title.c_str(), parent, action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  gtk_file_chooser_set_select_multiple(chooser, request.multiple && request.kind != Kind::Save);
  if (request.kind == Kind::Save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, request.options);
  set_default_path(chooser, request.kind, request.options);

  std::vector<std::string> paths;
  // Cancelling or closing the dialog gives another response, so the list stays empty and the page
  // gets null.
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(native)) == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(chooser);
    for (GSList* item = files; item != nullptr; item = item->next) {
      // GTK hands over both the names and the list, so each name is copied and freed here, and the
      // list is freed after the loop.
      paths.emplace_back(static_cast<char*>(item->data));
      g_free(item->data);
    }
    g_slist_free(files);
  }
  g_object_unref(native);
  return paths;
}

void show(const nlohmann::json& args, bool save, const PluginHost& host, const Reply& reply) {
  Request request = request_of(args, save);
  std::vector<std::string> paths;
  // The options are parsed in this mode too, so `multiple` still shapes the answer: the one path
  // named becomes an array of one.
  if (host.automation) {
    const char* answer = std::getenv(kAutomationAnswer);
    if (answer != nullptr && *answer != '\0') paths.emplace_back(answer);
  } else {
    paths = run_chooser(request, static_cast<GtkWindow*>(host.parent_window ? host.parent_window() : nullptr));
  }
  reply(answer_of(paths, request.multiple));
}

}  // namespace

Plugin dialog_plugin() {
  return {"dialog", [](PluginRegistry& registry, const PluginHost& host) {
            const PluginHost* h = &host;
            return add_commands(registry, "dialog",
                                {{"open", [h](const nlohmann::json& a, Reply r) { show(a, false, *h, r); }},
                                 {"save", [h](const nlohmann::json& a, Reply r) { show(a, true, *h, r); }}});
          }};
}

}  // namespace korvel::shell
