#include "server/ai_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

#include <httplib.h>

#include "json/writer.h"
#include "server/ai_page.h"
#include "server/credentials_file.h"
#include "server/credentials_json.h"
#include "server/peer_owner.h"
#include "server/request_rules.h"
#include "server/server_log.h"

namespace korvel::server {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kListenAddress = "127.0.0.1";
constexpr std::size_t kMaxBody = 64 * 1024;
constexpr const char* kJson = "application/json";
constexpr const char* kPlainText = "text/plain; charset=utf-8";

using httplib::Request;
using httplib::Response;
using HandlerResponse = httplib::Server::HandlerResponse;

// Fixed from the start on; every request reads it without a lock.
struct AiServerState {
  std::string html_content;
  fs::path credentials_path;
  std::string interface_origin;
  std::uint16_t port;
};

struct Route {
  std::string_view path;
  std::string_view method;
  // Only the user running the program may read or replace the credentials.
  bool owner_only;
};

constexpr std::array kRoutes{
    Route{"/", "GET", false},
    Route{"/ai.html", "GET", false},
    Route{"/api/store-credentials", "POST", true},
    Route{"/api/get-credentials", "GET", true},
};

std::string page_address(std::uint16_t port) { return own_origin(port) + "/ai.html"; }

bool peer_is_this_user(const Request& request) {
  const auto owner = peer_owner({request.remote_addr, static_cast<std::uint16_t>(request.remote_port)},
                                {request.local_addr, static_cast<std::uint16_t>(request.local_port)});
  return owner && *owner == ::geteuid();
}

// Refuses, before any handler: a foreign Host (403), an unknown path (404), another
// method (405), a credential request from another user's socket (403).
HandlerResponse guard(const AiServerState& state, const Request& request, Response& response) {
  if (!request.has_header("Host") || !host_allowed(request.get_header_value("Host"), state.port)) {
    response.status = 403;
    return HandlerResponse::Handled;
  }
  const auto route =
      std::ranges::find_if(kRoutes, [&](const Route& candidate) { return candidate.path == request.path; });
  if (route == kRoutes.end()) {
    response.status = 404;
    return HandlerResponse::Handled;
  }
  // Each path answers its one method: a HEAD to a GET path is another method too.
  if (request.method != route->method) {
    response.status = 405;
    response.set_header("Allow", std::string(route->method));
    return HandlerResponse::Handled;
  }
  if (route->owner_only && !peer_is_this_user(request)) {
    response.status = 403;
    return HandlerResponse::Handled;
  }
  return HandlerResponse::Unhandled;
}

// The cross-origin rule of the handlers' answers.
void allow_origin(const AiServerState& state, const Request& request, Response& response) {
  if (!request.has_header("Origin")) return;
  if (auto origin = allowed_origin(request.get_header_value("Origin"), state.interface_origin, state.port)) {
    response.set_header("Access-Control-Allow-Origin", *origin);
    response.set_header("Vary", "Origin");
  }
}

void answer_json(const AiServerState& state, const Request& request, Response& response, int status, std::string body) {
  response.status = status;
  response.set_content(std::move(body), kJson);
  allow_origin(state, request, response);
}

void ai_page_handler(const AiServerState& state, const Request& request, Response& response) {
  response.set_content(state.html_content, "text/html; charset=utf-8");
  allow_origin(state, request, response);
}

void store_credentials_handler(const AiServerState& state, const Request& request, Response& response) {
  // The body is read as JSON before the handler proper: these answers carry neither the
  // JSON type nor the cross-origin header.
  if (!request.has_header("Content-Type") || !is_json_content_type(request.get_header_value("Content-Type"))) {
    response.status = 415;
    response.set_content("Expected request with `Content-Type: application/json`", kPlainText);
    return;
  }
  auto record = read_puter_credentials(request.body, AfterValue::ignored);
  if (!record) {
    const bool syntax = record.error().kind == CredentialsJsonError::Kind::syntax;
    response.status = syntax ? 400 : 422;
    response.set_content((syntax ? "Failed to parse the request body as JSON: "
                                 : "Failed to deserialize the JSON body into the target type: ") +
                             record.error().with_field(),
                         kPlainText);
    return;
  }
  if (auto written = write_credentials_file(state.credentials_path, *record); !written) {
    answer_json(state, request, response, 500, error_body(written.error()));
    return;
  }
  answer_json(state, request, response, 200, R"({"success": true})");
}

void get_credentials_handler(const AiServerState& state, const Request& request, Response& response) {
  auto record = read_credentials_file(state.credentials_path);
  if (!record) {
    if (record.error().missing) {
      answer_json(state, request, response, 404, R"({"error": "No credentials found"})");
    } else {
      answer_json(state, request, response, 500, error_body(record.error().text));
    }
    return;
  }
  std::string body;
  json::Writer out(body);
  out.begin_object();
  out.key("app_id");
  out.text(record->app_id);
  out.key("auth_token");
  out.text(record->auth_token);
  out.end_object();
  answer_json(state, request, response, 200, std::move(body));
}

void install_routes(httplib::Server& http, const AiServerState& state) {
  http.set_pre_routing_handler(
      [&state](const Request& request, Response& response) { return guard(state, request, response); });
  const auto with_state = [&state](void (*handler)(const AiServerState&, const Request&, Response&)) {
    return [&state, handler](const Request& request, Response& response) { handler(state, request, response); };
  };
  http.Get("/", with_state(&ai_page_handler));
  http.Get("/ai\\.html", with_state(&ai_page_handler));
  http.Post("/api/store-credentials", with_state(&store_credentials_handler));
  http.Get("/api/get-credentials", with_state(&get_credentials_handler));
  // A handler never ends the server: whatever escapes one is a bare 500.
  http.set_exception_handler([](const Request&, Response& response, std::exception_ptr) {
    response.status = 500;
    response.body.clear();
  });
}

// cpp-httplib sets SO_REUSEPORT, which would let a second instance share the port.
void listener_options(int socket) {
  const int yes = 1;
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// Why binding the address failed, in the system's words: cpp-httplib keeps the reason to
// itself, so the bind is tried once more the same way.
std::string bind_failure(std::uint16_t port) {
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return std::strerror(errno);
  listener_options(probe);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  ::inet_pton(AF_INET, std::string(kListenAddress).c_str(), &address.sin_addr);
  const int bound = ::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int error = errno;
  ::close(probe);
  return bound != 0 ? std::strerror(error) : "the address could not be bound";
}

// The server task: runs on the calling thread until serving ends, which it does only with
// an error (logged here too). `runtime` becomes the server's when serving starts.
Result<void> serve_ai_server(const AiServerConfig& config, httplib::ThreadPool* runtime, bool& runtime_taken) {
  // The state and the server live as long as the process: serving threads may still
  // run while the program exits, so neither is ever destroyed.
  auto* state = new AiServerState{
      find_ai_page(ai_page_candidates(config.resource_dir), config.sdk_url, config.port),
      credentials_file_path(config.app_folder),
      config.interface_origin,
      config.port,
  };
  auto* http = new httplib::Server;
  http->new_task_queue = [runtime, &runtime_taken]() -> httplib::TaskQueue* {
    runtime_taken = true;
    return runtime;
  };
  http->set_socket_options(&listener_options);
  http->set_address_family(AF_INET);
  http->set_payload_max_length(kMaxBody);
  // One request per connection: a kept-alive connection holds a worker that polls it every
  // 10 ms until the keep-alive time-out, which the page's own 5-second poll never lets pass.
  http->set_keep_alive_max_count(1);
  install_routes(*http, *state);

  const std::string address = std::string(kListenAddress) + ":" + std::to_string(config.port);
  if (!http->bind_to_port(std::string(kListenAddress), config.port)) {
    const std::string reason = bind_failure(config.port);
    log_error("❌ Failed to bind to " + address + ": " + reason);
    log_error("   This might be because:");
    log_error("   - The port is already in use");
    log_error("   - You don't have permission to bind to this port");
    log_error("   - A firewall is blocking the connection");
    return fail(reason);
  }
  log_out("🚀 AI server started at " + page_address(config.port));
  std::string reason = "the server stopped";
  try {
    if (!http->listen_after_bind()) reason = std::strerror(errno);
  } catch (const std::exception& error) {
    reason = error.what();
  }
  log_error("❌ Server error: " + reason);
  return fail(reason);
}

}  // namespace

void run_ai_server_thread(const AiServerConfig& config) {
  httplib::ThreadPool* runtime = nullptr;
  try {
    runtime = new httplib::ThreadPool(std::max(1u, std::thread::hardware_concurrency()));
  } catch (const std::exception& error) {
    log_error(std::string("❌ Failed to create async runtime for AI server: ") + error.what());
    return;
  }
  bool runtime_taken = false;
  if (auto served = serve_ai_server(config, runtime, runtime_taken); !served) {
    log_error("❌ Failed to start AI server: " + served.error());
    log_error("   The server will not be available at " + page_address(config.port));
  }
  // Once serving started, the server shut its runtime down when it stopped.
  if (!runtime_taken) {
    runtime->shutdown();
    delete runtime;
  }
}

}  // namespace korvel::server
