// Storing, changing and deleting employees, and what deleting one takes with it.
#include <string>

#include "staff/staff_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

using EmployeeWrites = StaffTest;

// The tests write through the employee commands and compare the replied row with what was sent,
// then read it again or count rows to see what the table really holds. Arguments use camelCase
// names, replies the table's column names. Direct SQL sets up states that the commands cannot
// make, such as old timestamps, a dropped column, a trigger or a narrower column type. Salaries
// and deductions appear only where deleting an employee has to reach them.
TEST_F(EmployeeWrites, OptionalValuesAbsentOrNullAreStoredAsNull) {
  const json full = ok("create_employee", {{"fullName", "  علی احمدی "},
                                           {"phone", "0700111222"},
                                           {"email", "ali@example.com"},
                                           {"address", "کابل"},
                                           {"position", "Cashier"},
                                           {"hireDate", "2024-03-21"},
                                           {"baseSalary", 25000.5},
                                           {"photoPath", "data:image/png;base64,AAAA"},
                                           {"notes", "n"}});
  EXPECT_EQ(full["full_name"], "  علی احمدی ");  // stored as sent, untrimmed
  EXPECT_EQ(full["base_salary"], 25000.5);
  EXPECT_EQ(full["hire_date"], "2024-03-21");
  EXPECT_FALSE(full["created_at"].get<std::string>().empty());

  // The same employee twice, first with the optional keys left out and then with each sent as
  // null; both forms have to end as NULL columns.
  for (const json& args : {json{{"fullName", "Sara"}, {"phone", "1"}, {"address", "a"}}, json{{"fullName", "Sara"},
                                                                                              {"phone", "1"},
                                                                                              {"address", "a"},
                                                                                              {"email", nullptr},
                                                                                              {"position", nullptr},
                                                                                              {"hireDate", nullptr},
                                                                                              {"baseSalary", nullptr},
                                                                                              {"photoPath", nullptr},
                                                                                              {"notes", nullptr}}}) {
    const json bare = ok("create_employee", args);
    for (const char* key : {"email", "position", "hire_date", "base_salary", "photo_path", "notes"})
      EXPECT_TRUE(bare[key].is_null()) << key;
    // The reply to a create has to equal a later read of the same row, generated values included.
    EXPECT_EQ(ok("get_employee", {{"id", bare["id"]}}), bare);
  }
}

// The address is the only value sent that differs, so a read-back by name and phone could answer
// the second create with the first row.
TEST_F(EmployeeWrites, TwoEmployeesWithOneNameAndPhoneEachAnswerTheirOwnRow) {
  const json first = ok("create_employee", {{"fullName", "Ahmad"}, {"phone", "1"}, {"address", "first"}});
  const json second = ok("create_employee", {{"fullName", "Ahmad"}, {"phone", "1"}, {"address", "second"}});
  EXPECT_LT(first["id"], second["id"]);
  EXPECT_EQ(first["address"], "first");
  EXPECT_EQ(second["address"], "second");
  EXPECT_EQ(count("employees"), 2);
}

TEST_F(EmployeeWrites, UpdateOverwritesEveryColumn) {
  // Salary and notes are filled here so that the update, which leaves them out, has something to
  // clear.
  const std::int64_t id = ok("create_employee", {{"fullName", "Ali"},
                                                 {"phone", "1"},
                                                 {"address", "a"},
                                                 {"email", "e@x"},
                                                 {"baseSalary", 9000},
                                                 {"notes", "keep?"}})["id"];
  // Both timestamps are set back: created_at has to survive the update and updated_at has to move.
  // Without this, an insert and update within one second could look the same.
  run("UPDATE employees SET created_at = '2020-01-01 00:00:00', updated_at = '2020-01-01 00:00:00'");
  const json updated =
      ok("update_employee", {{"id", id}, {"fullName", "Ali Reza"}, {"phone", "2"}, {"address", "b"}, {"email", "f@x"}});
  EXPECT_EQ(updated["full_name"], "Ali Reza");
  EXPECT_EQ(updated["email"], "f@x");
  EXPECT_TRUE(updated["base_salary"].is_null());  // absent clears the stored salary
  EXPECT_TRUE(updated["notes"].is_null());
  EXPECT_EQ(updated["created_at"], "2020-01-01 00:00:00");
  EXPECT_NE(updated["updated_at"], "2020-01-01 00:00:00");
}

TEST_F(EmployeeWrites, MissingIdsAnswerTheirTexts) {
  EXPECT_EQ(refused("get_employee", {{"id", 404}}), "Employee not found");
  // The update of a missing row is reported by its read-back, so the text speaks of retrieving.
  // Deleting a missing row is no error.
  EXPECT_EQ(refused("update_employee", {{"id", 404}, {"fullName", "x"}, {"phone", "1"}, {"address", "a"}}),
            "Failed to retrieve updated employee");
  EXPECT_EQ(ok("delete_employee", {{"id", 404}}), "Employee deleted successfully");
  EXPECT_EQ(count("employees"), 0);
}

TEST_F(EmployeeWrites, AFailedReadBackLeavesNothingWritten) {
  // A column the read-back names and the insert does not: the row goes in, its read-back fails.
  run("ALTER TABLE employees DROP COLUMN updated_at");
  // rfind with position 0 looks only at the start, so this is a prefix test; the database's own
  // text follows the prefix.
  EXPECT_EQ(refused("create_employee", {{"fullName", "Ali"}, {"phone", "1"}, {"address", "a"}})
                .rfind("Failed to fetch employee: ", 0),
            0u);
  // The row was in before the read-back failed, so a count of zero shows that the insert was
  // undone with it.
  EXPECT_EQ(count("employees"), 0);
}

// The read-back goes by the inserted id: a row that no longer carries the name it was
// given is still the one answered, as stored.
TEST_F(EmployeeWrites, TheAnswerIsTheInsertedRowAsStored) {
  run("CREATE TRIGGER renames BEFORE INSERT ON employees FOR EACH ROW SET NEW.full_name = CONCAT(NEW.full_name, '!')");
  // The stored name is "Ali!", so a lookup by the name sent, "Ali", would find nothing.
  EXPECT_EQ(ok("create_employee", {{"fullName", "Ali"}, {"phone", "1"}, {"address", "a"}})["full_name"], "Ali!");
  EXPECT_EQ(count("employees"), 1);
}

TEST_F(EmployeeWrites, DeletingAnEmployeeDeletesTheirSalariesAndDeductionsOnly) {
  const std::int64_t leaving = employee("Leaving");
  const std::int64_t staying = employee("Staying");
  // Both employees get one salary and one deduction, so the second one's rows show whether the
  // delete reached too far.
  for (std::int64_t id : {leaving, staying}) {
    salary(id, 1403, "حمل");
    deduction(id, 1403, "حمل");
  }
  EXPECT_EQ(ok("delete_employee", {{"id", leaving}}), "Employee deleted successfully");
  // The lists are asked for by an employee id that is gone; they answer empty instead of refusing.
  EXPECT_EQ(ok("get_salaries_by_employee", {{"employeeId", leaving}}), json::array());
  EXPECT_EQ(ok("get_deductions_by_employee", {{"employeeId", leaving}}), json::array());
  EXPECT_EQ(ok("get_salaries_by_employee", {{"employeeId", staying}}).size(), 1u);
  EXPECT_EQ(ok("get_deductions_by_employee", {{"employeeId", staying}}).size(), 1u);
}

TEST_F(EmployeeWrites, AOneMegabytePhotoRoundTripsOnceTheColumnIsWidened) {
  // A database made when the photo column was TEXT (64 KB).
  run("ALTER TABLE employees MODIFY COLUMN photo_path TEXT");
  // Run again on an existing table, the set-up command has to widen the column: TEXT holds at most
  // 65,535 bytes, far less than the photo below.
  EXPECT_EQ(ok("init_employees_table", json::object()), "OK");

  std::string photo = "data:image/png;base64,";
  // Stops at exactly 1,048,576 characters, the 22 of the prefix included. As 7 and 64 share no
  // factor, i * 7 % 64 goes through all 64 characters before repeating: 0, 7, 14, up to 63 at i =
  // 9, then 6. A cut or shifted piece therefore shows up in the comparison.
  for (std::size_t i = 0; photo.size() < 1024 * 1024; ++i)
    photo += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[i * 7 % 64];
  const json created =
      ok("create_employee", {{"fullName", "Photo"}, {"phone", "1"}, {"address", "a"}, {"photoPath", photo}});
  // The whole text is compared in both the create's reply and a separate read, so a photo cut
  // short on either path fails.
  EXPECT_EQ(created["photo_path"].get<std::string>(), photo);
  EXPECT_EQ(ok("get_employee", {{"id", created["id"]}})["photo_path"].get<std::string>(), photo);
}

}  // namespace
}  // namespace korvel::test
