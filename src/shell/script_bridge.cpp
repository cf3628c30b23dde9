#include <string>

#include "json/writer.h"
#include "shell/shell_runtime.h"

namespace korvel::shell {

namespace {

// Answers the page's promise with the envelope's JSON text, a string the page parses
// itself: an object value built here would have its keys reordered on the way to the
// page, and the answers' key order is part of their form.
Reply reply_to_page(WebKitScriptMessageReply* message_reply, JSCContext* context) {
  webkit_script_message_reply_ref(message_reply);
  g_object_ref(context);
  struct Held {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    ~Held() {
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    }
  };
  auto held = std::make_shared<Held>(message_reply, context);
  return [held](Result<std::string> answer) {
    const std::string text = envelope(answer);
    JSCValue* value = jsc_value_new_string(held->context, text.c_str());
    webkit_script_message_reply_return_value(held->reply, value);
    g_object_unref(value);
  };
}

gboolean on_invoke(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* message_reply, gpointer raw) {
  auto* runtime = static_cast<Runtime*>(raw);
  Reply reply = reply_to_page(message_reply, jsc_value_get_context(value));
  char* json = jsc_value_to_json(value, 0);
  const std::string message = json != nullptr ? json : "";
  g_free(json);
  const char* uri = runtime->view != nullptr ? webkit_web_view_get_uri(runtime->view) : nullptr;
  Caller caller{std::string(runtime->context->config->window.label), origin_of(uri != nullptr ? uri : "")};
  runtime->bridge->handle(message, caller, std::move(reply));
  return TRUE;
}

}  // namespace

void register_invoke_handler(Runtime& runtime, WebKitUserContentManager* manager) {
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "invoke", nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::invoke", G_CALLBACK(on_invoke), &runtime);
}

void send_to_channel(Runtime& runtime, std::int64_t channel, const std::string& message_json) {
  if (runtime.view == nullptr) return;
  const std::string script =
      "window.__korvelChannel && window.__korvelChannel(" + std::to_string(channel) + "," + message_json + ");";
  webkit_web_view_evaluate_javascript(runtime.view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace korvel::shell
