// The test run's private MariaDB: `korvel_test_mariadb start|stop INFO_FILE`.
#include <cstdio>
#include <string_view>

#include "support/mariadb_server.h"

// Exit status 2 marks a wrong command line and 1 a start or stop that failed, its reason on
// stderr; 0 means the step was done.
int main(int argc, char** argv) {
  if (argc != 3 || (std::string_view(argv[1]) != "start" && std::string_view(argv[1]) != "stop")) {
    std::fprintf(stderr, "usage: %s start|stop INFO_FILE\n", argv[0]);
    return 2;
  }
  auto done =
      std::string_view(argv[1]) == "start" ? korvel::test::start_server(argv[2]) : korvel::test::stop_server(argv[2]);
  if (!done) {
    std::fprintf(stderr, "%s\n", done.error().c_str());
    return 1;
  }
  return 0;
}
