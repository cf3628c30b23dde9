#pragma once
// The test run's private MariaDB when its info file is there (after
// `ctest -R test_mariadb_start`, or KORVEL_TEST_DB_INFO naming one); otherwise a
// private server of the benchmark's own, started here and stopped at the end.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/mariadb_server.h"

namespace korvel::bench {

class OwnServer {
 public:
  OwnServer() {
    const char* env = std::getenv("KORVEL_TEST_DB_INFO");
    if (env != nullptr && std::filesystem::exists(env)) return;
    info_ = "/tmp/korvel-bench-" + std::to_string(::getpid()) + ".info";
    if (auto started = test::start_server(info_); !started) {
      std::fprintf(stderr, "%s\n", started.error().c_str());
      info_.clear();
      ready_ = false;
      return;
    }
    ::setenv("KORVEL_TEST_DB_INFO", info_.c_str(), 1);
  }
  ~OwnServer() {
    if (!info_.empty()) (void)test::stop_server(info_);
  }
  OwnServer(const OwnServer&) = delete;
  OwnServer& operator=(const OwnServer&) = delete;

  bool ready() const { return ready_; }

 private:
  std::string info_;
  bool ready_ = true;
};

}  // namespace korvel::bench
