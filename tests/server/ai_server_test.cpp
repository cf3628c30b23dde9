// The local AI server over real loopback connections: its routes, the Host and Origin
// rules, reading credentials from request bodies, the credentials file, and who may ask.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/ai_server.h"
#include "server/credentials_file.h"
#include "server/http_exchange.h"
#include "server/test_ports.h"
#include "support/file_checks.h"

namespace korvel::server {
namespace {

namespace fs = std::filesystem;
using test::HttpAnswer;
using test::request_text;
using test::request_with_host;
using test::send_request;

// Header texts end with their own line break, so the tests can append further headers directly.
constexpr std::string_view kJsonType = "Content-Type: application/json\r\n";
// The & is there to show that the address is escaped when it is written into the page.
constexpr std::string_view kSdkUrl = "https://sdk.example/v2/?a=1&b=2";

// One server for the whole suite (it is never stopped), with a user folder of its own.
struct AiServerTest : ::testing::Test {
  // Starts the server once, before the first test. The fixture's state is static because this
  // function runs without a fixture object.
  static void SetUpTestSuite() {
    root = fs::temp_directory_path() / ("korvel-ai-server-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // XDG_DATA_HOME is pointed at this folder before the server thread exists, because changing
    // the environment while another thread reads it is a data race.
    fs::create_directories(root / "data");
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    port = test::free_port();
    AiServerConfig config;
    config.port = port;
    // This folder is deliberately not created here, so storing credentials has to create it.
    config.app_folder = root / "app" / "com.example.korvel";
    config.sdk_url = kSdkUrl;
    // The lambda takes a copy of config, because the detached thread runs on after this function
    // and its locals are gone.
    std::thread([config] { run_ai_server_thread(config); }).detach();
    // Without this wait the first test could connect before the server listens.
    ASSERT_TRUE(test::wait_until_accepting(port)) << "the server did not start";
  }
  static void TearDownTestSuite() { fs::remove_all(root); }
  // Every test starts with no stored credentials, whatever ran before it. Removing a file that is
  // not there is no error.
  void SetUp() override { fs::remove(credentials()); }

  // Has to agree with config.app_folder above, or the tests would look at a different file from
  // the one the server writes.
  static fs::path credentials() { return root / "app" / "com.example.korvel" / "puter_credentials.json"; }

  // The headers argument is zero or more complete lines, each with its line break. A body of
  // nullopt is passed on as distinct from an empty one.
  static HttpAnswer call(std::string_view method, std::string_view path, std::string_view headers = "",
                         std::optional<std::string_view> body = std::nullopt) {
    return send_request(port, request_text(method, path, port, headers, body));
  }
  // Headers given here replace the JSON content type instead of adding to it, so a caller that
  // still wants it must include it.
  static HttpAnswer post(std::string_view body, std::string_view headers = kJsonType) {
    return call("POST", "/api/store-credentials", headers, body);
  }

  static inline fs::path root;
  static inline std::uint16_t port = 0;
};

TEST_F(AiServerTest, AnswersItsFourRoutesAndNothingElse) {
  const HttpAnswer page = call("GET", "/");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page.body.find("<title>AI Chat</title>"), std::string::npos);
  // The & of kSdkUrl must appear as &amp; inside the attribute.
  EXPECT_NE(page.body.find(R"(<script src="https://sdk.example/v2/?a=1&amp;b=2"></script>)"), std::string::npos);
  // The page calls back to the port the server really runs on, which differs from run to run.
  EXPECT_NE(page.body.find("'http://127.0.0.1:" + std::to_string(port) + "/api/store-credentials'"), std::string::npos);
  EXPECT_EQ(call("GET", "/ai.html").body, page.body);
  // The query is not part of the route.
  EXPECT_EQ(call("GET", "/ai.html?from=browser").body, page.body);

  struct Case {
    std::string_view method;
    std::string_view path;
    int status;
  };
  // An unknown path gives 404 and a known path with another method gives 405. HEAD is not answered
  // as GET, a trailing slash makes a different path, and the dot in ai.html matches only a dot.
  // The last row is a route that exists: its 404 means that nothing is stored.
  const Case cases[] = {
      {"GET", "/favicon.ico", 404},
      {"GET", "/aiXhtml", 404},
      {"GET", "/api/get-credentials/", 404},
      {"POST", "/api/get-credentials", 405},
      {"OPTIONS", "/api/store-credentials", 405},
      {"GET", "/api/store-credentials", 405},
      {"PUT", "/", 405},
      {"DELETE", "/ai.html", 405},
      {"HEAD", "/", 405},
      {"HEAD", "/api/get-credentials", 405},
      {"GET", "/api/get-credentials", 404},
  };
  for (const Case& c : cases) {
    // The origin is one the server allows, so a missing Access-Control-Allow-Origin below is due
    // to the 405 and not to the origin.
    const HttpAnswer answer = call(c.method, c.path, "Origin: app://localhost\r\n");
    EXPECT_EQ(answer.status, c.status) << c.method << " " << c.path;
    if (c.status == 405) {
      EXPECT_EQ(answer.body, "") << c.method << " " << c.path;
      EXPECT_FALSE(answer.header("Access-Control-Allow-Origin")) << c.method << " " << c.path;
    }
  }
  // The bodies tell the two kinds of 404 apart: empty for an unknown path, JSON for missing
  // credentials.
  EXPECT_EQ(call("GET", "/favicon.ico").body, "");
  EXPECT_EQ(call("GET", "/api/get-credentials").body, R"({"error": "No credentials found"})");
}

// A kept-alive connection would hold a worker awake polling it between the page's calls.
TEST_F(AiServerTest, ClosesEachConnectionAfterItsAnswer) {
  // HTTP/1.1 keeps connections open unless told otherwise, and this request does not ask to close.
  // The "close" in the answer is therefore the server's own choice.
  const std::string keep_alive =
      "GET /api/get-credentials HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
  const HttpAnswer answer = send_request(port, keep_alive);
  EXPECT_EQ(answer.status, 404);
  EXPECT_EQ(answer.header("Connection"), "close");
}

TEST_F(AiServerTest, AllowsOnlyTheInterfaceAndItsOwnOrigin) {
  const std::string own = "http://127.0.0.1:" + std::to_string(port);
  struct Case {
    std::optional<std::string> origin;
    bool allowed;
  };
  // localhost with the right port is still refused: the origin must match the numeric address.
  // "null" is the text browsers send for an origin they do not disclose, while nullopt sends no
  // header at all.
  const Case cases[] = {
      {"app://localhost", true},       {own, true},     {"http://localhost:" + std::to_string(port), false},
      {"https://evil.example", false}, {"null", false}, {std::nullopt, false},
  };
  // One path answers 404 here and the other 200, so the rule is seen to hold for both kinds of
  // answer.
  for (const std::string_view path : {"/api/get-credentials", "/ai.html"}) {
    for (const Case& c : cases) {
      const HttpAnswer answer = call("GET", path, c.origin ? "Origin: " + *c.origin + "\r\n" : "");
      const std::string what = std::string(path) + " from " + c.origin.value_or("nowhere");
      // An allowed origin is repeated back exactly, never as a wildcard. For the others the header
      // is absent.
      EXPECT_EQ(answer.header("Access-Control-Allow-Origin"), c.allowed ? c.origin : std::nullopt) << what;
      // The answer depends on Origin when it is allowed, and Vary tells caches so.
      EXPECT_EQ(answer.header("Vary"), c.allowed ? std::optional<std::string>("Origin") : std::nullopt) << what;
    }
  }
}

TEST_F(AiServerTest, RefusesRequestsNamingAnotherHost) {
  const std::string p = std::to_string(port);
  struct Case {
    std::optional<std::string> host;
    int status;
  };
  // A 404 is the sign of success here: the host was accepted and the route found no credentials.
  // The name may be in any case, but the port is required and must match in full. For port 40000,
  // the row with the extra 1 asks for 140000.
  const Case cases[] = {
      {"127.0.0.1:" + p, 404}, {"localhost:" + p, 404},    {"LOCALHOST:" + p, 404},
      {"127.0.0.1", 403},      {"localhost", 403},         {"127.0.0.1:1" + p, 403},
      {"evil.example", 403},   {"evil.example:" + p, 403}, {std::nullopt, 403},
  };
  for (const Case& c : cases) {
    const HttpAnswer answer = send_request(port, request_with_host("GET", "/api/get-credentials", c.host));
    EXPECT_EQ(answer.status, c.status) << c.host.value_or("no Host");
    if (c.status == 403) {
      EXPECT_EQ(answer.body, "") << c.host.value_or("no Host");
    }
  }
  // An unknown path with a wrong host gives 403 and not 404, so the host is checked before the
  // route.
  EXPECT_EQ(send_request(port, request_with_host("GET", "/nowhere", "evil.example")).status, 403);
}

TEST_F(AiServerTest, ReadsCredentialsFromTheBodyOrSaysWhyNot) {
  // The three prefixes go with the statuses 400, 422 and 415: not readable as JSON, JSON of the
  // wrong shape, and not declared as JSON.
  constexpr std::string_view kUnreadable = "Failed to parse the request body as JSON: ";
  constexpr std::string_view kWrongShape = "Failed to deserialize the JSON body into the target type: ";
  constexpr std::string_view kNoJson = "Expected request with `Content-Type: application/json`";
  struct Case {
    std::string body;
    std::string headers;
    int status;
    std::string answer;
  };
  const std::string json(kJsonType);
  // Columns count from 1 and point at where reading stopped: ["a"] ends at column 5, and the
  // repeated app_id key ends at column 22. A third array element is refused where it begins, at
  // column 10, yet text after a complete object is accepted. The content type may be
  // application/json or end in +json; application/jsonx and a mention inside a parameter do not
  // count.
  const Case cases[] = {
      {R"({"auth_token":"t1","extra":[1,{"x":null}],"app_id":"a1"})", json, 200, R"({"success": true})"},
      {R"(["a2","t2"])", "Content-Type: application/vnd.korvel+json; charset=utf-8\r\n", 200, R"({"success": true})"},
      {R"({"app_id":"a3","auth_token":"t3"} and then some)", json, 200, R"({"success": true})"},
      {R"(["a"])", json, 422,
       std::string(kWrongShape) +
           "invalid length 1, expected struct PuterCredentials with 2 elements at line 1 column 5"},
      {R"({"app_id":"a"})", json, 422, std::string(kWrongShape) + "missing field `auth_token` at line 1 column 14"},
      {R"({"app_id":"a","app_id":"b","auth_token":"c"})", json, 422,
       std::string(kWrongShape) + "duplicate field `app_id` at line 1 column 22"},
      {R"({"app_id":5,"auth_token":"c"})", json, 422,
       std::string(kWrongShape) + "app_id: invalid type: integer `5`, expected a string at line 1 column 11"},
      {R"("just text")", json, 422,
       std::string(kWrongShape) +
           R"(invalid type: string "just text", expected struct PuterCredentials at line 1 column 11)"},
      {"<xml/>", json, 400, std::string(kUnreadable) + "expected value at line 1 column 1"},
      {"not json", json, 400, std::string(kUnreadable) + "expected ident at line 1 column 2"},
      {R"(["a","b","c"])", json, 400, std::string(kUnreadable) + "trailing characters at line 1 column 10"},
      {"", json, 400, std::string(kUnreadable) + "EOF while parsing a value at line 1 column 0"},
      {R"({"app_id":"a","auth_token":"b"})", "", 415, std::string(kNoJson)},
      {R"({"app_id":"a","auth_token":"b"})", "Content-Type: text/plain; a=application/json\r\n", 415,
       std::string(kNoJson)},
      {R"({"app_id":"a","auth_token":"b"})", "Content-Type: application/jsonx\r\n", 415, std::string(kNoJson)},
  };
  for (const Case& c : cases) {
    // Removed before every row, so a file found after a refusal can only have been written by that
    // row.
    fs::remove(credentials());
    // The origin is allowed in all rows, which makes the header checks below depend on the outcome
    // alone.
    const HttpAnswer answer = post(c.body, c.headers + "Origin: app://localhost\r\n");
    EXPECT_EQ(answer.status, c.status) << c.body;
    EXPECT_EQ(answer.body, c.answer) << c.body;
    if (c.status == 200) {
      EXPECT_EQ(answer.header("Content-Type"), "application/json") << c.body;
      EXPECT_EQ(answer.header("Access-Control-Allow-Origin"), "app://localhost") << c.body;
    } else {
      EXPECT_EQ(answer.header("Content-Type"), "text/plain; charset=utf-8") << c.body;
      EXPECT_FALSE(answer.header("Access-Control-Allow-Origin")) << c.body;
      EXPECT_FALSE(fs::exists(credentials())) << c.body;
    }
  }
  // 66560 spaces. The 413 shows that the size is judged first; parsed as JSON, the body would give
  // a 400.
  EXPECT_EQ(post(std::string(65 * 1024, ' ')).status, 413);
  EXPECT_FALSE(fs::exists(credentials()));
}

TEST_F(AiServerTest, KeepsTheLastRecordWithItsTokenSealed) {
  // This record must be gone after the second store, which replaces it as a whole.
  ASSERT_EQ(post(R"({"app_id":"first","auth_token":"old"})").status, 200);
  // The id mixes non-ASCII letters with escaped quotes to check that both survive being stored and
  // read back. The extra key must not be kept.
  ASSERT_EQ(post(R"({"app_id":"شناسه \"quoted\"","auth_token":"secret-token-789","note":"dropped"})").status, 200);
  const HttpAnswer answer = call("GET", "/api/get-credentials");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.header("Content-Type"), "application/json");
  // The answer is compact with app_id first, and it holds the token in its readable form although
  // the file does not.
  EXPECT_EQ(answer.body, R"({"app_id":"شناسه \"quoted\"","auth_token":"secret-token-789"})");

  // The file is indented by two spaces and keeps app_id readable. The start and the end are
  // checked separately because the sealed token lies between them.
  const std::string stored = test::file_text(credentials());
  EXPECT_TRUE(stored.starts_with("{\n  \"app_id\": \"شناسه \\\"quoted\\\"\",\n  \"auth_token\": \"")) << stored;
  EXPECT_TRUE(stored.ends_with("\"\n}")) << stored;
  EXPECT_EQ(stored.find("secret-token-789"), std::string::npos) << stored;
  EXPECT_EQ(stored.find("note"), std::string::npos) << stored;
  // Read and write for the owner alone; the folder also needs the execute bit so that its owner
  // can enter it.
  EXPECT_EQ(test::file_mode(credentials()), 0600u);
  EXPECT_EQ(test::file_mode(credentials().parent_path()), 0700u);

  // A file that existed with looser rights is replaced by one for its owner only.
  ::chmod(credentials().c_str(), 0644);
  ASSERT_EQ(post(R"(["a","b"])").status, 200);
  EXPECT_EQ(test::file_mode(credentials()), 0600u);
}

TEST_F(AiServerTest, AnswersWhatAFileEditedByHandHolds) {
  struct Case {
    std::string file;
    int status;
    std::string error_start;  // the 500 answers' text
  };
  // A token typed in as plain text is answered as it stands. JSON that is damaged or has the wrong
  // shape gives 500 with a reason, while a file that is not UTF-8 counts as no credentials and
  // gives 404. Unlike a request body, the file may not have text after the object.
  const Case cases[] = {
      {R"({"app_id": "a", "auth_token": "plain-token", "other": {"k": [1]}})", 200, ""},
      {R"(["a", "plain-token"])", 200, ""},
      {"[]", 500, "Failed to parse credentials: invalid length 0, expected struct PuterCredentials with 2 elements"},
      {R"("quoted")", 500, R"(Failed to parse credentials: invalid type: string "quoted", expected struct)"},
      {R"({"app_id": "a", "auth_token": "t"} extra)", 500, "Failed to parse credentials: trailing characters"},
      {"{\"app_id\": \"\xFF\", \"auth_token\": \"t\"}", 404, ""},
  };
  for (const Case& c : cases) {
    // The folder is missing if no earlier test has stored anything, for instance when this test
    // runs alone.
    fs::create_directories(credentials().parent_path());
    std::ofstream(credentials(), std::ios::binary) << c.file;
    const HttpAnswer answer = call("GET", "/api/get-credentials");
    EXPECT_EQ(answer.status, c.status) << c.file;
    EXPECT_EQ(answer.header("Content-Type"), "application/json") << c.file;
    // The last argument turns exceptions off: text that is not JSON gives a discarded value, which
    // then fails the is_object check.
    const auto body = nlohmann::json::parse(answer.body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << answer.body;
    if (c.status == 200) {
      EXPECT_EQ(answer.body, R"({"app_id":"a","auth_token":"plain-token"})");
    }
    if (c.status == 500) {
      // Only the beginning is compared; whatever follows it in the message is left open.
      EXPECT_TRUE(body["error"].get<std::string>().starts_with(c.error_start)) << answer.body;
    }
  }
  fs::remove(credentials());
  // A folder in the file's place cannot be read or replaced. Reading reports it as no credentials,
  // while storing has to admit the failure with 500.
  fs::create_directories(credentials());
  EXPECT_EQ(call("GET", "/api/get-credentials").status, 404);
  EXPECT_EQ(post(R"(["a","b"])").status, 500);
  fs::remove(credentials());
}

// Another local account must neither read nor replace this user's token.
TEST_F(AiServerTest, ServesCredentialsOnlyToItsOwnUser) {
  // Only the superuser may switch to another account, which the child process below has to do.
  ASSERT_EQ(::geteuid(), 0u) << "run the suite as the superuser: this test acts as another local account";
  ASSERT_EQ(post(R"(["mine","my-token"])").status, 200);
  // Sends the request from a child process under another account and returns the HTTP status, or
  // -1 if no answer was obtained. The switch happens in a child because the test process could not
  // get its own rights back afterwards.
  const auto status_as_nobody = [](const std::string& request) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return -1;
    // Only the calling thread continues in the child, so the server keeps running in the parent
    // and answers from there.
    const pid_t child = ::fork();
    // The child reports through the pipe and leaves with _exit, which skips the exit handlers and
    // the rest of the test run.
    if (child == 0) {
      ::close(pipe_fds[0]);
      int status = -1;
      // The group is changed first: once the user is no longer the superuser, setgid would be
      // refused. If either call fails the status stays -1, so no request goes out under the wrong
      // account.
      if (::setgid(65534) == 0 && ::setuid(65534) == 0) status = send_request(port, request).status;
      (void)::write(pipe_fds[1], &status, sizeof status);
      ::_exit(0);
    }
    ::close(pipe_fds[1]);
    // Stays -1 if the child ends without writing. The parent has closed its write end by now, so
    // the read then sees the end of the pipe instead of waiting forever.
    int status = -1;
    (void)::read(pipe_fds[0], &status, sizeof status);
    ::close(pipe_fds[0]);
    ::waitpid(child, nullptr, 0);
    return status;
  };
  // Both credential routes refuse the other account, while the page itself is open to it.
  EXPECT_EQ(status_as_nobody(request_text("GET", "/api/get-credentials", port)), 403);
  EXPECT_EQ(status_as_nobody(request_text("POST", "/api/store-credentials", port, kJsonType, R"(["x","y"])")), 403);
  EXPECT_EQ(status_as_nobody(request_text("GET", "/ai.html", port)), 200);
  // The refused store has left the first record in place.
  EXPECT_EQ(call("GET", "/api/get-credentials").body, R"({"app_id":"mine","auth_token":"my-token"})");
}

}  // namespace
}  // namespace korvel::server
