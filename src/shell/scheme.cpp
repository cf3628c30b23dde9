#include <string>

#include "shell/asset_serving.h"
#include "shell/shell_runtime.h"

namespace korvel::shell {

namespace {

void finish_with_error(WebKitURISchemeRequest* request, const std::string& text) {
  // Every failure carries the same code, even an address that cannot be parsed; only the text
  // tells them apart.
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, text.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// Every request finishes: with the file, the page, or an error.
void answer(WebKitURISchemeRequest* request, gpointer raw) {
  auto* runtime = static_cast<Runtime*>(raw);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  GError* error = nullptr;
  // The ENCODED flag leaves percent escapes in the path undecoded: "/a%20b" reaches serve_path as
  // "/a%20b".
  GUri* parsed = g_uri_parse(uri, static_cast<GUriFlags>(G_URI_FLAGS_ENCODED), &error);
  if (parsed == nullptr) {
    std::string why = error != nullptr ? error->message : "bad address";
    g_clear_error(&error);
    return finish_with_error(request, why);
  }
  // Host and path are copied because GLib's strings belong to `parsed`, released just below. An
  // address may have no host, hence the null test.
  const std::string host = g_uri_get_host(parsed) != nullptr ? g_uri_get_host(parsed) : "";
  const std::string path = g_uri_get_path(parsed);
  g_uri_unref(parsed);
  if (host != "localhost") return finish_with_error(request, "Unknown host " + host);

  auto served = serve_path(*runtime->context->assets, path);
  if (!served) return finish_with_error(request, served.error());

  // WebKit may read the body after this function returns, so the bytes move to a heap string that
  // `data` deletes with its last reference.
  auto* bytes = new std::string(std::move(served->bytes));
  GBytes* data = g_bytes_new_with_free_func(
      bytes->data(), bytes->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, bytes);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(data)));
  webkit_uri_scheme_response_set_content_type(response, std::string(served->mime_type).c_str());
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_request_finish_with_response(request, response);
  // These drop this function's own references; the response keeps the stream, and the stream the
  // bytes.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(data);
}

}  // namespace

void register_app_scheme(Runtime& runtime) {
  webkit_web_context_register_uri_scheme(runtime.web_context, "app", answer, &runtime, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(runtime.web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
}

}  // namespace korvel::shell
