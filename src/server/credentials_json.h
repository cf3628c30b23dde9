#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "records/small_answers.h"

namespace korvel::server {

// Why a text is not a PuterCredentials. A syntax failure means the text is not JSON at
// all; a data failure means it is JSON of another shape. `text` ends with the position,
// " at line {} column {}"; `field` names the field (or "[index]" of the array form)
// whose value failed, when there is one.
struct CredentialsJsonError {
  enum class Kind { syntax, data };
  Kind kind;
  std::string field;
  std::string text;

  // The text led by the failing field: "app_id: invalid type: …".
  std::string with_field() const { return field.empty() ? text : field + ": " + text; }
};

// What may follow the value: nothing but white space (a file), or anything (a request
// body, read up to the end of its value).
enum class AfterValue { nothing, ignored };

// Reads a PuterCredentials from JSON text: an object with the keys "app_id" and
// "auth_token" (texts; other keys skipped, a repeated key refused) or an array of exactly
// those two texts.
std::expected<records::PuterCredentials, CredentialsJsonError> read_puter_credentials(std::string_view text,
                                                                                      AfterValue after);

}  // namespace korvel::server
