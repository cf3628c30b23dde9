// The catalogue commands' argument reading: a refused argument is answered before the
// database is looked at, an accepted call reaches the body (here: no database open).
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "commands/app_state.h"
#include "commands/dispatch.h"

namespace korvel::commands {
namespace {

// Sends catalogue commands with JSON argument text through dispatch_command and compares the exact
// error that comes back. The rows share one signed-in AppState with no database open, so each is
// expected to fail, and the text tells how far the call got. A refusal built by bad or missing
// means argument reading stopped it; the no-database text means the arguments were accepted and
// the body ran.
std::string bad(std::string_view key, std::string_view command, std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(reason);
}

std::string missing(std::string_view key, std::string_view command) {
  // The key and command appear twice in the result: missing("id", "delete_product") gives "invalid
  // args `id` for command `delete_product`: command delete_product missing required key id".
  return bad(key, command, "command " + std::string(command) + " missing required key " + std::string(key));
}

TEST(CatalogueBindings, ArgumentsAreReadInOrderBeforeTheBodyRuns) {
  AppState app;
  app.session.sign_in({1, "tester"});
  // Rows expecting this text prove acceptance: an unknown key such as "any" is ignored, and a null
  // currencyId passes where 2.0 or "2" is refused.
  const std::string reached = "No database is currently open";
  struct Case {
    const char* command;
    const char* args;
    // Owns its text because bad and missing return temporaries; the two pointers above can stay
    // plain since they refer to string literals.
    std::string answer;
  } cases[] = {
      {"create_unit", R"({"name":"u","ratio":1})", missing("isBase", "create_unit")},
      {"create_unit", R"({"name":"u","ratio":1,"isBase":1})",
       bad("isBase", "create_unit", "invalid type: integer `1`, expected a boolean")},
      {"create_unit", R"({"name":"u","ratio":1,"isBase":false})", reached},
      {"update_unit", R"({"id":1,"name":"u","isBase":false})", missing("ratio", "update_unit")},
      {"get_units", R"({"any":1})", reached},
      {"get_unit_groups", R"({"any":1})", reached},
      {"create_unit_group", "{}", missing("name", "create_unit_group")},
      {"get_products", R"({"page":"1","perPage":10})",
       bad("page", "get_products", R"(invalid type: string "1", expected i64)")},
      {"get_products", R"({"page":1,"perPage":10})", reached},
      {"create_product", R"({"name":"p","currencyId":2.0})",
       bad("currencyId", "create_product", "invalid type: floating point `2.0`, expected i64")},
      {"create_product", R"({"name":"p","currencyId":"2"})",
       bad("currencyId", "create_product", R"(invalid type: string "2", expected i64)")},
      {"create_product", R"({"name":"p","currencyId":null})", reached},
      {"update_product", R"({"name":"p"})", missing("id", "update_product")},
      {"delete_product", "{}", missing("id", "delete_product")},
      {"create_service", R"({"name":"s"})", missing("price", "create_service")},
      {"create_service", R"({"name":"s","price":0})", reached},
      {"update_service", R"({"id":1,"price":1})", missing("name", "update_service")},
      {"get_service", R"({"id":1.5})", bad("id", "get_service", "invalid type: floating point `1.5`, expected i64")},
      {"create_supplier", R"({"fullName":"a","phone":"b"})", missing("address", "create_supplier")},
      {"create_supplier", R"({"fullName":"a","phone":"b","address":"c"})", reached},
      {"update_customer", R"({"id":1,"fullName":"a"})", missing("phone", "update_customer")},
      {"create_customer", R"({"fullName":"a","phone":"b","address":"c","email":5})",
       bad("email", "create_customer", "invalid type: integer `5`, expected a string")},
      {"get_customers", R"({"page":2.5,"perPage":10})",
       bad("page", "get_customers", "invalid type: floating point `2.5`, expected i64")},
      {"get_suppliers", R"({"page":1,"perPage":10,"search":"  "})", reached},
      {"delete_customer", R"({"id":1})", reached},
      {"delete_supplier", R"({"id":null})", bad("id", "delete_supplier", "invalid type: null, expected i64")},
      {"delete_unit", R"({"id":1})", reached},
      {"delete_service", R"({"id":1})", reached},
  };
  for (const Case& c : cases) {
    // Adds the row's command and arguments to a failure message, since the assertions below are
    // the same lines for each row.
    SCOPED_TRACE(std::string(c.command) + " " + c.args);
    auto answer = dispatch_command(app, c.command, c.args);
    // Stops the test if a call succeeds, because error() may be read only when there is no value.
    ASSERT_FALSE(answer.has_value()) << *answer;
    EXPECT_EQ(answer.error(), c.answer);
  }
}

}  // namespace
}  // namespace korvel::commands
