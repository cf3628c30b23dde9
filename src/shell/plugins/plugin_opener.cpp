/*
 * Hands URLs and folders to the desktop's default handler. open_url goes through open_in_system(),
 * which matches the URL against the opener's scope and then calls launch(). reveal_item_in_dir
 * turns the item's path into the file URI of its parent folder and launches that. Each call gets
 * one reply: the JSON text null, or the error's message.
 */
#include <gio/gio.h>

#include "shell/opener.h"
#include "shell/plugins/plugin.h"

namespace korvel::shell {

namespace {

Result<void> launch(const std::string& uri) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
    std::string why = error != nullptr ? error->message : "unknown error";
    // Clearing frees the message, so it has been copied into `why` first.
    g_clear_error(&error);
    return fail("Failed to open " + uri + ": " + why);
  }
  return {};
}

void open_url(const nlohmann::json& args, const Authority& authority, const Reply& reply) {
  auto url = string_arg(args, "url");
  if (!url) return reply(fail("invalid args `url` for command `open_url`: missing or not a string"));
  if (auto allowed = open_in_system(authority, *url); !allowed) return reply(fail(allowed.error()));
  reply("null");
}

// Shows the folder that holds the item in the system's file manager.
void reveal_item_in_dir(const nlohmann::json& args, const Reply& reply) {
  auto path = string_arg(args, "path");
  // "path" wins when it is a string. Otherwise the first element of "paths" is used and the rest
  // are ignored: ["/a/x", "/b/y"] shows "/a".
  if (!path && args.contains("paths") && args["paths"].is_array() && !args["paths"].empty() &&
      args["paths"][0].is_string()) {
    path = args["paths"][0].get<std::string>();
  }
  if (!path) return reply(fail("invalid args `path` for command `reveal_item_in_dir`: missing or not a string"));
  GFile* file = g_file_new_for_path(path->c_str());
  GFile* parent = g_file_get_parent(file);
  // The root has no parent, so "/" is shown itself.
  char* uri = g_file_get_uri(parent != nullptr ? parent : file);
  auto opened = launch(std::string(uri));
  g_free(uri);
  // g_object_unref does not accept null, so the parent is released only when there is one.
  if (parent != nullptr) g_object_unref(parent);
  g_object_unref(file);
  reply(opened ? Result<std::string>("null") : fail(opened.error()));
}

}  // namespace

Result<void> open_in_system(const Authority& authority, const std::string& url) {
  if (!authority.url_in_scope(url)) return fail("Not allowed to open url " + url);
  return launch(url);
}

Plugin opener_plugin() {
  return {"opener", [](PluginRegistry& registry, const PluginHost& host) {
            // Points into the host's context, which must outlive the handlers.
            const Authority* authority = &host.context->authority;
            return add_commands(
                registry, "opener",
                {{"open_url", [authority](const nlohmann::json& a, Reply r) { open_url(a, *authority, r); }},
                 {"reveal_item_in_dir", [](const nlohmann::json& a, Reply r) { reveal_item_in_dir(a, r); }}});
          }};
}

}  // namespace korvel::shell
