// Storing, changing and deleting deductions, and the month's deductions the salary page sums.
#include <string>

#include <gmock/gmock.h>

#include "staff/staff_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;
using ::testing::StartsWith;

using DeductionWrites = StaffTest;

// Commands are sent with camelCase arguments through ok or refused, and the replies are compared
// as rows with the table's column names. deduction_args builds a complete argument object with
// year 1403 and USD fixed; tests add an id or override a key where they need another value. Raw
// SQL through run and count sets up or checks what the replies do not show, and the counts rely on
// each test starting with empty tables.
json deduction_args(std::int64_t employee_id, const std::string& month, double rate, double amount) {
  return {{"employeeId", employee_id}, {"year", 1403}, {"month", month},
          {"currency", "USD"},         {"rate", rate}, {"amount", amount}};
}

TEST_F(DeductionWrites, EqualValuesStoreTwoRowsAndEachAnswersItsOwn) {
  const std::int64_t ali = employee("Ali");
  // Doubles that only match when compared exactly.
  const double rate = 0.1 + 0.2;
  // Neither value is a short decimal: the rate is 0.30000000000000004 and this one repeats without
  // end, so rounding on the way in or out would change them.
  const double amount = 1.0 / 3.0;
  const json first = ok("create_deduction", deduction_args(ali, "حمل", rate, amount));
  const json second = ok("create_deduction", deduction_args(ali, "حمل", rate, amount));
  EXPECT_LT(first["id"], second["id"]);
  EXPECT_EQ(first["rate"].get<double>(), rate);
  EXPECT_EQ(first["amount"].get<double>(), amount);
  EXPECT_EQ(first["currency"], "USD");
  // Only the id tells the rows apart, so this fails if the lookup goes by the values.
  EXPECT_EQ(ok("get_deduction", {{"id", second["id"]}}), second);
  EXPECT_EQ(count("deductions"), 2);
  EXPECT_EQ(count("salaries"), 0);
}

// A negative year, a free-text month, an empty currency and a negative amount all go in, so a
// range check added to the command would break this test.
TEST_F(DeductionWrites, ValuesAreNotChecked) {
  const std::int64_t ali = employee("Ali");
  const json odd = ok(
      "create_deduction",
      {{"employeeId", ali}, {"year", -5}, {"month", "not a month"}, {"currency", ""}, {"rate", 0}, {"amount", -100}});
  EXPECT_EQ(odd["year"], -5);
  EXPECT_EQ(odd["month"], "not a month");
  EXPECT_EQ(odd["amount"], -100.0);
}

TEST_F(DeductionWrites, AnEmployeeIdThatNamesNoEmployeeIsRefused) {
  // Only the prefix is compared, since the text after it is the database's own.
  EXPECT_THAT(refused("create_deduction", deduction_args(404, "حمل", 1, 10)),
              StartsWith("Failed to insert deduction: "));
  const std::int64_t id = deduction(employee("Ali"), 1403, "حمل");
  // The row exists and the other values are valid, so the employee id alone causes the refusal.
  json moved = deduction_args(404, "حمل", 1, 10);
  moved["id"] = id;
  EXPECT_THAT(refused("update_deduction", moved), StartsWith("Failed to update deduction: "));
  EXPECT_EQ(count("deductions"), 1);
}

TEST_F(DeductionWrites, UpdateChangesTheMonthWithTheRest) {
  const std::int64_t ali = employee("Ali");
  const std::int64_t id = deduction(ali, 1403, "حمل");
  // Set back in time because an update within the same second as the insert could leave the two
  // timestamps equal.
  run("UPDATE deductions SET updated_at = '2020-01-01 00:00:00'");
  json args = deduction_args(ali, "ثور", 70, 10);
  args["id"] = id;
  args["year"] = 1404;
  const json updated = ok("update_deduction", args);
  EXPECT_EQ(updated["year"], 1404);
  EXPECT_EQ(updated["month"], "ثور");
  EXPECT_EQ(updated["rate"], 70.0);
  EXPECT_NE(updated["updated_at"], "2020-01-01 00:00:00");
}

TEST_F(DeductionWrites, MissingIdsAnswerTheirTexts) {
  EXPECT_EQ(refused("get_deduction", {{"id", 404}}), "Deduction not found");
  json args = deduction_args(employee("Ali"), "حمل", 1, 1);
  args["id"] = 404;
  // A missing row is reported with the read-back's text, while deleting one that is not there
  // still answers success.
  EXPECT_EQ(refused("update_deduction", args), "Failed to retrieve updated deduction");
  EXPECT_EQ(ok("delete_deduction", {{"id", 404}}), "Deduction deleted successfully");
  EXPECT_EQ(count("deductions"), 0);
}

TEST_F(DeductionWrites, AFailedReadBackLeavesNothingWritten) {
  const std::int64_t ali = employee("Ali");
  // A column the read-back names and the insert does not: the row goes in, its read-back fails.
  run("ALTER TABLE deductions DROP COLUMN updated_at");
  EXPECT_EQ(refused("create_deduction", deduction_args(ali, "حمل", 1, 10)).rfind("Failed to fetch deduction: ", 0), 0u);
  // The insert went through before the read-back failed, so zero rows means it was undone.
  EXPECT_EQ(count("deductions"), 0);
}

// The read-back goes by the inserted id: a row the server changed on its way in is
// still the one answered, as stored.
TEST_F(DeductionWrites, TheAnswerIsTheInsertedRowAsStored) {
  const std::int64_t ali = employee("Ali");
  run("CREATE TRIGGER rounds BEFORE INSERT ON deductions FOR EACH ROW SET NEW.amount = NEW.amount + 1");
  // 10 is sent and the trigger makes it 11; an answer built from the arguments would say 10.
  EXPECT_EQ(ok("create_deduction", deduction_args(ali, "حمل", 1, 10))["amount"], 11.0);
  EXPECT_EQ(count("deductions"), 1);
}

TEST_F(DeductionWrites, TheMonthsDeductionsMatchTheEmployeeYearAndMonthExactly) {
  const std::int64_t ali = employee("Ali");
  const std::int64_t sara = employee("Sara");
  ok("create_deduction", deduction_args(ali, "حمل", 1, 100));
  ok("create_deduction", deduction_args(ali, "حمل", 70, 10));
  // Each of these three rows differs from the query in one key only: month, year or employee.
  // Dropping a condition would let one of them in.
  deduction(ali, 1403, "ثور");
  deduction(ali, 1404, "حمل");
  deduction(sara, 1403, "حمل");

  const json month =
      ok("get_deductions_by_employee_year_month", {{"employeeId", ali}, {"year", 1403}, {"month", "حمل"}});
  ASSERT_EQ(month.size(), 2u);
  double sum = 0;
  for (const json& d : month) sum += d["amount"].get<double>() * d["rate"].get<double>();
  // 100 * 1 + 10 * 70 = 800, whole numbers that doubles hold exactly.
  EXPECT_EQ(sum, 800.0);
  EXPECT_EQ(ok("get_deductions_by_employee_year_month", {{"employeeId", ali}, {"year", 1403}, {"month", "حوت"}}),
            json::array());
  // Ali's two matching rows plus the one of another month and the one of another year.
  EXPECT_EQ(ok("get_deductions_by_employee", {{"employeeId", ali}}).size(), 4u);
  EXPECT_EQ(ok("get_deductions_by_employee", {{"employeeId", 404}}), json::array());
}

}  // namespace
}  // namespace korvel::test
