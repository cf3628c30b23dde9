/*
 * Exercises login, registration and the paged user list against a real schema, then the same three
 * functions without a usable database. The tests tell two kinds of failure apart: a refused login
 * or a taken name is an ordinary answer with success false, while a broken row, a bad page number
 * or an unusable state is an error. Rows are mostly written straight into the users table, so that
 * a test can store states registration would not produce, and the tables are read back to see what
 * was really kept.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "records/describe.h"
#include "startup/schema_fixture.h"
#include "users/passwords.h"
#include "users/user_list.h"
#include "users/users.h"

namespace korvel::users {
namespace {

using records::LoginResponse;

// One hash for every stored password of these tests: bcrypt at cost 12 is slow on purpose.
const std::string& secret_hash() {
  // Computed on the first call only; later calls return the same string.
  static const std::string hash = hash_password("secret1").value();
  return hash;
}

class UsersTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    make_schema();
  }

  // Inserts the row without register_user, so the hash may be any text and the account may be
  // inactive. Role, full name, phone and picture are not named and take what the table gives them.
  void add_user(const std::string& username, const std::string& email, const std::string& hash, int active = 1) {
    auto done = db().execute("INSERT INTO users (username, email, password_hash, is_active) VALUES (?, ?, ?, ?)",
                             db::params(username, email, hash, std::int64_t{active}));
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(done.has_value()) << done.error();
  }
};

TEST_F(UsersTest, Login) {
  add_user("ali", "ali@example.com", secret_hash());
  add_user("sara", "sara@example.com", secret_hash(), 0);
  // Fills the optional columns, so that a successful login can be seen to return them.
  run("UPDATE users SET full_name = 'علی احمدی', phone = '0700111222', profile_picture = 'data:,pic' "
      "WHERE username = 'ali'");

  struct Case {
    const char* login;
    const char* password;
    bool success;
    const char* message;
  } cases[] = {
      {"ali", "secret1", true, "Login successful"},
      {"ali@example.com", "secret1", true, "Login successful"},
      {"ali", "secret2", false, "Invalid username or password"},
      {"ali", "", false, "Invalid username or password"},
      {"nobody", "secret1", false, "Invalid username or password"},
      {"sara", "secret1", false, "Invalid username or password"},  // inactive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.login) + " / " + c.password);
    auto answer = login_user(state_, c.login, c.password);
    // A wrong password still gives a value here; the refusal is carried in success and message.
    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_EQ(answer->success, c.success);
    EXPECT_EQ(answer->message, c.message);
    EXPECT_EQ(answer->user.has_value(), c.success);
    if (answer->user) {
      EXPECT_EQ(answer->user->username, "ali");
      // The insert names no role, so this is what a row has without one.
      EXPECT_EQ(answer->user->role, "user");
      EXPECT_EQ(answer->user->is_active, 1);
      EXPECT_EQ(answer->user->full_name, "علی احمدی");
      EXPECT_EQ(answer->user->phone, "0700111222");
      EXPECT_EQ(answer->user->profile_picture, "data:,pic");
      EXPECT_FALSE(answer->user->created_at.empty());
    }
    const std::string json = records::to_json(*answer);
    if (!c.success) {
      // The whole text is compared: a wrong password, an unknown name and an inactive account must
      // give the same reply, so that it does not reveal which one it was. The missing user is
      // written as null here.
      EXPECT_EQ(json, R"({"success":false,"user":null,"message":"Invalid username or password"})");
    }
    // Neither the column's name nor the start of a bcrypt hash may appear in the reply, whether
    // the login succeeded or not.
    EXPECT_EQ(json.find("password_hash"), std::string::npos) << json;
    EXPECT_EQ(json.find("$2b$"), std::string::npos) << json;
  }
}

TEST_F(UsersTest, LoginWithAStoredHashThatIsNotBcryptIsAnError) {
  // An MD5-crypt string, which the bcrypt check cannot read. The login must then report an error,
  // not an ordinary wrong password.
  add_user("old", "old@example.com", "$1$saltsalt$qjXMvbEw8oaL.CzflDugX/");
  auto answer = login_user(state_, "old", "secret1");
  ASSERT_FALSE(answer.has_value());
  EXPECT_TRUE(answer.error().starts_with("Password verification error: ")) << answer.error();
}

TEST_F(UsersTest, RegisterStoresAnOrdinaryActiveAccount) {
  auto answer = register_user(state_, "reza", "reza@example.com", "رمز عبور");
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_TRUE(answer->success);
  EXPECT_EQ(answer->message, "User registered successfully");
  ASSERT_TRUE(answer->user.has_value());
  EXPECT_GT(answer->user->id, 0);
  EXPECT_EQ(answer->user->email, "reza@example.com");
  EXPECT_EQ(answer->user->role, "user");
  EXPECT_EQ(answer->user->is_active, 1);
  // No picture yet: its key is left out, not written null.
  const std::string json = records::to_json(*answer);
  // The three keys must stand side by side, so a picture key written between them would break the
  // match.
  EXPECT_NE(json.find(R"("role":"user","is_active":1,"created_at":")"), std::string::npos) << json;

  // Reads the stored column itself to show that it holds a bcrypt hash of the password, which has
  // a space and letters outside ASCII.
  auto hashes = texts("SELECT password_hash FROM users WHERE username = 'reza'");
  ASSERT_EQ(hashes.size(), 1u);
  EXPECT_EQ(verify_password("رمز عبور", hashes[0]), Result<bool>(true));

  // The new account can log in at once, here by its address rather than its name.
  auto login = login_user(state_, "reza@example.com", "رمز عبور");
  ASSERT_TRUE(login.has_value()) << login.error();
  EXPECT_TRUE(login->success);
  EXPECT_EQ(login->user->id, answer->user->id);
}

TEST_F(UsersTest, RegisterRefusesATakenNameOrAddressAndWritesNothing) {
  add_user("ali", "ali@example.com", secret_hash());
  const std::int64_t before = count("SELECT COUNT(*) FROM users");
  struct Case {
    const char* username;
    // Name taken, address taken, then both: one clash is enough for a refusal.
    const char* email;
  } cases[] = {{"ali", "other@example.com"}, {"other", "ali@example.com"}, {"ali", "ali@example.com"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.username) + " / " + c.email);
    auto answer = register_user(state_, c.username, c.email, "whatever");
    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_FALSE(answer->success);
    EXPECT_FALSE(answer->user.has_value());
    EXPECT_EQ(answer->message, "Username or email already exists");
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), before);
}

TEST_F(UsersTest, RegisterWhoseReadBackFailsStoresNothing) {
  // A phone column that cannot be read as text makes the read-back of the new row fail.
  run("ALTER TABLE users MODIFY phone INT NULL DEFAULT 7");
  // The column's default of 7 lets the insert itself succeed, so the failure comes only when the
  // new row is read.
  auto answer = register_user(state_, "reza", "reza@example.com", "secret1");
  ASSERT_FALSE(answer.has_value());
  EXPECT_TRUE(answer.error().starts_with("Failed to fetch user: ")) << answer.error();
  // The row had already been inserted when the read failed, so finding none means the insert was
  // undone together with the error.
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE username = 'reza'"), 0);
}

// Adds a fixed set of 25 users, whose names, addresses, phones and creation times all rise
// together, so the expected order of each page can be worked out by hand.
class UserListTest : public UsersTest {
 protected:
  void SetUp() override {
    UsersTest::SetUp();
    // Removes whatever rows the schema set-up may have left, as the totals below count on exactly
    // 25.
    run("DELETE FROM users");
    // 25 users, user00 the oldest; every fifth has a phone with "ali" in the full name.
    for (int i = 0; i < 25; ++i) {
      // Two digits for each number: "04" sorts before "10" as text and also fits as the seconds of
      // created_at. Full names are set for 0, 5, 10, 15 and 20 only, which is why a search for
      // "ali" (in "Khalid") finds 5.
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      auto done = db().execute(
          "INSERT INTO users (username, email, password_hash, full_name, phone, created_at) VALUES (?, ?, ?, ?, ?, ?)",
          db::params("user" + n, "mail" + n + "@example.com", std::string("x"),
                     i % 5 == 0 ? std::optional<std::string>("Khalid " + n) : std::nullopt,
                     std::optional<std::string>("0700" + n), "2025-01-01 00:00:" + n));
      ASSERT_TRUE(done.has_value()) << done.error();
    }
  }

  std::vector<std::string> names(const records::PaginatedResponse<records::User>& page) {
    std::vector<std::string> out;
    for (const auto& u : page.items) out.push_back(u.username);
    return out;
  }
};

TEST_F(UserListTest, PagesSearchAndSorting) {
  using Opt = std::optional<std::string>;
  // Without a usable sort column the newest come first, and a given "asc" is then ignored: page 3
  // of 10 starts after 20 rows and holds user04 down to user00. In the search "mail1_@" the
  // underscore still stands for any one character, so it matches mail10@ to mail19@, 10 rows.
  struct Case {
    const char* what;
    std::int64_t page, per_page;
    Opt search, sort_by, sort_order;
    // Pages are rounded up: 25 rows make 3 pages of 10 and 13 pages of 2. Both figures describe
    // the whole search result, so they stay the same on a page beyond the last.
    std::int64_t total, total_pages;
    std::vector<std::string> first_names;  // the page's first names, in order
    std::size_t items;
  } cases[] = {
      {"third page", 3, 10, {}, {}, {}, 25, 3, {"user04", "user03"}, 5},
      {"blank search lists all", 1, 100, "   ", {}, {}, 25, 1, {"user24"}, 25},
      {"no-break and ideographic spaces are blank", 1, 100, "\u00a0\u3000", {}, {}, 25, 1, {"user24"}, 25},
      {"search matches full name", 1, 10, "ali", Opt("username"), {}, 5, 1, {"user00", "user05"}, 5},
      {"search matches phone", 1, 10, "070012", {}, {}, 1, 1, {"user12"}, 1},
      {"search keeps LIKE signs", 1, 10, "mail1_@", Opt("username"), {}, 10, 1, {"user10", "user11"}, 10},
      {"sort email desc", 1, 2, {}, Opt("email"), Opt("desc"), 25, 13, {"user24", "user23"}, 2},
      {"sort without order is ascending", 1, 2, {}, Opt("email"), {}, 25, 13, {"user00", "user01"}, 2},
      {"unknown sort column", 1, 2, {}, Opt("id"), Opt("asc"), 25, 13, {"user24", "user23"}, 2},
      {"column not in the list", 1, 2, {}, Opt("updated_at"), Opt("asc"), 25, 13, {"user24", "user23"}, 2},
      {"sort column is case-sensitive", 1, 2, {}, Opt("EMAIL"), Opt("asc"), 25, 13, {"user24", "user23"}, 2},
      {"beyond the last page", 4, 10, {}, {}, {}, 25, 3, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto page = get_users(state_, c.page, c.per_page, c.search, c.sort_by, c.sort_order);
    ASSERT_TRUE(page.has_value()) << page.error();
    EXPECT_EQ(page->total, c.total);
    EXPECT_EQ(page->total_pages, c.total_pages);
    EXPECT_EQ(page->page, c.page);
    EXPECT_EQ(page->per_page, c.per_page);
    // Must stop the test on a mismatch, because the resize below would pad a page that is too
    // short with empty names.
    ASSERT_EQ(page->items.size(), c.items);
    auto got = names(*page);
    // Cuts the page down to the names the case lists; the full length was checked above.
    got.resize(c.first_names.size());
    EXPECT_EQ(got, c.first_names);
  }
}

TEST_F(UserListTest, AnInjectedSortOrderOrSearchIsOnlyData) {
  // The quote in the search is matched as plain text and finds no user. The sort order holds more
  // than a direction, and the count below shows that the table is still there with its rows.
  auto page = get_users(state_, 1, 5, std::optional<std::string>("' OR 1=1 -- "), std::optional<std::string>("email"),
                        std::optional<std::string>("DESC; DROP TABLE users"));
  ASSERT_TRUE(page.has_value()) << page.error();
  EXPECT_EQ(page->total, 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 25);
}

TEST_F(UserListTest, PagesBelowOneAndOffsetsOutOfRangeAreErrors) {
  // The lowest value has nothing below it, so even page - 1 would overflow; the check for 1 has to
  // come before any arithmetic.
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  // Shared by a page and a page size below 1, so the message does not tell which of the two was
  // wrong.
  const std::string below = "Failed to fetch users: page and perPage must be at least 1";
  struct Case {
    std::int64_t page, per_page;
    std::string error;
  } cases[] = {
      {0, 10, below},
      {1, 0, below},
      {kMin, 10, below},
      {kMax, 10, "Failed to fetch users: page 9223372036854775807 with perPage 10 is out of range"},
  };
  for (const Case& c : cases) {
    auto answer = get_users(state_, c.page, c.per_page, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_FALSE(answer.has_value()) << c.page;
    EXPECT_EQ(answer.error(), c.error);
  }
}

// Needs no schema: both states fail before a query could run, and all three functions must pass on
// the same message unchanged.
TEST(UsersState, WithoutAnOpenDatabaseOrWithAPoisonedLock) {
  db::DbState empty;
  db::DbState poisoned;
  poisoned.poison();
  struct Case {
    // Pointers, so that the cases use the two states above themselves.
    db::DbState* state;
    const char* error;
  } cases[] = {{&empty, "No database is currently open"},
               {&poisoned, "Lock error: poisoned lock: another task failed inside"}};
  for (const Case& c : cases) {
    EXPECT_EQ(login_user(*c.state, "a", "b").error(), c.error);
    EXPECT_EQ(register_user(*c.state, "a", "b", "c").error(), c.error);
    EXPECT_EQ(get_users(*c.state, 1, 10, std::nullopt, std::nullopt, std::nullopt).error(), c.error);
  }
}

}  // namespace
}  // namespace korvel::users
