/*
 * Runs the dialog, file and updater plugins through a registry, with the test thread in the role
 * of the main loop. A call starts a command and then runs the work posted to the queue until the
 * command has answered. Messages sent to a channel are gathered in a list for the test to compare.
 * The updater reads a loopback feed signed with the fixture's own key and replaces a file in a
 * temporary folder, so a test publishes a version before it asks for one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "shell/plugins/plugin.h"
#include "shell/support/fixture.h"
#include "shell/support/update_feed.h"

namespace korvel::shell {
namespace {

namespace fs = std::filesystem;

// A stand-in for the main loop: work posted from the plugins' workers waits here
// until the test runs it, as GTK's loop would.
class MainQueue {
 public:
  // May be called from any thread. Work runs in the order it was posted, on the thread that is in
  // run_until.
  void post(std::function<void()> work) {
    std::lock_guard<std::mutex> hold(mutex_);
    queue_.push_back(std::move(work));
    ready_.notify_one();
  }
  // Runs posted work until `done` holds.
  void run_until(const std::function<bool()>& done) {
    // The condition is looked at only between pieces of work, so it has to come true through work
    // run here or before the call. A change made elsewhere without a post would leave the wait
    // below asleep, and there is no timeout.
    while (!done()) {
      std::unique_lock<std::mutex> hold(mutex_);
      ready_.wait(hold, [&] { return !queue_.empty(); });
      auto work = std::move(queue_.front());
      queue_.pop_front();
      // Work may post more work, and post takes this same mutex, so running it under the lock
      // would deadlock.
      hold.unlock();
      work();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
};

class PluginsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("korvel-plugins-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    target_ = folder_ / "korvel";
    std::ofstream(target_) << "old program";
    // Set before build_app_context, so that a context reading the variable while it is built gets
    // the test's folder.
    setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);  // the app-data folder of this test alone
    context_.emplace(build_app_context(fixture_assets()));
    host_.context = &*context_;
    host_.automation = true;
    host_.run_on_main = [this](std::function<void()> work) { main_.post(std::move(work)); };
    host_.send_to_channel = [this](std::int64_t channel, std::string message) {
      channel_messages_.push_back(std::to_string(channel) + ":" + message);
    };
    // The final true allows plain http, which the loopback feed speaks. The updater refuses such
    // URLs when it is left out.
    update::UpdaterSettings settings{{feed_.url("/latest.json")},
                                     key_.public_key(),
                                     "20.0.2",
                                     target_,
                                     "korvel",
                                     std::string(update::platform_key()),
                                     true};
    for (const Plugin& plugin : {dialog_plugin(), fs_plugin(), updater_plugin(settings)}) {
      ASSERT_TRUE(plugin.install(registry_, host_)) << plugin.name;
    }
  }
  void TearDown() override {
    fs::remove_all(folder_);
    unsetenv("KORVEL_AUTOMATION_DIALOG_PATH");
    unsetenv("XDG_DATA_HOME");
  }

  // Calls a plugin command and waits for its one answer.
  Result<std::string> call(const std::string& name, const nlohmann::json& args = nlohmann::json::object()) {
    const PluginCommand* command = registry_.find(name);
    // An unknown name fails at once, as no answer would ever arrive to end the wait.
    if (command == nullptr) return fail("no command " + name);
    // The callback below holds a reference to this local, so the function must not return before
    // the answer is in.
    std::optional<Result<std::string>> answer;
    (*command)(args, [&](Result<std::string> a) { answer = std::move(a); });
    main_.run_until([&] { return answer.has_value(); });
    return *answer;
  }

  // Serves a package and a manifest whose signature covers exactly those bytes. A second call
  // replaces both, which lets one test move from no update to an update. The package stays in a
  // member because its size is compared later.
  void publish(const std::string& version) {
    package_ = testing::make_zip({{"korvel", "new program"}}, true);
    feed_.serve("/pkg.zip", package_);
    feed_.serve("/latest.json", R"({"version":")" + version + R"(","notes":"n","platforms":{")" +
                                    std::string(update::platform_key()) + R"(":{"url":")" + feed_.url("/pkg.zip") +
                                    R"(","signature":")" + key_.sign(package_) + R"("}}})");
  }

  fs::path folder_;
  fs::path target_;
  std::string package_;
  testing::TestKey key_;
  testing::FeedServer feed_;
  // The context, the queue and the host are declared before the registry, so they are destroyed
  // after it and outlive the commands it holds.
  std::optional<AppContext> context_;
  MainQueue main_;
  PluginHost host_;
  PluginRegistry registry_;
  std::vector<std::string> channel_messages_;
};

TEST_F(PluginsTest, UpdateCheckAndInstallThroughThePlugin) {
  // Equal to the installed version, so the check answers null and there is nothing to install.
  publish("20.0.2");
  EXPECT_EQ(call("plugin:updater|check"), "null");
  EXPECT_EQ(call("plugin:updater|download_and_install", {{"onEvent", 7}}), fail("No update available"));

  publish("20.1.0");
  auto found = call("plugin:updater|check");
  ASSERT_TRUE(found) << found.error();
  auto description = nlohmann::json::parse(*found);
  EXPECT_EQ(description["currentVersion"], "20.0.2");
  EXPECT_EQ(description["version"], "20.1.0");
  EXPECT_EQ(description["body"], "n");
  EXPECT_TRUE(description["date"].is_null());
  EXPECT_EQ(description["rawJson"]["version"], "20.1.0");

  // The rid from the check tells the install which found release is meant.
  auto installed = call("plugin:updater|download_and_install", {{"rid", description["rid"]}, {"onEvent", 7}});
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(*installed, "null");
  std::ifstream in(target_);
  std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(program, "new program");

  // One start, at least one progress message and one finish. The number of chunks depends on the
  // transfer, so only the lower bound is fixed, and it makes index 1 below valid.
  ASSERT_GE(channel_messages_.size(), 3u);
  // The 7 is the onEvent channel, put in front by the fixture's send_to_channel.
  EXPECT_EQ(channel_messages_.front(),
            "7:{\"event\":\"Started\",\"data\":{\"contentLength\":" + std::to_string(package_.size()) + "}}");
  EXPECT_EQ(channel_messages_.back(), "7:{\"event\":\"Finished\"}");
  // Searching from position 0 compares the beginning only, since the chunk length after it can
  // vary.
  EXPECT_EQ(channel_messages_[1].rfind("7:{\"event\":\"Progress\",\"data\":{\"chunkLength\":", 0), 0u);
}

TEST_F(PluginsTest, CheckFailureIsTheFixedText) {
  // Nothing was published, so the feed answers 404 for the manifest.
  EXPECT_EQ(call("plugin:updater|check"), fail("Could not fetch a valid release JSON from the remote"));
}

TEST_F(PluginsTest, DialogsAnswerFromTheTestInAutomationMode) {
  // With no path in the environment the dialog answers null, whatever name was suggested.
  EXPECT_EQ(call("plugin:dialog|save", {{"options", {{"defaultPath", "db-backup-2026-01-01.sql"}}}}), "null");
  setenv("KORVEL_AUTOMATION_DIALOG_PATH", "/tmp/backup \"1\".sql", 1);
  EXPECT_EQ(call("plugin:dialog|save"), R"("/tmp/backup \"1\".sql")");
  EXPECT_EQ(call("plugin:dialog|open", {{"options", {{"directory", true}}}}), R"("/tmp/backup \"1\".sql")");
  // Asking for multiple files turns the answer into an array, even for a single path.
  EXPECT_EQ(call("plugin:dialog|open", {{"options", {{"multiple", true}}}}), R"(["/tmp/backup \"1\".sql"])");
}

TEST_F(PluginsTest, FilePluginStaysInsideItsScope) {
  const fs::path inside = context_->app_data / "plugin-test.txt";
  fs::create_directories(context_->app_data);
  EXPECT_EQ(call("plugin:fs|write_file", {{"path", inside.string()}, {"data", "hi"}}), "null");
  // The text was stored as its bytes and comes back as numbers: "h" is 104 and "i" is 105.
  EXPECT_EQ(call("plugin:fs|read_file", {{"path", inside.string()}}), "[104,105]");
  // A value beyond a byte is refused, not cut down to one (2^32 + 104 is not "h").
  EXPECT_EQ(call("plugin:fs|write_file", {{"path", inside.string()}, {"data", nlohmann::json::array({4294967400u})}}),
            fail("invalid args `data` for command `write_file`: expected bytes"));
  // The refused write left the earlier bytes alone, so the data has to be checked before the file
  // is opened for writing.
  EXPECT_EQ(call("plugin:fs|read_file", {{"path", inside.string()}}), "[104,105]");
  fs::remove(inside);
  // The folder itself is in scope, so this gets past the path check and fails at opening instead.
  EXPECT_EQ(call("plugin:fs|read_file", {{"path", context_->app_data.string()}}),
            fail("failed to open file at path: " + context_->app_data.string()));

  const fs::path outside = folder_ / "outside.txt";
  EXPECT_EQ(call("plugin:fs|write_file", {{"path", outside.string()}, {"data", "x"}}),
            fail("forbidden path: " + outside.string()));
  // The scope is checked before the file is created, so a refusal leaves no empty file behind.
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_EQ(call("plugin:fs|read_file", {{"path", "/etc/hostname"}}), fail("forbidden path: /etc/hostname"));
}

}  // namespace
}  // namespace korvel::shell
