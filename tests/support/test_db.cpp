/*
 * Hands tests their databases on the private server. The connection data is read from the info
 * file on first use and kept for the life of the process; each fresh database is created over a
 * short admin connection under a generated name. Tests take the result as connect options or
 * through the MYSQL_* environment variables.
 */
#include "support/test_db.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>

#include <mysql.h>

#ifndef KORVEL_TEST_DB_INFO_DEFAULT
#define KORVEL_TEST_DB_INFO_DEFAULT ""
#endif

namespace korvel::test {

namespace {

std::string info_path() {
  const char* env = std::getenv("KORVEL_TEST_DB_INFO");
  // A variable that is set but empty counts as unset.
  return env != nullptr && *env != '\0' ? env : KORVEL_TEST_DB_INFO_DEFAULT;
}

TestServer load() {
  std::string path = info_path();
  std::ifstream in(path);
  if (!in)
    throw std::runtime_error("The private test MariaDB is not running (no " + path +
                             "); run the tests through ctest, whose test_mariadb fixture starts it");
  std::map<std::string, std::string> info;
  std::string line;
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (eq != std::string::npos) info[line.substr(0, eq)] = line.substr(eq + 1);
  }
  TestServer server;
  server.host = info["host"];
  // A missing or non-numeric port becomes 0, which the check below refuses together with an empty
  // host.
  server.port = static_cast<std::uint16_t>(std::atoi(info["port"].c_str()));
  server.user = info["user"];
  server.password = info["password"];
  server.socket = info["socket"];
  if (server.host.empty() || server.port == 0) throw std::runtime_error("Unreadable test server info in " + path);
  return server;
}

// Runs one text statement on a connection of its own; throws on failure.
void run_admin(const std::string& sql) {
  const TestServer& server = test_server();
  MYSQL* mysql = mysql_init(nullptr);
  mysql_optionsv(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (mysql_real_connect(mysql, server.host.c_str(), server.user.c_str(), server.password.c_str(), nullptr, server.port,
                         nullptr, 0) == nullptr ||
      mysql_real_query(mysql, sql.data(), sql.size()) != 0) {
    // The error text lives in the handle, so it is copied before the close frees it.
    std::string why = mysql_error(mysql);
    mysql_close(mysql);
    throw std::runtime_error("The private test MariaDB cannot be had: " + why);
  }
  mysql_close(mysql);
}

std::string unique_name() {
  // The counter tells names within one process apart and the pid those of parallel processes; the
  // random salt covers a pid used again in a later run. A name looks like t_4711_52093_0.
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  return "t_" + std::to_string(::getpid()) + "_" + std::to_string(salt % 100000) + "_" + std::to_string(counter++);
}

}  // namespace

const TestServer& test_server() {
  // Loaded once, even when threads race for it. If load throws, nothing is kept and the next call
  // tries again.
  static const TestServer server = load();
  return server;
}

db::ConnectOptions server_options() {
  const TestServer& server = test_server();
  db::ConnectOptions opts;
  opts.host = server.host;
  opts.port = server.port;
  opts.user = server.user;
  opts.password = server.password;
  return opts;
}

db::ConnectOptions fresh_database() {
  std::string name = unique_name();
  run_admin("CREATE DATABASE `" + name + "`");
  db::ConnectOptions opts = server_options();
  opts.database = name;
  return opts;
}

// Changes the environment of the whole process and replaces values already set, so code that reads
// these variables later gets the newest database.
std::string use_fresh_database_env() {
  db::ConnectOptions opts = fresh_database();
  ::setenv("MYSQL_HOST", opts.host.c_str(), 1);
  ::setenv("MYSQL_PORT", std::to_string(opts.port).c_str(), 1);
  ::setenv("MYSQL_USER", opts.user->c_str(), 1);
  ::setenv("MYSQL_PASSWORD", opts.password->c_str(), 1);
  ::setenv("MYSQL_DATABASE", opts.database->c_str(), 1);
  return *opts.database;
}

}  // namespace korvel::test
