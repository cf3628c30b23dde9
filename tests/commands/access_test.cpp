// Who may call what: before anyone logged in during this run only the connection and
// login screens' commands answer; a refused login opens nothing; a successful login
// or registration opens the rest.
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "commands/app_state.h"
#include "commands/command_table.h"
#include "commands/dispatch.h"
#include "support/test_db.h"

namespace korvel::commands {
namespace {

const std::set<std::string_view> kBeforeLogin = {
    "db_create",        "db_is_open", "db_open",       "get_env_config",
    "init_users_table", "login_user", "register_user", "save_env_config",
};

// Points the settings at a fresh database and opens it through the command, as the
// interface's start-up check does (db_open is answered before login).
void open_database(AppState& app) {
  const auto opened = dispatch_command(app, "db_open", R"({"dbName":""})");
  ASSERT_TRUE(opened.has_value()) << opened.error();
  EXPECT_TRUE(opened->starts_with(R"("Database opened: )")) << *opened;
  EXPECT_EQ(dispatch_command(app, "db_is_open", "{}").value(), "true");
}

bool succeeded(const Result<std::string>& answer) {
  return answer.has_value() && answer->starts_with(R"({"success":true,)");
}

TEST(Access, BeforeLoginOnlyTheLoginScreensCommandsAnswer) {
  const auto& table = command_table();
  ASSERT_TRUE(table.has_value());
  AppState app;
  std::set<std::string_view> open;
  for (std::string_view name : table->names()) {
    SCOPED_TRACE(std::string(name));
    const auto answer = dispatch_command(app, name, "{}");
    if (!answer.has_value() && answer.error() == login_required(name)) continue;
    open.insert(name);
  }
  EXPECT_EQ(open, kBeforeLogin);
  EXPECT_EQ(dispatch_command(app, "get_users", R"({"page":1,"perPage":10})").error(),
            "Not logged in: log in before using get_users");
  // A name that is not a command is still just not found.
  EXPECT_EQ(dispatch_command(app, "no_such_command", "{}").error(), "Command no_such_command not found");
  EXPECT_FALSE(app.session.signed_in());
}

TEST(Access, RefusedLoginOpensNothingSuccessfulLoginOpensAll) {
  test::use_fresh_database_env();
  const std::string page = R"({"page":1,"perPage":10})";

  AppState first;
  open_database(first);
  const auto registered = dispatch_command(first, "register_user",
                                           R"({"username":"amir","email":"amir@example.com","password":"s3cret!"})");
  ASSERT_TRUE(succeeded(registered)) << (registered ? *registered : registered.error());
  EXPECT_TRUE(first.session.signed_in());
  EXPECT_TRUE(dispatch_command(first, "get_users", page).has_value());

  AppState second;
  open_database(second);
  // A taken name is refused as an answer, and opens nothing.
  const auto taken =
      dispatch_command(second, "register_user", R"({"username":"amir","email":"other@example.com","password":"x"})");
  ASSERT_TRUE(taken.has_value()) << taken.error();
  EXPECT_TRUE(taken->starts_with(R"({"success":false,)")) << *taken;
  const auto wrong = dispatch_command(second, "login_user", R"({"username":"amir","password":"wrong"})");
  ASSERT_TRUE(wrong.has_value()) << wrong.error();
  EXPECT_TRUE(wrong->starts_with(R"({"success":false,)")) << *wrong;
  EXPECT_FALSE(dispatch_command(second, "login_user", R"({"username":"amir"})").has_value());
  EXPECT_FALSE(second.session.signed_in());
  EXPECT_EQ(dispatch_command(second, "get_users", page).error(), login_required("get_users"));

  const auto right = dispatch_command(second, "login_user", R"({"username":"amir","password":"s3cret!"})");
  ASSERT_TRUE(succeeded(right)) << (right ? *right : right.error());
  ASSERT_TRUE(second.session.signed_in());
  EXPECT_EQ(second.session.user()->username, "amir");
  const auto users = dispatch_command(second, "get_users", page);
  ASSERT_TRUE(users.has_value()) << users.error();
  EXPECT_NE(users->find(R"("username":"amir")"), std::string::npos) << *users;
}

}  // namespace
}  // namespace korvel::commands
