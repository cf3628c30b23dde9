// Files the page saves (<a download>, a blob's URL): into the user's download
// folder under a free name, never over an existing file; a failure is logged.
#include <glib/gstdio.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "shell/saved_files.h"
#include "shell/shell_runtime.h"

namespace korvel::shell {

namespace fs = std::filesystem;

namespace {

// In automation mode the test names the folder, so that it can open what was saved.
constexpr const char* kAutomationFolder = "KORVEL_AUTOMATION_DOWNLOAD_DIR";

fs::path download_folder(const Runtime& runtime) {
  if (runtime.options.automation) {
    if (fs::path chosen = folder_from_env(kAutomationFolder); !chosen.empty()) return chosen;
  }
  const char* xdg = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return xdg != nullptr && *xdg != '\0' ? fs::path(xdg) : fs::path(g_get_home_dir());
}

std::string source_of(WebKitDownload* download) {
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  return uri != nullptr ? uri : "(unknown address)";
}

// The file that was claimed for the download, while the download may still fill it.
fs::path claimed_path(WebKitDownload* download) {
  const char* destination = webkit_download_get_destination(download);
  if (destination == nullptr) return {};
  char* path = g_filename_from_uri(destination, nullptr, nullptr);
  fs::path claimed = path != nullptr ? fs::path(path) : fs::path();
  g_free(path);
  return claimed;
}

gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested, gpointer raw) {
  const auto* runtime = static_cast<const Runtime*>(raw);
  auto claimed = claim_free_name(download_folder(*runtime), suggested != nullptr ? suggested : "");
  if (!claimed) {
    std::cerr << "❌ Download of " << source_of(download) << " not saved: " << claimed.error() << std::endl;
    webkit_download_cancel(download);
    return TRUE;
  }
  char* uri = g_filename_to_uri(claimed->c_str(), nullptr, nullptr);
  // The empty file claimed the name; the download takes its place.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

void on_failed(WebKitDownload* download, GError* error, gpointer) {
  const fs::path claimed = claimed_path(download);
  std::cerr << "❌ Download of " << source_of(download) << " failed"
            << (claimed.empty() ? std::string() : " (" + claimed.string() + ")") << ": "
            << (error != nullptr ? error->message : "unknown error") << std::endl;
  // Only the empty file that claimed the name goes; a partial file is left for the user to see.
  std::error_code ignored;
  if (!claimed.empty() && fs::is_regular_file(claimed, ignored) && fs::file_size(claimed, ignored) == 0) {
    fs::remove(claimed, ignored);
  }
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer raw) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), raw);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), raw);
}

}  // namespace

void handle_downloads(Runtime& runtime) {
  g_signal_connect(runtime.web_context, "download-started", G_CALLBACK(on_download_started), &runtime);
}

}  // namespace korvel::shell
