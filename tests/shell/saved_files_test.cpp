/*
 * Checks how a suggested name is reduced to a plain file name, and how a free name is then claimed
 * in a folder. The first part compares strings only. The second works in a fresh temporary folder,
 * where a claim leaves an empty file that makes the name taken for the next claim.
 */
#include "shell/saved_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace korvel::shell {
namespace {

namespace fs = std::filesystem;

TEST(SafeFileName, KeepsOnlyAPlainNameInsideTheFolder) {
  struct Case {
    std::string_view suggested;
    std::string_view name;
  };
  // Both kinds of slash end a folder part, and what follows the last one is kept. Control
  // characters and outer spaces are dropped. If the rest is empty, "." or "..", the name becomes
  // "download", which is why "folder/" does too.
  const Case cases[] = {
      {"report.xlsx", "report.xlsx"},
      {"گزارش فروش.xlsx", "گزارش فروش.xlsx"},
      {"../../.bashrc", ".bashrc"},
      {"/etc/passwd", "passwd"},
      {"..\\..\\boot.ini", "boot.ini"},
      {"a\nb\tc\x7f.png", "abc.png"},
      {"  padded.pdf  ", "padded.pdf"},
      {"", "download"},
      {".", "download"},
      {"..", "download"},
      {"folder/", "download"},
  };
  for (const auto& c : cases) EXPECT_EQ(safe_file_name(c.suggested), c.name) << c.suggested;
}

TEST(SafeFileName, ALongNameIsCutBetweenCharactersAndKeepsItsExtension) {
  std::string dari;
  for (int i = 0; i < 200; ++i) dari += "ش";  // two bytes each
  // The input is 405 bytes. With 5 for the extension, 235 of the 240 are left, which hold at most
  // 117 whole letters (234 bytes). A letter cut in half would fail the ending check below.
  const std::string name = safe_file_name(dari + ".xlsx");
  EXPECT_LE(name.size(), 240u);
  EXPECT_TRUE(name.ends_with("ش.xlsx")) << name;
}

class FreeName : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/korvel-saved-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path root_;
};

TEST_F(FreeName, TakenNamesAreCountedOnAndNothingIsOverwritten) {
  const fs::path folder = root_ / "Downloads" / "made when missing";
  auto first = claim_free_name(folder, "report.xlsx");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(*first, folder / "report.xlsx");
  write(*first, "kept");
  const char* expected[] = {"report (2).xlsx", "report (3).xlsx"};
  for (const char* name : expected) {
    auto next = claim_free_name(folder, "report.xlsx");
    ASSERT_TRUE(next) << next.error();
    EXPECT_EQ(next->filename(), name);
    // The claim creates the file itself, so the name is already held when the caller starts to
    // write.
    EXPECT_EQ(fs::file_size(*next), 0u);
  }
  EXPECT_EQ(read(folder / "report.xlsx"), "kept");
  struct Case {
    std::string_view name;
    std::string_view second;
  };
  // The count goes before the last extension only. The leading dot of ".env" does not start an
  // extension, so the count goes at the end there.
  const Case forms[] = {{".env", ".env (2)"}, {"README", "README (2)"}, {"archive.tar.gz", "archive.tar (2).gz"}};
  for (const auto& c : forms) {
    ASSERT_TRUE(claim_free_name(folder, c.name));
    auto again = claim_free_name(folder, c.name);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->filename(), c.second);
  }
}

TEST_F(FreeName, AFolderThatCannotBeMadeIsAnError) {
  // A regular file stands where a parent folder is needed, so creation fails whatever rights the
  // user has.
  write(root_ / "a file", "");
  auto refused = claim_free_name(root_ / "a file" / "Downloads", "x.pdf");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("cannot create the folder"), std::string::npos) << refused.error();
}

}  // namespace
}  // namespace korvel::shell
