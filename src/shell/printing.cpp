// The page's window.print(): GTK's print dialog over the window; in automation
// mode, a PDF in the test's folder without any dialog. WebKit ignores window.print()
// in a view controlled by automation, so there the page's print() is replaced by a
// message that prints the view the same way.
#include <filesystem>
#include <iostream>
#include <string>

#include "shell/saved_files.h"
#include "shell/shell_runtime.h"

namespace korvel::shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAutomationFolder = "KORVEL_AUTOMATION_PRINT_DIR";

void on_print_failed(WebKitPrintOperation*, GError* error, gpointer) {
  std::cerr << "❌ Printing failed: " << (error != nullptr ? error->message : "unknown error") << std::endl;
}

// GTK's file printer writes the pages as PDF to the claimed file.
Result<void> print_to_pdf(WebKitPrintOperation* operation, const fs::path& folder) {
  KORVEL_TRY(fs::path claimed, claim_free_name(folder, "print.pdf"));
  char* uri = g_filename_to_uri(claimed.c_str(), nullptr, nullptr);
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, "Print to File");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  webkit_print_operation_set_print_settings(operation, settings);
  g_object_unref(settings);
  g_free(uri);
  // The operation finishes after this handler returns; it is kept until then.
  g_object_ref(operation);
  g_signal_connect(operation, "finished", G_CALLBACK(g_object_unref), nullptr);
  webkit_print_operation_print(operation);
  return {};
}

gboolean on_print(WebKitWebView*, WebKitPrintOperation* operation, gpointer raw) {
  const auto* runtime = static_cast<const Runtime*>(raw);
  g_signal_connect(operation, "failed", G_CALLBACK(on_print_failed), nullptr);
  webkit_print_operation_run_dialog(operation, runtime->window != nullptr ? GTK_WINDOW(runtime->window) : nullptr);
  return TRUE;
}

constexpr const char* kPrintMessage = "korvelPrint";
constexpr const char* kPrintScript =
    "window.print = () => window.webkit.messageHandlers.korvelPrint.postMessage(null);";

void on_print_message(WebKitUserContentManager*, JSCValue*, gpointer raw) {
  const auto* runtime = static_cast<const Runtime*>(raw);
  WebKitPrintOperation* operation = webkit_print_operation_new(runtime->view);
  g_signal_connect(operation, "failed", G_CALLBACK(on_print_failed), nullptr);
  if (auto printed = print_to_pdf(operation, folder_from_env(kAutomationFolder)); !printed) {
    std::cerr << "❌ Printing failed: " << printed.error() << std::endl;
  }
  g_object_unref(operation);
}

}  // namespace

void handle_printing(Runtime& runtime) {
  if (!runtime.options.automation || folder_from_env(kAutomationFolder).empty()) {
    g_signal_connect(runtime.view, "print", G_CALLBACK(on_print), &runtime);
    return;
  }
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(runtime.view);
  webkit_user_content_manager_register_script_message_handler(content, kPrintMessage);
  g_signal_connect(content, "script-message-received::korvelPrint", G_CALLBACK(on_print_message), &runtime);
  WebKitUserScript* script = webkit_user_script_new(kPrintScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace korvel::shell
