/*
 * Tests the updater against a local feed and then its parts alone. A check reads a manifest and
 * compares versions. An install fetches the package, verifies its signature, takes the program out
 * of the archive and puts it in place of the target file. The fixture supplies the feed, a signing
 * key and a target with known contents, so a test can tell by that file and by what else lies in
 * the folder whether an install took effect. Signatures, versions and archives are tested at the
 * end on strings in memory.
 */
#include <gtest/gtest.h>

#include <sodium.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/plugins/update/minisign.h"
#include "shell/plugins/update/updater.h"
#include "shell/plugins/update/version.h"
#include "shell/plugins/update/zip.h"
#include "shell/support/update_feed.h"

namespace korvel::shell::update {
namespace {

namespace fs = std::filesystem;
using testing::FeedServer;
using testing::TestKey;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The arguments are pasted into the JSON without escaping, so they must not contain quotes or
// backslashes.
std::string manifest(const std::string& version, const std::string& url, const std::string& signature) {
  return R"({"version":")" + version + R"(","notes":"Fixes","pub_date":"2026-01-02T03:04:05Z","platforms":{")" +
         std::string(platform_key()) + R"(":{"url":")" + url + R"(","signature":")" + signature + R"("}}})";
}

// A running program file, a feed on the loopback address and an updater pointed at both.
class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("korvel-update-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    target_ = folder_ / "korvel";
    std::ofstream(target_) << "old program";
    // The program lies in a subfolder and behind another file, so an updater that took the first
    // entry, or wanted an exact path, would fail.
    package_ = testing::make_zip({{"README", "notes"}, {"bin/korvel", new_program_}}, true);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Each call makes a new updater at version 20.0.2 that accepts plain http. The endpoints may be
  // empty for an install, because a release carries its own URL.
  Updater updater(std::vector<std::string> endpoints) const {
    return Updater(
        {std::move(endpoints), key_.public_key(), "20.0.2", target_, "korvel", std::string(platform_key()), true});
  }
  // Serves the manifest only. A test that goes on to install has to serve the package at the path
  // itself.
  Updater publishing(const std::string& version, const std::string& signature, const std::string& path = "/pkg.zip") {
    feed_.serve("/latest.json", manifest(version, feed_.url(path), signature));
    return updater({feed_.url("/latest.json")});
  }
  // Lists what lies beside the target. After an install or a failed one this should be empty, so a
  // forgotten download or half-written program shows up here.
  std::vector<fs::path> leftovers() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path() != target_) out.push_back(entry.path());
    }
    return out;
  }

  fs::path folder_;
  fs::path target_;
  // Unpacks to 100,011 bytes but packs very small, so the package size and the program size cannot
  // be mistaken for each other. The distinct ending shows that the last bytes arrived.
  const std::string new_program_ = std::string(100000, 'k') + "new program";
  std::string package_;
  TestKey key_;
  FeedServer feed_;
};

TEST_F(UpdaterTest, OnlyANewerVersionIsAnUpdate) {
  // A pre-release sorts below its own release, so 20.0.2-beta.1 is no update to 20.0.2, while
  // 20.0.3-rc.1 is one. A leading "v" is accepted.
  const std::pair<const char*, bool> cases[] = {
      {"20.0.3", true},  {"21.0.0", true},  {"v20.1.0", true},        {"20.0.2", false},
      {"20.0.1", false}, {"19.9.9", false}, {"20.0.2-beta.1", false}, {"20.0.3-rc.1", true},
  };
  for (const auto& [version, newer] : cases) {
    auto found = publishing(version, key_.sign(package_)).check();
    // The result has two layers: an error if no manifest could be read, and an empty value if one
    // was read but is not newer.
    ASSERT_TRUE(found) << version << ": " << found.error();
    ASSERT_EQ(found->has_value(), newer) << version;
    if (newer) {
      // The version is reported as the manifest wrote it, so "v20.1.0" keeps its "v".
      EXPECT_EQ((*found)->version, version);
      EXPECT_EQ((*found)->notes, "Fixes");
      EXPECT_EQ((*found)->date, "2026-01-02T03:04:05Z");
    }
  }
}

TEST_F(UpdaterTest, NoValidManifestIsTheFixedText) {
  feed_.serve("/broken.json", "{not json");
  feed_.serve("/other-platform.json", R"({"version":"21.0.0","platforms":{"plan9-mips":{"url":"x","signature":"y"}}})");
  // Four ways to fail with one text: a 404, text that is not JSON, a newer version without an
  // entry for this platform, and an address where no feed is expected to listen.
  for (const std::string& endpoint :
       {feed_.url("/missing.json"), feed_.url("/broken.json"), feed_.url("/other-platform.json"),
        std::string("http://127.0.0.1:1/latest.json")}) {
    auto found = updater({endpoint}).check();
    ASSERT_FALSE(found) << endpoint;
    EXPECT_EQ(found.error(), kNoValidManifest);
  }
  // A later endpoint stands in for a failing one.
  feed_.serve("/good.json", manifest("20.0.9", feed_.url("/pkg.zip"), key_.sign(package_)));
  auto found = updater({feed_.url("/missing.json"), feed_.url("/good.json")}).check();
  ASSERT_TRUE(found && found->has_value());
}

TEST_F(UpdaterTest, PlainHttpIsRefusedUnlessAllowed) {
  feed_.serve("/pkg.zip", package_);
  // The last setting is left out here, which leaves plain http refused.
  Updater strict(
      {{feed_.url("/latest.json")}, key_.public_key(), "20.0.2", target_, "korvel", std::string(platform_key())});
  // Called for the manifest it serves; the updater it returns is dropped. With a valid newer
  // release on offer, the refusal below comes from the address alone.
  publishing("20.1.0", key_.sign(package_));
  EXPECT_EQ(strict.check(), fail(std::string(kNoValidManifest)));
  // Built by hand to skip the check, so the download has to refuse plain http by itself.
  Release release{"20.1.0", std::nullopt, std::nullopt, feed_.url("/pkg.zip"), key_.sign(package_), "{}"};
  EXPECT_FALSE(strict.download_and_install(release, {}));
  EXPECT_EQ(read_file(target_), "old program");
  // The client itself keeps to HTTPS, so a redirect cannot lead a strict fetch onto plain http.
  EXPECT_FALSE(http_get(feed_.url("/pkg.zip"), false));
  // The same address works once http is allowed, so the refusal above was not caused by a missing
  // file.
  EXPECT_EQ(http_get(feed_.url("/pkg.zip"), true), package_);
}

TEST_F(UpdaterTest, AGoodSignatureInstallsWithProgressEvents) {
  feed_.serve("/pkg.zip", package_);
  auto feed = publishing("20.1.0", key_.sign(package_));
  auto release = feed.check();
  ASSERT_TRUE(release && release->has_value());

  std::optional<std::uint64_t> announced;
  int starts = 0;
  std::size_t received = 0;
  DownloadEvents events{[&](std::optional<std::uint64_t> length) {
                          ++starts;
                          announced = length;
                        },
                        [&](std::size_t chunk) { received += chunk; }};
  auto installed = feed.download_and_install(**release, events);
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(read_file(target_), new_program_);
  // The old file was created without the execute bit, so the install has to set it.
  EXPECT_EQ(fs::status(target_).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(announced, package_.size());
  // Progress counts the bytes of the package as transferred, not those of the unpacked program.
  EXPECT_EQ(received, package_.size());
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(UpdaterTest, NothingIsInstalledUnlessEveryStepHolds) {
  TestKey stranger;
  std::string tampered = package_;
  // Flips one bit and keeps the length, so only the signature can reveal the change.
  tampered[tampered.size() / 2] ^= 1;
  feed_.serve("/pkg.zip", package_);
  feed_.serve("/tampered.zip", tampered);
  feed_.serve_truncated("/truncated.zip", package_);
  feed_.serve("/no-program.zip", testing::make_zip({{"README", "notes"}}, false));
  struct Case {
    const char* name;
    std::string path;
    std::string signature;
  };
  // The cases stop at different steps. The archive without the program is signed correctly, so it
  // passes verification and fails at extraction. The truncated one fails although its signature
  // matches the full package.
  const Case cases[] = {
      {"signed by another key", "/pkg.zip", stranger.sign(package_)},
      {"package changed after signing", "/tampered.zip", key_.sign(package_)},
      {"truncated download", "/truncated.zip", key_.sign(package_)},
      {"archive without the program", "/no-program.zip", key_.sign(testing::make_zip({{"README", "notes"}}, false))},
      {"signature not base64", "/pkg.zip", "%%%"},
  };
  for (const Case& c : cases) {
    Release release{"20.1.0", std::nullopt, std::nullopt, feed_.url(c.path), c.signature, "{}"};
    auto installed = updater({}).download_and_install(release, {});
    EXPECT_FALSE(installed) << c.name;
    // The cases share one folder, so the old program must survive each of them for the next to
    // start from the same state.
    EXPECT_EQ(read_file(target_), "old program") << c.name;
    EXPECT_TRUE(leftovers().empty()) << c.name;
  }
}

TEST_F(UpdaterTest, AnErrorAnswerIsNoDownload) {
  // Its page is neither reported as progress nor taken for the package.
  feed_.serve_error("/gone.zip", 410, std::string(5000, 'x'));
  int events = 0;
  // Both callbacks raise the same counter, so zero at the end means neither a start nor a chunk
  // was reported.
  DownloadEvents counting{[&](std::optional<std::uint64_t>) { ++events; }, [&](std::size_t) { ++events; }};
  Release release{"20.1.0", std::nullopt, std::nullopt, feed_.url("/gone.zip"), key_.sign(package_), "{}"};
  auto installed = updater({}).download_and_install(release, counting);
  ASSERT_FALSE(installed);
  EXPECT_NE(installed.error().find("410"), std::string::npos) << installed.error();
  EXPECT_EQ(events, 0);
  EXPECT_EQ(read_file(target_), "old program");
}

TEST(Minisign, BothSignatureFormsAndTheTrustedComment) {
  TestKey key;
  const std::string data = "package bytes";
  EXPECT_TRUE(verify_minisign(data, key.sign(data), key.public_key()));
  // The form is chosen by the mark inside the signature, so the caller does not say which one was
  // used.
  EXPECT_TRUE(verify_minisign(data, key.sign(data, true), key.public_key()));
  EXPECT_FALSE(verify_minisign(data + "!", key.sign(data), key.public_key()));
  EXPECT_FALSE(verify_minisign(data + "!", key.sign(data, true), key.public_key()));

  // The same signature line under another trusted comment.
  auto decode = [](const std::string& b64) {
    // Decoded text is shorter than its base64, so this buffer is large enough and is cut to the
    // real size afterwards.
    std::string text(b64.size(), '\0');
    std::size_t size = 0;
    sodium_base642bin(reinterpret_cast<unsigned char*>(text.data()), text.size(), b64.data(), b64.size(), nullptr,
                      &size, nullptr, sodium_base64_VARIANT_ORIGINAL);
    text.resize(size);
    return text;
  };
  // Undoes the outer encoding only. The signature lines within the file stay in base64, so the
  // comment can be edited as plain text.
  std::string file = decode(key.sign(data));
  auto at = file.find("timestamp:0");
  ASSERT_NE(at, std::string::npos);
  // Both texts are 11 characters long, so one digit changes and the rest of the file stays as it
  // was.
  file.replace(at, 11, "timestamp:9");
  std::string forged(sodium_base64_encoded_len(file.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(forged.data(), forged.size(), reinterpret_cast<const unsigned char*>(file.data()), file.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  forged.pop_back();
  // The data still matches its own signature. Only the second signature, which covers the comment,
  // fails, and it has its own error text.
  auto checked = verify_minisign(data, forged, key.public_key());
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error(), "Signature verification failed: the trusted comment does not match");
}

TEST(Version, Precedence) {
  // A shorter pre-release comes first, numbers come before words, and numeric parts compare by
  // value, so beta.2 is below beta.11 and 1.9.0 below 1.10.0. A release is above its pre-releases.
  const std::pair<const char*, const char*> ordered[] = {
      {"1.0.0-alpha", "1.0.0-alpha.1"},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta"},
      {"1.0.0-beta.2", "1.0.0-beta.11"},
      {"1.0.0-rc.1", "1.0.0"},
      {"1.9.0", "1.10.0"},
      {"20.0.2", "20.0.10"},
  };
  for (const auto& [lower, higher] : ordered) {
    // Results are dereferenced without a check, so the table may hold only versions that parse.
    // The reverse comparison catches a compare that gives one sign for both orders.
    EXPECT_LT(compare(*parse_version(lower), *parse_version(higher)), 0) << lower << " < " << higher;
    EXPECT_GT(compare(*parse_version(higher), *parse_version(lower)), 0) << higher << " > " << lower;
  }
  // Build metadata after "+" has no part in the order.
  EXPECT_EQ(compare(*parse_version("1.2.3+build.7"), *parse_version("1.2.3")), 0);
  // Covers missing parts, a leading zero, letters in place of numbers, and empty pre-release
  // parts.
  for (const char* bad : {"", "1", "1.2", "1.2.x", "01.2.3", "1.2.3-", "1.2.3-a..b", "a.b.c"}) {
    EXPECT_FALSE(parse_version(bad)) << bad;
  }
}

TEST(Zip, StoredAndDeflatedEntries) {
  for (bool deflate : {false, true}) {
    std::string archive = testing::make_zip({{"dir/korvel", "program"}, {"other", "x"}}, deflate);
    // The entry is "dir/korvel", so the name is matched against the last part of the path.
    EXPECT_EQ(extract_from_zip(archive, "korvel"), "program");
    EXPECT_FALSE(extract_from_zip(archive, "missing"));
    // A zip reader starts from the end record, which the cut removes along with the directory.
    EXPECT_FALSE(extract_from_zip(archive.substr(0, archive.size() / 2), "korvel"));
  }
  EXPECT_FALSE(extract_from_zip("", "korvel"));
}

}  // namespace
}  // namespace korvel::shell::update
