// Argument errors of the money commands come from the table, before any database work.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "commands/app_state.h"
#include "commands/dispatch.h"

namespace korvel::commands {
namespace {

// Checks that money commands called with malformed arguments are refused with an exact text before
// the database is touched. bad() assembles that text from the key, the command and the reason, and
// a table pairs it with each call. The app state has a signed-in user but no open database, so a
// call that gets past the argument check is recognised by its complaint about the database.
std::string bad(std::string_view key, std::string_view command, std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(reason);
}

TEST(MoneyArguments, RefusedBeforeTheDatabase) {
  AppState app;
  // Signed in, so that a missing session cannot be the cause of a refusal.
  app.session.sign_in({1, "tester"});
  // No value is converted to the expected type: 0 is not a boolean, and neither 2.0 nor "2" is an
  // integer. A journal line is a tuple of six, and five elements get a different message from
  // seven.
  struct Case {
    const char* command;
    const char* args;
    std::string error;
  } cases[] = {
      {"withdraw_account", R"({"accountId":1,"amount":1,"currency":"x","rate":1,"transactionDate":"d","isFull":0})",
       bad("isFull", "withdraw_account", "invalid type: integer `0`, expected a boolean")},
      {"deposit_account", R"({"accountId":1,"amount":1,"currency":"x","rate":1,"transactionDate":"d"})",
       bad("isFull", "deposit_account", "command deposit_account missing required key isFull")},
      {"create_account", R"({"name":"a","currencyId":2.0,"initialBalance":0})",
       bad("currencyId", "create_account", "invalid type: floating point `2.0`, expected i64")},
      {"create_account", R"({"name":"a","currencyId":"2","initialBalance":0})",
       bad("currencyId", "create_account", R"(invalid type: string "2", expected i64)")},
      {"create_account", R"({"name":"a","initialBalance":null})",
       bad("initialBalance", "create_account", "invalid type: null, expected f64")},
      {"update_journal_entry", R"({"entryId":1,"newLines":[[1,1,5,0,1]]})",
       bad("newLines", "update_journal_entry", "invalid length 5, expected a tuple of size 6")},
      {"create_journal_entry", R"({"entryDate":"d","lines":[[1,1,5,0,1,null,7]]})",
       bad("lines", "create_journal_entry", "invalid length 7, expected fewer elements in array")},
      {"reconcile_account_balance", R"({"accountId":1,"currencyId":null})",
       bad("currencyId", "reconcile_account_balance", "invalid type: null, expected i64")},
      {"create_currency", R"({"name":"x","base":false})",
       bad("rate", "create_currency", "command create_currency missing required key rate")},
  };
  // The arguments are printed on failure because several rows share a command.
  for (const Case& c : cases) EXPECT_EQ(dispatch_command(app, c.command, c.args).error(), c.error) << c.args;

  // Well-formed calls reach the body, which finds no database.
  for (const char* args :
       {R"({"name":"a","currencyId":null,"initialBalance":1})", R"({"name":"a","initialBalance":1})"})
    EXPECT_EQ(dispatch_command(app, "create_account", args).error(), "No database is currently open");
  // An empty list of lines is well formed as an argument, so here too only the missing database
  // stops the call.
  EXPECT_EQ(dispatch_command(app, "create_journal_entry", R"({"entryDate":"d","lines":[]})").error(),
            "No database is currently open");
}

}  // namespace
}  // namespace korvel::commands
