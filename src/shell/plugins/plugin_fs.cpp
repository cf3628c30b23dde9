/*
 * Reads and writes whole files for the page. Both commands start with scoped_path(), which wants a
 * string "path" that the Authority finds in scope, and a refusal there ends the command before a
 * file is opened. A file read goes back as a JSON array of byte values, while a write takes such
 * an array or a text. The work is done on the thread that calls the handler, which replies before
 * it returns.
 */
#include <cstdint>
#include <fstream>
#include <iterator>

#include "json/writer.h"
#include "shell/plugins/plugin.h"

namespace korvel::shell {

namespace {

namespace fs = std::filesystem;

// A path the file plugin may touch, or the refusal.
Result<fs::path> scoped_path(const nlohmann::json& args, const Authority& authority) {
  auto path = string_arg(args, "path");
  if (!path) return fail("invalid args `path` for command `read_file`: missing or not a string");
  if (!authority.file_in_scope(*path)) return fail("forbidden path: " + *path);
  return fs::path(*path);
}

void read_file(const nlohmann::json& args, const Authority& authority, const Reply& reply) {
  auto path = scoped_path(args, authority);
  if (!path) return reply(fail(path.error()));
  std::error_code error;
  std::ifstream in(*path, std::ios::binary);
  // A folder opens as a stream too, and would read as an empty file.
  if (!in || !fs::is_regular_file(*path, error)) return reply(fail("failed to open file at path: " + path->string()));
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  json::Writer writer;
  writer.begin_array();
  // unsigned char keeps high bytes positive: the byte 0xFF is written as 255, not -1.
  for (unsigned char c : bytes) writer.integer(c);
  writer.end_array();
  reply(writer.take());
}

// "data" is the file's whole content: a text, or an array of byte values.
Result<std::string> content_of(const nlohmann::json& args) {
  auto it = args.find("data");
  if (it == args.end()) return fail("invalid args `data` for command `write_file`: missing");
  if (it->is_string()) return it->get<std::string>();
  if (!it->is_array()) return fail("invalid args `data` for command `write_file`: expected text or bytes");
  std::string bytes;
  for (const auto& value : *it) {
    // Tested before the cast to char, which would turn 256 into 0. Parsed negative and fractional
    // numbers are not unsigned, so they fail the first half.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > 255) {
      return fail("invalid args `data` for command `write_file`: expected bytes");
    }
    bytes += static_cast<char>(value.get<std::uint64_t>());
  }
  return bytes;
}

void write_file(const nlohmann::json& args, const Authority& authority, const Reply& reply) {
  auto path = scoped_path(args, authority);
  if (!path) return reply(fail(path.error()));
  // The content is checked in full before the file is opened, since opening with trunc empties it.
  // Bad data thus leaves the old content as it was.
  auto content = content_of(args);
  if (!content) return reply(fail(content.error()));
  std::ofstream out(*path, std::ios::binary | std::ios::trunc);
  out << *content;
  // Closing flushes the buffer, so a write error that shows up only then still reaches the test
  // below.
  out.close();
  if (!out) return reply(fail("failed to write file at path: " + path->string()));
  reply("null");
}

}  // namespace

Plugin fs_plugin() {
  return {"fs", [](PluginRegistry& registry, const PluginHost& host) {
            const Authority* authority = &host.context->authority;
            return add_commands(
                registry, "fs",
                {{"read_file", [authority](const nlohmann::json& a, Reply r) { read_file(a, *authority, r); }},
                 {"write_file", [authority](const nlohmann::json& a, Reply r) { write_file(a, *authority, r); }}});
          }};
}

}  // namespace korvel::shell
