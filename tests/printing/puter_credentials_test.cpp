// The AI service's credentials in the user's own store, through the command table: what
// comes back, what a damaged store answers, and that nothing lies on disk in the clear.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "printing/credential_store.h"
#include "printing/protected_text.h"
#include "support/file_checks.h"
#include "util/data_folder.h"

namespace korvel::printing {
namespace {

namespace fs = std::filesystem;

// Runs the store and get commands for the credentials through the command table and compares their
// answers as plain text, with an error marked by its prefix. The fixture points the data folder at
// a fresh temporary directory before a test body runs, so the path helpers resolve there and the
// user's real store stays untouched. Some tests go round the commands and write the store's file
// or its entries directly, to plant states that a normal store call would not leave behind.
std::string outcome(const Result<std::string>& answer) { return answer ? *answer : "error: " + answer.error(); }

// A user of their own: an empty data folder, signed in.
struct CredentialStore : ::testing::Test {
  CredentialStore() {
    // The process id and the test's name together keep test processes running at the same time out
    // of each other's folders.
    const std::string name = "korvel-store-" + std::to_string(::getpid()) + "-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    home = fs::temp_directory_path() / name;
    // Clears what a crashed run may have left under the same name, since process ids are reused.
    fs::remove_all(home);
    fs::create_directories(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    app.session.sign_in({1, "owner"});
  }
  ~CredentialStore() override { fs::remove_all(home); }

  std::string get() { return outcome(commands::dispatch_command(app, "get_puter_credentials", "{}")); }
  std::string store(const std::string& app_id, const std::string& token) {
    // Dumping through the JSON library escapes tabs, line ends and quotes, so odd tokens reach the
    // command unchanged.
    const nlohmann::json args = {{"appId", app_id}, {"authToken", token}};
    return outcome(commands::dispatch_command(app, "store_puter_credentials", args.dump()));
  }

  fs::path home;
  commands::AppState app;
};

TEST_F(CredentialStore, GivesBackExactlyWhatWasStoredLast) {
  EXPECT_EQ(get(), "null");
  EXPECT_EQ(store("  شناسه‌ی برنامه ", "\ttoken with spaces \n"), "null");
  EXPECT_EQ(get(), nlohmann::json::array({"  شناسه‌ی برنامه ", "\ttoken with spaces \n"}).dump());
  EXPECT_EQ(store("second-id", ""), "null");
  // An empty token counts as stored: the answer is a pair, not null.
  EXPECT_EQ(get(), R"(["second-id",""])");
  EXPECT_EQ(outcome(commands::dispatch_command(app, "store_puter_credentials", R"({"appId":"x"})")),
            "error: invalid args `authToken` for command `store_puter_credentials`: command store_puter_credentials "
            "missing required key authToken");
  // The refused call has left the earlier pair in place.
  EXPECT_EQ(get(), R"(["second-id",""])");
}

TEST_F(CredentialStore, KeepsNothingInTheClearAndOnlyForItsOwner) {
  ASSERT_EQ(store("visible-app-id-123", "secret-token-456"), "null");
  const fs::path folder = util::data_folder_path();
  const std::string stored = test::file_text(credential_store_path());
  EXPECT_EQ(stored.find("visible-app-id-123"), std::string::npos) << stored;
  EXPECT_EQ(stored.find("secret-token-456"), std::string::npos) << stored;
  // Read and write for the owner alone; the folder below also needs the execute bit to be entered,
  // hence 0700.
  EXPECT_EQ(test::file_mode(credential_store_path()), 0600u);
  EXPECT_EQ(test::file_mode(folder / "secret.key"), 0600u);
  EXPECT_EQ(test::file_mode(folder), 0700u);
}

TEST_F(CredentialStore, AnswersNullWhenAnEntryIsMissing) {
  const auto sealed = protect_text("app-only");
  ASSERT_TRUE(sealed.has_value()) << sealed.error();
  const CredentialValue app_id_only[] = {{{"tessaro_app", "puter_app_id"}, *sealed}};
  ASSERT_TRUE(write_credentials(app_id_only).has_value());
  // One half of the pair is not enough for an answer.
  EXPECT_EQ(get(), "null");

  // A value written by hand, not sealed, is taken as it is.
  const CredentialValue plain_token[] = {{{"tessaro_app", "puter_auth_token"}, "typed-by-hand"}};
  ASSERT_TRUE(write_credentials(plain_token).has_value());
  // The second write named only the token, yet the app id is still there: write_credentials keeps
  // entries it is not given.
  EXPECT_EQ(get(), R"(["app-only","typed-by-hand"])");
}

TEST_F(CredentialStore, ADamagedStoreIsAnErrorAndTheNextStoreMendsIt) {
  fs::create_directories(util::data_folder_path());
  std::ofstream(credential_store_path()) << "{ not json";
  EXPECT_TRUE(get().starts_with("error: Failed to get Puter app ID: the credential store is damaged")) << get();
  // The temporary stream closes at the end of the statement, so the text is on disk before get()
  // reads it.
  std::ofstream(credential_store_path()) << R"({"tessaro_app": {"puter_app_id": 5, "puter_auth_token": "t"}})";
  EXPECT_TRUE(get().starts_with("error: Failed to get Puter app ID: ")) << get();
  // The app id is readable here, so the error moves on to the token.
  std::ofstream(credential_store_path()) << R"({"tessaro_app": {"puter_app_id": "a", "puter_auth_token": ["t"]}})";
  EXPECT_TRUE(get().starts_with("error: Failed to get Puter auth token: ")) << get();
  EXPECT_EQ(store("id", "token"), "null");
  EXPECT_EQ(get(), R"(["id","token"])");
}

TEST_F(CredentialStore, AFailedWriteIsTheAppIdsError) {
  // A folder where the store's file belongs: the one write of both values fails.
  fs::create_directories(credential_store_path());
  // The text after the last colon is the system's own message for opening a directory as a file.
  EXPECT_EQ(store("id", "token"), "error: Failed to store Puter app ID: Is a directory");
  EXPECT_EQ(get(), "error: Failed to get Puter app ID: Is a directory");
}

}  // namespace
}  // namespace korvel::printing
