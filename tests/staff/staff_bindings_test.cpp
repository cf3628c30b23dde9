// The staff commands' argument reading: the first unreadable argument is answered before
// anything is written, and the interface's number forms are accepted.
#include <string>

#include "staff/staff_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

using StaffBindings = StaffTest;

// `args` is taken by value, so each case gets its own copy and the shared base object stays as it
// was. An existing key is replaced, an absent one added.
json with(json args, const char* key, json value) {
  args[key] = std::move(value);
  return args;
}

// Puts together the full refusal text. The key appears once here, and for a missing key a second
// time inside the reason that the caller passes.
std::string bad(std::string_view key, std::string_view command, std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(reason);
}

TEST_F(StaffBindings, ArgumentErrorsNameTheFirstUnreadableKey) {
  const std::int64_t ali = employee("Ali");
  // The base object has no "year", so each update_salary case has to add one, and that added value
  // is its single fault. Id 1 names no salary, which does not matter because the arguments are
  // refused first.
  const json salary = {{"id", 1}, {"employeeId", ali}, {"month", "حمل"}, {"amount", 1}, {"deductions", 0}};
  // The cases cover three kinds of fault. A value of the wrong type, such as 1403.5 or "1403" for
  // a whole number, gives "invalid type". 2147483648 is an integer but one above the largest i32,
  // 2147483647, so it gives "invalid value". An absent key gives "missing required key".
  struct Case {
    const char* command;
    json args;
    std::string error;
  } cases[] = {
      {"update_salary", with(salary, "year", 1403.5),
       bad("year", "update_salary", "invalid type: floating point `1403.5`, expected i32")},
      {"update_salary", with(salary, "year", "1403"),
       bad("year", "update_salary", R"(invalid type: string "1403", expected i32)")},
      {"update_salary", with(salary, "year", 2147483648),
       bad("year", "update_salary", "invalid value: integer `2147483648`, expected i32")},
      {"create_salary",
       {{"employeeId", ali}, {"year", 1403}, {"amount", 1}, {"deductions", 0}},
       bad("month", "create_salary", "command create_salary missing required key month")},
      {"create_employee",
       {{"fullName", "x"}, {"phone", "1"}},
       bad("address", "create_employee", "command create_employee missing required key address")},
      {"update_employee",
       {{"id", 1}, {"fullName", "x"}, {"phone", "1"}, {"address", "a"}, {"baseSalary", "9000"}},
       bad("baseSalary", "update_employee", R"(invalid type: string "9000", expected f64)")},
      {"update_deduction",
       {{"id", 1}, {"employeeId", ali}, {"year", 1403}, {"currency", "AFN"}, {"rate", 1}, {"amount", 1}},
       bad("month", "update_deduction", "command update_deduction missing required key month")},
      {"get_deductions_by_employee_year_month",
       {{"employeeId", ali}, {"year", "1403"}, {"month", "حمل"}},
       bad("year", "get_deductions_by_employee_year_month", R"(invalid type: string "1403", expected i32)")},
  };
  for (const Case& c : cases) {
    // Prints the arguments with a failure, as several cases share one command name.
    SCOPED_TRACE(c.args.dump());
    EXPECT_EQ(refused(c.command, c.args), c.error);
  }
  EXPECT_EQ(count("salaries"), 0);
  // Ali is the one employee, so the refused create_employee case added no row.
  EXPECT_EQ(count("employees"), 1);
}

// JSON integers are sent where the commands read f64 values: amounts, deductions and the rate. The
// JSON library compares numbers by value, so these checks hold for 5000 as well as for 5000.0.
TEST_F(StaffBindings, WholeNumbersAreReadAsAmounts) {
  const std::int64_t ali = employee("Ali");
  const std::int64_t id = salary(ali, 1403, "حمل");
  const json updated =
      ok("update_salary",
         {{"id", id}, {"employeeId", ali}, {"year", 1403}, {"month", "حمل"}, {"amount", 5000}, {"deductions", 800}});
  EXPECT_EQ(updated["amount"], 5000.0);
  EXPECT_EQ(ok("create_deduction", {{"employeeId", ali},
                                    {"year", 1403},
                                    {"month", "حمل"},
                                    {"currency", "AFN"},
                                    {"rate", 70},
                                    {"amount", 10}})["amount"],
            10.0);
}

// This uses plain TEST because the fixture would open a database. The session is signed in and the
// arguments are well formed, which leaves the absent database as the reason for the refusal.
TEST(StaffCommands, NeedAnOpenDatabase) {
  commands::AppState app;
  app.session.sign_in({1, "tester"});
  // The arguments are JSON text already, the form dispatch_command takes, so there is no dump()
  // step as in the fixture's call().
  for (auto [name, args] : {std::pair{"get_employee", R"({"id":1})"},
                            {"get_employees", R"({"page":1,"perPage":10})"},
                            {"delete_salary", R"({"id":1})"},
                            {"get_deductions_by_employee", R"({"employeeId":1})"}}) {
    EXPECT_EQ(commands::dispatch_command(app, name, args).error(), "No database is currently open") << name;
  }
}

}  // namespace
}  // namespace korvel::test
