// Which page the server serves and what its log says, and the exact lines of a server
// that finds its port taken.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "server/ai_page.h"
#include "server/ai_server.h"
#include "server/test_ports.h"

namespace korvel::server {
namespace {

namespace fs = std::filesystem;
using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

// Both lines are expected together and in this order whenever no candidate file is used.
constexpr std::string_view kEmbeddedLines = "📄 Using embedded ai.html content\n📄 Serving embedded ai.html content\n";

// Gives each test three empty folders to place pages in. The process id in the name keeps test
// runs at the same time apart.
struct PageFolders : ::testing::Test {
  PageFolders() {
    root = fs::temp_directory_path() / ("korvel-ai-page-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left behind.
    fs::remove_all(root);
    for (const char* name : {"first", "second", "third"}) fs::create_directories(root / name);
  }
  ~PageFolders() override { fs::remove_all(root); }

  std::vector<fs::path> candidates() const {
    // The order is the order of preference.
    return {root / "first" / "ai.html", root / "second" / "ai.html", root / "third" / "ai.html"};
  }
  void write(const char* folder, std::string_view text) const {
    // Binary mode writes bytes such as \xFF unchanged. The temporary stream closes at the end of
    // the statement, so the file is complete before find() reads it.
    std::ofstream(root / folder / "ai.html", std::ios::binary) << text;
  }
  // The page found, with what the log said.
  std::pair<std::string, std::string> find() const {
    // GoogleTest allows one stdout capture at a time, so each one is ended by GetCapturedStdout
    // before find() returns and the next call can start another.
    CaptureStdout();
    std::string page = find_ai_page(candidates(), "https://sdk.example/v2/", 5021);
    return {page, GetCapturedStdout()};
  }

  fs::path root;
};

TEST_F(PageFolders, TheFirstPageThatExistsIsServed) {
  // The first folder stays empty, so the search has to pass over it and then stop before the
  // third.
  write("second", "<p>second</p>");
  write("third", "<p>third</p>");
  const auto [page, log] = find();
  EXPECT_EQ(page, "<p>second</p>");
  EXPECT_EQ(log, "📄 Serving ai.html from file: " + (root / "second" / "ai.html").string() + "\n");
}

TEST_F(PageFolders, WithoutAReadablePageTheBuiltInOneIsServed) {
  const auto [none, none_log] = find();
  EXPECT_EQ(none, embedded_ai_page("https://sdk.example/v2/", 5021));
  EXPECT_EQ(none_log, kEmbeddedLines);
  EXPECT_NE(none.find("<title>AI Chat</title>"), std::string::npos);

  // A folder, or a file that is not UTF-8, in the first place that exists: later pages are not tried.
  write("third", "<p>third</p>");
  // A directory with the page's name exists but cannot be read as a file.
  fs::create_directories(root / "second" / "ai.html");
  EXPECT_EQ(find().second, kEmbeddedLines);
  fs::remove_all(root / "second" / "ai.html");
  // The byte 0xFF never occurs in valid UTF-8. The good page in the third folder is still there,
  // which shows that the search does not move on.
  write("first", "<p>\xFF</p>");
  EXPECT_EQ(find().second, kEmbeddedLines);
}

TEST(BuiltInPage, KeepsTheSdkAddressAnAttributeValue) {
  // The quote and the bracket in this address would end the src attribute and start a new element
  // if they were copied into the page as they are.
  const std::string page = embedded_ai_page(R"(https://sdk.example/v2/"><script>alert(1)</script>)", 5021);
  EXPECT_NE(page.find(R"(src="https://sdk.example/v2/&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;")"),
            std::string::npos);
  EXPECT_EQ(page.find("<script>alert(1)"), std::string::npos);
}

// Another program holds the port, even one that shares ports with SO_REUSEPORT.
TEST(TakenPort, TheServerSaysWhyAndTheThreadEnds) {
  // The port is free at this moment; the socket below then takes it before the server tries to.
  const std::uint16_t port = test::free_port();
  const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  ::setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  ::setsockopt(holder, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Port and address go into the structure in network byte order, hence htons and htonl.
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Listening makes the holder a real server on the port, not just a bound socket.
  ASSERT_EQ(::listen(holder, 1), 0);

  AiServerConfig config;
  config.port = port;
  CaptureStderr();
  // Called directly and not on a thread of its own: the failed bind makes it return. Had the
  // server started, this call would not come back and the test would hang.
  run_ai_server_thread(config);
  const std::string address_text = "127.0.0.1:" + std::to_string(port);
  // Two reports arrive in a row, one about the bind and one about the start, and both carry the
  // system's error text. The comparison is exact, down to the last newline.
  EXPECT_EQ(GetCapturedStderr(), "❌ Failed to bind to " + address_text +
                                     ": Address already in use\n"
                                     "   This might be because:\n"
                                     "   - The port is already in use\n"
                                     "   - You don't have permission to bind to this port\n"
                                     "   - A firewall is blocking the connection\n"
                                     "❌ Failed to start AI server: Address already in use\n"
                                     "   The server will not be available at http://" +
                                     address_text + "/ai.html\n");
  ::close(holder);
}

}  // namespace
}  // namespace korvel::server
