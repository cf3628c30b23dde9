/*
 * Checks how request paths become embedded assets, comparing the bytes served with the fixture
 * files on disk. serve_path is tested as the forgiving entry, which decodes, completes and falls
 * back to the index page, while find and read take exact keys only. The fixture directory is the
 * reference throughout, so a new file there is covered without touching the tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/asset_serving.h"
#include "shell/support/fixture.h"

namespace korvel::shell {
namespace {

// Gives the file's bytes as they are on disk; a file that cannot be opened gives an empty string.
std::string read_fixture(const std::string& key) {
  // The leading "/" has to go: joining a directory with an absolute path would drop the directory.
  // Binary mode keeps the bytes unchanged.
  std::ifstream in(std::filesystem::path(KORVEL_SHELL_FIXTURE_DIR) / key.substr(1), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AssetServing, RequestPathsFindTheirFile) {
  struct Case {
    const char* request;
    const char* key;
  };
  // The path is decoded and trimmed, then tried as it is, with ".html", and with "/index.html"; if
  // nothing matches, the index page answers. So "/guide/" becomes "/guide" and finds
  // "/guide/index.html", while "/guide//" keeps one slash and falls back.
  const Case cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/assets/probe.js", "/assets/probe.js"},
      {"/assets/probe.js/", "/assets/probe.js"},  // a trailing "/" is dropped
      {"/Quorin%20LOGO.jpeg", "/Quorin LOGO.jpeg"},
      {"/Quorin LOGO.jpeg", "/Quorin LOGO.jpeg"},
      {"/%61ssets/probe.css", "/assets/probe.css"},
      {"/manual", "/manual.html"},      // ".html" appended
      {"/guide", "/guide/index.html"},  // "/index.html" appended
      {"/guide/", "/guide/index.html"},
      {"/dashboard", "/index.html"},  // a screen name shows the page
      {"/assets/index-missing.js", "/index.html"},
      {"/quorin logo.jpeg", "/index.html"},  // keys are case-sensitive
      {"/%zz", "/index.html"},               // a malformed escape stays as it is
      {"index.html", "/index.html"},         // a leading "/" is added when missing
      {"assets/probe.js", "/assets/probe.js"},
      {"//assets/probe.js", "/index.html"},  // only one "/" is added, none taken away
      {"/guide//", "/index.html"},           // only one trailing "/" is dropped
  };
  for (const Case& c : cases) {
    auto served = serve_path(fixture_assets(), c.request);
    ASSERT_TRUE(served) << c.request << ": " << served.error();
    EXPECT_EQ(served->key, c.key) << c.request;
    // The key alone could be right with the wrong content behind it, so the bytes are compared
    // too.
    EXPECT_EQ(served->bytes, read_fixture(c.key)) << c.request;
  }
}

TEST(AssetServing, EveryEmbeddedFileAnswersByteForByte) {
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(KORVEL_SHELL_FIXTURE_DIR)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // Builds the key from the path relative to the fixture directory, with forward slashes and a
    // leading "/", as the assets are keyed.
    const std::string key = "/" + entry.path().lexically_relative(KORVEL_SHELL_FIXTURE_DIR).generic_string();
    auto bytes = fixture_assets().read(key);
    ASSERT_TRUE(bytes) << key;
    EXPECT_EQ(*bytes, read_fixture(key)) << key;
  }
  // Every file on disk was found above, so equal counts also rule out embedded entries without a
  // file.
  EXPECT_EQ(fixture_assets().entries().size(), files);
  // Random bytes grow when compressed, and still come back exactly.
  const AssetEntry* woff2 = fixture_assets().find("/fonts/sample.woff2");
  ASSERT_NE(woff2, nullptr);
  EXPECT_GT(woff2->stored_size, woff2->plain_size);
  // Two keys whose files have the same content must each answer with it.
  EXPECT_EQ(serve_path(fixture_assets(), "/fonts/index.css")->bytes,
            serve_path(fixture_assets(), "/fonts/400.css")->bytes);
}

// Unlike serve_path, find adds no leading "/" and has no fallback, so a near miss is a null
// pointer and read reports an error.
TEST(AssetServing, LookupIsExact) {
  EXPECT_NE(fixture_assets().find("/index.html"), nullptr);
  EXPECT_EQ(fixture_assets().find("index.html"), nullptr);
  EXPECT_EQ(fixture_assets().find("/index.htm"), nullptr);
  EXPECT_FALSE(fixture_assets().read("/nothing"));
}

TEST(AssetServing, ContentTypes) {
  // The type depends on the extension, whatever its case (".JPG" is image/jpeg). A name such as
  // ".gitignore" and unknown extensions get the general binary type.
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-OfPiKE4M.js", "text/javascript"},
      {"/assets/index-B7Cwf6pX.css", "text/css"},
      {"/vite.svg", "image/svg+xml"},
      {"/quorin-logo.png", "image/png"},
      {"/Quorin LOGO.jpeg", "image/jpeg"},
      {"/LOGO.JPG", "image/jpeg"},
      {"/assets/click.mp3", "audio/mpeg"},
      {"/fonts/files/IRANSansWeb.woff", "application/font-woff"},
      {"/fonts/files/IRANSansWeb.woff2", "application/font-woff"},
      {"/fonts/package.json", "application/json"},
      {"/fonts/.gitignore", "application/octet-stream"},
      {"/unknown.bin", "application/octet-stream"},
  };
  for (const auto& [key, type] : cases) EXPECT_EQ(mime_type_for(key), type) << key;
}

// Decoding works on bytes: "%D8%B3" becomes the two UTF-8 bytes of one letter. A "%" not followed
// by two hex digits stays as text, so "100%", "%4" and "%g0" come back unchanged.
TEST(AssetServing, PercentDecoding) {
  EXPECT_EQ(percent_decode("/a%20b"), "/a b");
  EXPECT_EQ(percent_decode("%D8%B3"), "\xD8\xB3");
  EXPECT_EQ(percent_decode("100%"), "100%");
  EXPECT_EQ(percent_decode("%4"), "%4");
  EXPECT_EQ(percent_decode("%g0"), "%g0");
}

}  // namespace
}  // namespace korvel::shell
