/*
 * Builds an Authority from the window capability and a temporary app-data folder, then checks
 * which commands it lets a window call and which files and URLs it accepts. Command checks take a
 * name, a window and an origin, and a refusal carries a text that is compared word for word. The
 * file tests need the folder on disk, which the fixture makes before a test and removes after it.
 * The glob matcher is tested apart, on plain strings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/app_config.h"
#include "shell/permissions.h"

namespace korvel::shell {
namespace {

namespace fs = std::filesystem;

class PermissionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder. Tests
    // in one process reuse the name, so TearDown has to clear it.
    app_data_ = fs::temp_directory_path() / ("korvel-scope-" + std::to_string(::getpid()));
    fs::create_directories(app_data_ / "inner");
  }
  void TearDown() override { fs::remove_all(app_data_); }

  fs::path app_data_;
};

TEST_F(PermissionsTest, TheWindowHoldsExactlyTheGrantedCommands) {
  Authority authority(window_capability(), app_data_);
  // Pins the size of the grant list, so a command added to or dropped from the capability fails
  // here until the number is changed too.
  EXPECT_EQ(authority.allowed().size(), 103u);
  // Stops the test before at() below, which throws on a missing key.
  ASSERT_TRUE(authority.allowed().contains("plugin:dialog|save"));
  EXPECT_EQ(authority.allowed().at("plugin:dialog|save").size(), 2u);

  for (const char* granted :
       {"plugin:app|version", "plugin:dialog|open", "plugin:dialog|save", "plugin:updater|check",
        "plugin:updater|download_and_install", "plugin:fs|read_file", "plugin:fs|write_file", "plugin:opener|open_url",
        "plugin:window|is_fullscreen", "plugin:window|internal_toggle_maximize"}) {
    EXPECT_TRUE(authority.check(granted, "main", Origin::Local)) << granted;
  }
}

TEST_F(PermissionsTest, RefusalsNameTheCommand) {
  Authority authority(window_capability(), app_data_);
  struct Case {
    const char* command;
    const char* window;
    Origin origin;
  };
  const Case cases[] = {
      {"plugin:window|set_title", "main", Origin::Local},  // in no grant: windows are read-only
      {"plugin:window|close", "main", Origin::Local},
      {"plugin:keychain|get_item", "main", Origin::Local},  // nothing of the keychain is granted
      {"plugin:fs|remove", "main", Origin::Local},
      {"plugin:opener|open_path", "main", Origin::Local},
      {"plugin:app|version", "other", Origin::Local},  // another window
      {"plugin:app|version", "main", Origin::Remote},  // a page from elsewhere
      {"plugin:dialog|save", "main", Origin::Remote},
  };
  for (const Case& c : cases) {
    auto checked = authority.check(c.command, c.window, c.origin);
    ASSERT_FALSE(checked) << c.command;
    // The text is the same whether the command, the window or the origin caused the refusal.
    EXPECT_EQ(checked.error(), std::string("Command ") + c.command + " not allowed by ACL");
  }
}

TEST_F(PermissionsTest, FileScopeIsTheAppDataFolderAndItsDirectEntries) {
  Authority authority(window_capability(), app_data_);
  EXPECT_TRUE(authority.file_in_scope(app_data_));
  EXPECT_TRUE(authority.file_in_scope(app_data_ / "notes.txt"));
  EXPECT_TRUE(authority.file_in_scope(app_data_ / "inner"));
  // The scope reaches one level down: "inner" is a direct entry, a file within it is not.
  EXPECT_FALSE(authority.file_in_scope(app_data_ / "inner" / "deeper.txt"));
  // As text this path starts with the folder, so ".." must be resolved before comparing.
  EXPECT_FALSE(authority.file_in_scope(app_data_ / ".." / "outside.txt"));
  EXPECT_FALSE(authority.file_in_scope(app_data_.parent_path()));
  EXPECT_FALSE(authority.file_in_scope("/etc/passwd"));
  EXPECT_FALSE(authority.file_in_scope("notes.txt"));  // relative paths name no fixed place
  // Shares the folder's leading characters but not the separator after them, so a bare prefix
  // comparison would accept it.
  EXPECT_FALSE(authority.file_in_scope(app_data_.string() + "-sibling/x"));

  // A link inside the folder that leads out of it is outside.
  fs::create_symlink("/etc", app_data_ / "link");
  EXPECT_FALSE(authority.file_in_scope(app_data_ / "link" / "passwd"));
}

TEST_F(PermissionsTest, OpenerScopeIsItsFourPatterns) {
  Authority authority(window_capability(), app_data_);
  for (const char* url : {"https://example.com/a?b", "http://localhost:5021/", "mailto:a@b.c", "tel:+93700"}) {
    EXPECT_TRUE(authority.url_in_scope(url)) << url;
  }
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x", "app://localhost/", "HTTPS://x"}) {
    EXPECT_FALSE(authority.url_in_scope(url)) << url;
  }
}

TEST(GlobMatch, StarsAndSeparators) {
  EXPECT_TRUE(glob_match("main", "main", true));
  EXPECT_FALSE(glob_match("main", "mains", true));
  EXPECT_TRUE(glob_match("a/*", "a/b", false));
  // With false as the last argument a star stops at "/", with true it crosses it.
  EXPECT_FALSE(glob_match("a/*", "a/b/c", false));
  EXPECT_TRUE(glob_match("a/*", "a/b/c", true));
  // The first star takes "zz" and the second "q". Without the final "y", as in the next line, no
  // split fits.
  EXPECT_TRUE(glob_match("*x*y", "zzxqy", true));
  EXPECT_FALSE(glob_match("*x*y", "zzxq", true));
}

}  // namespace
}  // namespace korvel::shell
