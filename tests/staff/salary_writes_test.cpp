// Storing, changing and deleting salaries: one per employee and month, stored as sent.
#include <string>

#include <gmock/gmock.h>

#include "staff/staff_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

using SalaryWrites = StaffTest;

// Builds the argument object in the interface's camelCase keys, with the year fixed at 1403 and
// deductions at 800. There is no "id" and no "notes": update tests add the id themselves, and a
// test that wants notes sets them.
json salary_args(std::int64_t employee_id, const std::string& month, double amount = 5000) {
  return {{"employeeId", employee_id}, {"year", 1403}, {"month", month}, {"amount", amount}, {"deductions", 800}};
}

TEST_F(SalaryWrites, StoresTheValuesAsSentAndMovesNoMoney) {
  const std::int64_t ali = employee("Ali");
  const json created = ok("create_salary", salary_args(ali, "حمل"));
  EXPECT_EQ(created["employee_id"], ali);
  EXPECT_EQ(created["year"], 1403);
  EXPECT_EQ(created["month"], "حمل");
  EXPECT_EQ(created["amount"], 5000.0);
  EXPECT_EQ(created["deductions"], 800.0);
  // "notes" was not sent, so it must come back as null and not as an empty string.
  EXPECT_TRUE(created["notes"].is_null());
  // The whole object is compared, so create and get must answer the same keys and values for one
  // row.
  EXPECT_EQ(ok("get_salary", {{"id", created["id"]}}), created);
  EXPECT_EQ(count("account_transactions"), 0);
  EXPECT_EQ(count("journal_entries"), 0);
}

TEST_F(SalaryWrites, ASecondSalaryForTheMonthIsRefusedAndNothingMoreIsStored) {
  const std::int64_t ali = employee("Ali");
  ok("create_salary", salary_args(ali, "حمل"));
  // The amount differs (7000 against 5000), so the refusal rests on employee, year and month
  // alone. HasSubstr("Duplicate") ties it to the database's own duplicate-key message behind the
  // command's prefix.
  EXPECT_THAT(refused("create_salary", salary_args(ali, "حمل", 7000)),
              AllOf(StartsWith("Failed to insert salary: "), HasSubstr("Duplicate")));
  EXPECT_EQ(count("salaries"), 1);
  // Another month, or another employee in that month, is a salary of its own.
  ok("create_salary", salary_args(ali, "ثور"));
  // Sara takes the same year and month as Ali's first salary. Together with Ali's second month
  // that makes three rows.
  ok("create_salary", salary_args(employee("Sara"), "حمل"));
  EXPECT_EQ(count("salaries"), 3);
}

TEST_F(SalaryWrites, AnEmployeeIdThatNamesNoEmployeeIsRefused) {
  EXPECT_THAT(refused("create_salary", salary_args(404, "حمل")), StartsWith("Failed to insert salary: "));
  const std::int64_t id = salary(employee("Ali"), 1403, "حمل");
  // The salary row exists this time and just the new employee id is wrong, so this covers the
  // employee check on update separately from the one on insert.
  json moved = salary_args(404, "حمل");
  moved["id"] = id;
  EXPECT_THAT(refused("update_salary", moved), StartsWith("Failed to update salary: "));
  EXPECT_EQ(count("salaries"), 1);
}

TEST_F(SalaryWrites, UpdateMovesTheSalaryAndClearsAbsentNotes) {
  const std::int64_t ali = employee("Ali");
  const std::int64_t sara = employee("Sara");
  json args = salary_args(ali, "حمل");
  args["notes"] = "first";
  const std::int64_t id = ok("create_salary", args)["id"];
  // An update replaces the whole row: employee, year and month all change at once, and leaving out
  // "notes" clears the stored "first" instead of keeping it.
  const json updated =
      ok("update_salary",
         {{"id", id}, {"employeeId", sara}, {"year", 1404}, {"month", "جوزا"}, {"amount", 6000}, {"deductions", 0}});
  EXPECT_EQ(updated["employee_id"], sara);
  EXPECT_EQ(updated["year"], 1404);
  EXPECT_EQ(updated["month"], "جوزا");
  EXPECT_EQ(updated["amount"], 6000.0);
  EXPECT_TRUE(updated["notes"].is_null());

  // Onto a month that already has a salary: refused, the row unchanged.
  salary(ali, 1403, "حمل");
  // Ali's 1403 month was free again because the first row had moved to Sara, which let the helper
  // above fill it. Moving the row back would now make two salaries for one employee and month.
  json clash = salary_args(ali, "حمل");
  clash["id"] = id;
  EXPECT_THAT(refused("update_salary", clash), StartsWith("Failed to update salary: "));
  EXPECT_EQ(ok("get_salary", {{"id", id}})["month"], "جوزا");
}

// An unknown id is handled differently by each command: get refuses, update fails when it fetches
// the row it should have changed, delete reports success, and the list by employee is empty.
TEST_F(SalaryWrites, MissingIdsAnswerTheirTexts) {
  EXPECT_EQ(refused("get_salary", {{"id", 404}}), "Salary not found");
  // The employee is real and the month is free, so the unknown id is the one thing that can make
  // this update fail.
  json args = salary_args(employee("Ali"), "حمل");
  args["id"] = 404;
  EXPECT_EQ(refused("update_salary", args), "Failed to retrieve updated salary");
  EXPECT_EQ(ok("delete_salary", {{"id", 404}}), "Salary deleted successfully");
  EXPECT_EQ(ok("get_salaries_by_employee", {{"employeeId", 404}}), json::array());
}

TEST_F(SalaryWrites, DeletingASalaryLeavesTheMonthsDeductions) {
  const std::int64_t ali = employee("Ali");
  const std::int64_t id = salary(ali, 1403, "حمل");
  // The deduction has the same employee, year and month as the salary, so a delete that cascaded
  // by month would remove it and bring the last count to 0.
  deduction(ali, 1403, "حمل");
  EXPECT_EQ(ok("delete_salary", {{"id", id}}), "Salary deleted successfully");
  EXPECT_EQ(count("salaries"), 0);
  EXPECT_EQ(count("deductions"), 1);
}

TEST_F(SalaryWrites, AFailedReadBackLeavesNothingWrittenSoARetryIsNotRefused) {
  const std::int64_t ali = employee("Ali");
  // A column the read-back names and the insert does not: the row goes in, its read-back fails.
  run("ALTER TABLE salaries DROP COLUMN updated_at");
  // rfind with start 0 can match at the very beginning only, so a result of 0 means the text
  // starts with this prefix.
  EXPECT_EQ(refused("create_salary", salary_args(ali, "حمل")).rfind("Failed to fetch salary: ", 0), 0u);
  // The insert itself succeeded, so zero rows here means it was undone together with the failed
  // read-back.
  EXPECT_EQ(count("salaries"), 0);
  // The column has to return before the retry, or the read-back would fail a second time.
  run("ALTER TABLE salaries ADD COLUMN updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP");
  // Same employee, year and month as the failed attempt: a row left behind would turn this into
  // the duplicate refusal.
  ok("create_salary", salary_args(ali, "حمل"));
}

// The read-back goes by the inserted id: a row the server changed on its way in is
// still the one answered, as stored.
TEST_F(SalaryWrites, TheAnswerIsTheInsertedRowAsStored) {
  const std::int64_t ali = employee("Ali");
  // The stored month ends in "?", so a read-back that searched for the month as it was sent would
  // find no row.
  run("CREATE TRIGGER shifts BEFORE INSERT ON salaries FOR EACH ROW SET NEW.month = CONCAT(NEW.month, '?')");
  EXPECT_EQ(ok("create_salary", salary_args(ali, "حمل"))["month"], "حمل?");
  EXPECT_EQ(count("salaries"), 1);
}

TEST_F(SalaryWrites, ANullDeductionsReadsAsZero) {
  // The column must accept NULL before the UPDATE below can store one.
  run("ALTER TABLE salaries MODIFY COLUMN deductions DOUBLE NULL");
  const std::int64_t ali = employee("Ali");
  const std::int64_t id = salary(ali, 1403, "حمل");
  run("UPDATE salaries SET deductions = NULL");
  EXPECT_EQ(ok("get_salary", {{"id", id}})["deductions"], 0.0);
  // The single read and the list are both checked, since each has to turn NULL into 0.
  EXPECT_EQ(ok("get_salaries_by_employee", {{"employeeId", ali}})[0]["deductions"], 0.0);
}

}  // namespace
}  // namespace korvel::test
