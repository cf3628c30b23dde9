/*
 * Tests reading and updating the company settings, which the application treats as a single row.
 * The fixture builds a schema that already holds one seeded row, and tests that need another start
 * delete it first. Updates go through update_company_settings(), and the results are compared with
 * its return value, with get_company_settings() and with direct SQL. The last test needs no
 * server, because it covers states in which no query can be made.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "records/describe.h"
#include "startup/company_settings_table.h"
#include "startup/schema_fixture.h"

namespace korvel::startup {
namespace {

// Fields not given here stay unset, and an update stores unset fields as NULL instead of keeping
// the old values.
CompanySettingsUpdate values_named(std::string name, std::optional<std::string> phone = std::nullopt) {
  CompanySettingsUpdate values;
  values.name = std::move(name);
  values.phone = std::move(phone);
  return values;
}

class CompanySettingsTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    make_schema();
  }
};

TEST_F(CompanySettingsTest, AFreshDatabaseHasTheSeededRow) {
  auto settings = get_company_settings(state_);
  ASSERT_TRUE(settings.has_value()) << settings.error();
  EXPECT_EQ(settings->id, 1);
  EXPECT_EQ(settings->name, "شرکت");
  // One check covers all five optional fields: the expression is true as soon as one of them holds
  // a value.
  EXPECT_FALSE(settings->logo || settings->phone || settings->address || settings->font || settings->auto_backup_dir);
  EXPECT_FALSE(settings->created_at.empty());
}

TEST_F(CompanySettingsTest, UpdateOverwritesTheRowInPlace) {
  // Backdating both times makes the later checks reliable: an update within the same second as the
  // seeding could otherwise leave updated_at looking unchanged.
  run("UPDATE company_settings SET created_at = '2024-01-02 03:04:05', updated_at = '2024-01-02 03:04:05'");
  const std::string logo = "data:image/png;base64," + std::string(70000, 'A');  // beyond TEXT's 65,535
  auto full = update_company_settings(
      state_, {"شرکت کابل", logo, "0700123456", "کابل، کارته سه", "Vazirmatn", "/home/u/پشتیبان"});
  ASSERT_TRUE(full.has_value()) << full.error();
  EXPECT_EQ(full->id, 1);
  EXPECT_EQ(full->name, "شرکت کابل");
  // The whole string of 22 + 70,000 characters is compared, so a column that cut it short would
  // show up here.
  EXPECT_EQ(full->logo, logo);
  EXPECT_EQ(full->address, "کابل، کارته سه");
  EXPECT_EQ(full->auto_backup_dir, "/home/u/پشتیبان");
  EXPECT_EQ(full->created_at, "2024-01-02 03:04:05");
  EXPECT_NE(full->updated_at, "2024-01-02 03:04:05");

  // Only a name: every other field is cleared.
  auto named = update_company_settings(state_, values_named("Korvel Ltd"));
  ASSERT_TRUE(named.has_value()) << named.error();
  // The expected text stops where the value of updated_at begins, since that time differs on each
  // run. It also fixes the order of the keys and that unset fields are written as null.
  const std::string json = records::to_json(*named);
  EXPECT_TRUE(json.starts_with(R"({"id":1,"name":"Korvel Ltd","logo":null,"phone":null,"address":null,"font":null,)"
                               R"("auto_backup_dir":null,"created_at":"2024-01-02 03:04:05","updated_at":")"))
      << json;
  EXPECT_EQ(count("SELECT COUNT(*) FROM company_settings"), 1);
  EXPECT_EQ(get_company_settings(state_)->name, "Korvel Ltd");
}

TEST_F(CompanySettingsTest, AnEmptyTableHasNoSettingsUntilTheFirstUpdate) {
  run("DELETE FROM company_settings");
  EXPECT_EQ(get_company_settings(state_).error(), "No company settings found");

  auto made = update_company_settings(state_, values_named("تازه", "123"));
  ASSERT_TRUE(made.has_value()) << made.error();
  EXPECT_EQ(made->name, "تازه");
  EXPECT_EQ(made->phone, "123");
  EXPECT_EQ(count("SELECT COUNT(*) FROM company_settings"), 1);
  // The id of the new row is not assumed to be 1; it only has to be the row that a later read
  // finds.
  EXPECT_EQ(get_company_settings(state_)->id, made->id);
}

TEST_F(CompanySettingsTest, OnlyTheRowWithTheLowestIdIsUsed) {
  run("DELETE FROM company_settings");
  // The higher id is inserted first, so picking the first row inserted would give the wrong name.
  run("INSERT INTO company_settings (id, name) VALUES (7, 'seventh'), (4, 'fourth')");
  EXPECT_EQ(get_company_settings(state_)->name, "fourth");
  auto updated = update_company_settings(state_, values_named("changed"));
  ASSERT_TRUE(updated.has_value()) << updated.error();
  EXPECT_EQ(updated->id, 4);
  EXPECT_EQ(texts("SELECT name FROM company_settings ORDER BY id"), (std::vector<std::string>{"changed", "seventh"}));
}

TEST_F(CompanySettingsTest, AFailedCountAddsNoSecondRow) {
  // An account that may write the table but not read it: the count fails.
  const std::string account = "w_" + name();
  run("CREATE USER '" + account + "'@'%' IDENTIFIED BY 'w-pass'");
  run("GRANT INSERT, UPDATE ON `" + name() + "`.company_settings TO '" + account + "'@'%'");
  // The server and schema stay those of the fixture's connection; only the login changes.
  db::ConnectOptions writer_opts = db().options();
  writer_opts.user = account;
  writer_opts.password = "w-pass";
  db::DbState writer;
  writer.lock().value()->emplace(writer_opts);
  ASSERT_TRUE((*writer.lock().value())->open().has_value());

  auto answer = update_company_settings(writer, values_named("second"));
  ASSERT_FALSE(answer.has_value());
  // If a failed count were taken as zero rows, the INSERT this account is allowed to make could
  // add a second row.
  EXPECT_TRUE(answer.error().starts_with("Failed to update company settings: ")) << answer.error();
  EXPECT_EQ(count("SELECT COUNT(*) FROM company_settings"), 1);
  EXPECT_EQ(texts("SELECT name FROM company_settings"), std::vector<std::string>{"شرکت"});
  // Accounts belong to the server and not to a schema, so this one is removed by hand.
  run("DROP USER '" + account + "'@'%'");
}

TEST(CompanySettingsState, WithoutAnOpenDatabaseOrWithAPoisonedLock) {
  db::DbState empty;
  db::DbState poisoned;
  // This state has no database either, so getting the lock error shows that the lock is checked
  // first.
  poisoned.poison();
  EXPECT_EQ(get_company_settings(empty).error(), "No database is currently open");
  EXPECT_EQ(update_company_settings(empty, values_named("x")).error(), "No database is currently open");
  EXPECT_EQ(get_company_settings(poisoned).error(), "Lock error: poisoned lock: another task failed inside");
  EXPECT_EQ(update_company_settings(poisoned, values_named("x")).error(),
            "Lock error: poisoned lock: another task failed inside");
}

}  // namespace
}  // namespace korvel::startup
