/*
 * Sends page messages through the bridge and compares the JSON envelope that comes back, covering
 * parsing, permission by name and origin, plugins and the application's commands. The fixture
 * registers its plugins first and then builds the bridge over that registry, with a dispatcher for
 * other commands. Each call goes through one helper, which also checks that exactly one answer
 * arrives.
 */
#include <gtest/gtest.h>

#include <optional>

#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "shell/bridge.h"
#include "shell/plugins/plugin.h"
#include "shell/support/fixture.h"

namespace korvel::shell {
namespace {

// The bridge as the window runs it: the real command dispatcher behind it, the
// application plugin and one test plugin that answers twice.
class BridgeTest : public ::testing::Test {
 protected:
  BridgeTest() : context_(build_app_context(fixture_assets())) {
    host_.context = &context_;
    EXPECT_TRUE(app_plugin().install(registry_, host_));
    // Echoes its arguments, so the envelope shows what reached the plugin; the second reply must
    // not reach the caller.
    EXPECT_TRUE(registry_.add("plugin:dialog|open", [](const nlohmann::json& args, Reply reply) {
      reply(args.dump());
      reply(fail("a second answer"));
    }));
    // The dispatcher works on this fixture's state_, so every test starts with a fresh state in
    // which nobody is logged in.
    bridge_.emplace(context_.authority, registry_, [this](std::string_view name, const nlohmann::json& args) {
      return commands::dispatch_parsed(state_, name, args);
    });
  }

  // The page's view of one call: the envelope it receives.
  std::string call(std::string_view message, Origin origin = Origin::Local) {
    std::string envelope_text;
    int answers = 0;
    // The callback writes to locals by reference, so the answer has to arrive before handle
    // returns; the count below would be 0 otherwise.
    bridge_->handle(message, Caller{"main", origin}, [&](Result<std::string> answer) {
      envelope_text = envelope(answer);
      ++answers;
    });
    EXPECT_EQ(answers, 1) << message;
    return envelope_text;
  }

  AppContext context_;
  PluginHost host_;
  PluginRegistry registry_;
  commands::AppState state_;
  // Optional because it can only be built in the constructor's body, once the plugins are
  // registered. Being declared last, it is destroyed first, before the state its dispatcher uses.
  std::optional<Bridge> bridge_;
};

TEST_F(BridgeTest, CallsAnswerInTheEnvelope) {
  struct Case {
    const char* message;
    const char* envelope;
  };
  // Missing and null "args" are both accepted. The two refusals differ: "not allowed by ACL" means
  // the name is not granted, "not found" that nothing handles it. A message that is not JSON and
  // one without "cmd" get the same error text.
  const Case cases[] = {
      {R"({"cmd":"db_is_open","args":{}})", R"({"ok":false})"},
      {R"({"cmd":"db_is_open"})", R"({"ok":false})"},
      {R"({"cmd":"no_such_command","args":{}})", R"({"err":"Command no_such_command not found"})"},
      {R"({"cmd":"plugin:app|version"})", R"({"ok":"20.0.2"})"},
      {R"({"cmd":"plugin:app|name","args":null})", R"({"ok":"Korvel"})"},
      {R"({"cmd":"plugin:window|set_title","args":{"value":"x"}})",
       R"({"err":"Command plugin:window|set_title not allowed by ACL"})"},
      {R"({"cmd":"plugin:keychain|get_item","args":{}})",
       R"({"err":"Command plugin:keychain|get_item not allowed by ACL"})"},
      // Granted by the capability, but this shell has no menus.
      {R"({"cmd":"plugin:menu|new","args":{}})", R"({"err":"Command plugin:menu|new not found"})"},
      // A plugin answers once, however often it tries.
      {R"({"cmd":"plugin:dialog|open","args":{"options":{"directory":true}}})",
       R"({"ok":{"options":{"directory":true}}})"},
      {R"(not json)", R"({"err":"Invalid invoke message: expected {\"cmd\": name, \"args\": object}"})"},
      {R"({"args":{}})", R"({"err":"Invalid invoke message: expected {\"cmd\": name, \"args\": object}"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(call(c.message), c.envelope) << c.message;
}

TEST_F(BridgeTest, ErrorsOfTheAppsCommandsRejectWithTheBareText) {
  EXPECT_EQ(call(R"({"cmd":"db_query","args":{"sql":"SELECT 1"}})"),
            R"({"err":"Not logged in: log in before using db_query"})");
  // A number where a string belongs fails while the arguments are read, before any login is tried.
  std::string answer = call(R"({"cmd":"login_user","args":{"username":5,"password":"x"}})");
  auto parsed = nlohmann::json::parse(answer);
  ASSERT_TRUE(parsed.contains("err")) << answer;
  ASSERT_TRUE(parsed["err"].is_string());
  // Only the start of the text is fixed here, since the detail after the colon comes from the
  // conversion error.
  EXPECT_TRUE(parsed["err"].get<std::string>().starts_with("invalid args `username` for command `login_user`: "))
      << answer;
}

TEST_F(BridgeTest, CallsFromAnotherOriginAreRefused) {
  // The same message from the local origin answers with the version above, so the origin alone
  // causes this refusal.
  EXPECT_EQ(call(R"({"cmd":"plugin:app|version"})", Origin::Remote),
            R"({"err":"Command plugin:app|version not allowed by ACL"})");
  EXPECT_EQ(call(R"({"cmd":"db_is_open"})", Origin::Remote), R"({"err":"Command db_is_open not allowed by ACL"})");
}

TEST(Envelope, ErrorsAreEscapedTexts) {
  // A successful answer is already JSON and goes in as it is, so [1,2] stays an array; an error is
  // plain text and has to be quoted and escaped.
  EXPECT_EQ(envelope(std::string("[1,2]")), R"({"ok":[1,2]})");
  EXPECT_EQ(envelope(fail("a \"quoted\"\nline")), R"({"err":"a \"quoted\"\nline"})");
  EXPECT_EQ(origin_of("app://localhost/index.html"), Origin::Local);
  // The whole host has to match, as a mere prefix test would take this address for local. The next
  // line shows that the scheme counts as well.
  EXPECT_EQ(origin_of("app://localhost.evil/"), Origin::Remote);
  EXPECT_EQ(origin_of("https://localhost/"), Origin::Remote);
}

}  // namespace
}  // namespace korvel::shell
