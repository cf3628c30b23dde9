#pragma once

#include <httplib.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace korvel::shell::testing {

// An Ed25519 key in minisign's form, made fresh for each test.
struct TestKey {
  TestKey();
  // Base64 of the public-key file, as the configuration carries it.
  std::string public_key() const;
  // Base64 of a signature file over `data` (BLAKE2b-prehashed unless `legacy`).
  std::string sign(const std::string& data, bool legacy = false,
                   const std::string& trusted_comment = "timestamp:0\tfile:korvel.zip") const;

  unsigned char pk[32];
  unsigned char sk[64];
  unsigned char key_id[8];
};

// A zip archive of the given files, each stored or deflated.
std::string make_zip(const std::vector<std::pair<std::string, std::string>>& files, bool deflate);

// An HTTP feed on the loopback address with fixed bodies by path. A path listed as
// truncated announces the full length of its body but sends only half of it.
class FeedServer {
 public:
  FeedServer();
  ~FeedServer();
  void serve(const std::string& path, std::string body);
  void serve_truncated(const std::string& path, std::string body);
  // Answers the path with an error status and a page of its own.
  void serve_error(const std::string& path, int status, std::string body);
  std::string url(const std::string& path) const;

 private:
  struct Body {
    std::string bytes;
    bool truncated;
    int status = 200;
  };
  std::mutex mutex_;
  std::map<std::string, Body> bodies_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace korvel::shell::testing
