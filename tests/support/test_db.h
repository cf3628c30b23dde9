#pragma once

#include <cstdint>
#include <string>

#include "db/connect_options.h"

namespace korvel::test {

// The private MariaDB of the test run, as the test_mariadb fixture wrote it to
// the file named by KORVEL_TEST_DB_INFO. A test fails (gtest fatal failure)
// when the server cannot be had.
struct TestServer {
  std::string host;
  std::uint16_t port = 0;
  std::string user;
  std::string password;
  std::string socket;
};
const TestServer& test_server();

// A fresh, empty database on the private server, with a name no other test
// process uses; the options name it as their database.
db::ConnectOptions fresh_database();

// Points MYSQL_HOST, MYSQL_PORT, MYSQL_USER, MYSQL_PASSWORD and MYSQL_DATABASE
// at a fresh database and answers its name.
std::string use_fresh_database_env();

// Options for the private server with no database selected.
db::ConnectOptions server_options();

}  // namespace korvel::test
