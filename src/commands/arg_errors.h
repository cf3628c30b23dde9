#pragma once

#include <string>
#include <string_view>

namespace korvel::commands {

// The texts of an argument that cannot be read; the reasons of a value of the wrong
// kind come with the value readers (records/json_value.h).

// "command {command} missing required key {key}"
std::string missing_key(std::string_view command, std::string_view key);
// "command {command} expected a value for key {key} but the IPC call used a bytes payload"
std::string bytes_payload(std::string_view command, std::string_view key);
// "invalid args `{key}` for command `{command}`: {reason}"
std::string argument_error(std::string_view key, std::string_view command, std::string_view reason);

}  // namespace korvel::commands
