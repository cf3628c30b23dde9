/*
 * Turns one JSON text into a credentials record, accepting an object with the two named fields or
 * an array of two strings in field order. A Reader serves one call and moves a single cursor
 * forward through the text. Its methods answer false or an empty optional on failure, after
 * storing the first failure with its kind, field and position; callers just return, and read()
 * hands the stored failure out. A syntax failure means the text is not well-formed JSON, a data
 * failure that a value or field does not fit the record.
 */
#include "server/credentials_json.h"

#include <array>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "records/json_value.h"
#include "util/text.h"

namespace korvel::server {

namespace {

using Kind = CredentialsJsonError::Kind;

// Bounds the recursion of skip_value, and with it the stack that nested input can use. The outer
// object counts as level 1, so 128 levels may be open and the bracket of a 129th is refused.
constexpr int kDepthLimit = 128;
constexpr std::string_view kWholeExpected = "struct PuterCredentials";
constexpr std::string_view kArrayExpected = "struct PuterCredentials with 2 elements";

// A reader of one JSON text that tracks where it is, so that every failure can say
// where it happened; nlohmann's own reader keeps the last of repeated keys unseen.
class Reader {
 public:
  Reader(std::string_view text, AfterValue after) : text_(text), after_(after) {}

  // Relies on one rule: whenever `value` stays empty, failure_ has been set. A new path that
  // returns nothing without recording a failure would make the last line read an empty optional.
  std::expected<records::PuterCredentials, CredentialsJsonError> read() {
    std::optional<records::PuterCredentials> value;
    skip_blanks();
    if (at_end()) {
      syntax_next("EOF while parsing a value");
    } else if (next() == '{') {
      value = read_object();
    } else if (next() == '[') {
      value = read_array();
    } else if (auto found = describe_value()) {
      failed(Kind::data, "invalid type: " + *found + ", expected " + std::string(kWholeExpected), pos_);
    }
    // Checked after a successful read alone, since after a failure the cursor may stand in the
    // middle of a value.
    if (value && after_ == AfterValue::nothing) {
      skip_blanks();
      if (!at_end()) syntax_next("trailing characters");
    }
    if (failure_) return std::unexpected(std::move(*failure_));
    return std::move(*value);
  }

 private:
  bool at_end() const { return pos_ >= text_.size(); }
  char next() const { return text_[pos_]; }

  void skip_blanks() {
    while (!at_end() && (next() == ' ' || next() == '\t' || next() == '\n' || next() == '\r')) ++pos_;
  }

  // Line and column of the text up to `index` (columns count bytes, from 0 at a line's start).
  std::string position(std::size_t index) const {
    const std::string_view before = text_.substr(0, index);
    std::size_t line = 1;
    for (char c : before) line += c == '\n' ? 1 : 0;
    const std::size_t line_start = before.rfind('\n');
    const std::size_t column = line_start == std::string_view::npos ? index : index - line_start - 1;
    return " at line " + std::to_string(line) + " column " + std::to_string(column);
  }

  // Records the first failure; answers false so that callers can return it.
  bool failed(Kind kind, std::string text, std::size_t index) {
    // A later failure never replaces the first. field_ is copied here, so the failure must be
    // recorded while in_field is still running its step.
    if (!failure_) failure_ = CredentialsJsonError{kind, field_, std::move(text) + position(index)};
    return false;
  }
  // A syntax failure at the byte about to be read.
  bool syntax_next(std::string text) { return failed(Kind::syntax, std::move(text), std::min(pos_ + 1, text_.size())); }
  // A syntax failure after what was read.
  bool syntax_here(std::string text) { return failed(Kind::syntax, std::move(text), pos_); }

  // Splits the code point into groups of six bits, the lead byte telling how many follow: U+20AC
  // becomes E2 82 AC. Surrogates would give invalid UTF-8; read_unicode_escape keeps them out.
  static void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  // Four hex digits after "\u".
  std::optional<char32_t> read_hex4() {
    // With fewer than four bytes left the cursor jumps to the end, so the failure is placed at the
    // end of the text.
    if (pos_ + 4 > text_.size()) {
      pos_ = text_.size();
      syntax_here("EOF while parsing a string");
      return std::nullopt;
    }
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) {
        syntax_here("invalid escape");
        return std::nullopt;
      }
      value = value * 16 + static_cast<char32_t>(digit);
    }
    return value;
  }

  // Code points above U+FFFF come as two escapes, a leading and a trailing surrogate. Either half
  // without its partner is refused, both with the same words.
  bool read_unicode_escape(std::string& out) {
    auto unit = read_hex4();
    if (!unit) return false;
    char32_t code = *unit;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (text_.substr(pos_, 2) != "\\u") return syntax_here("lone leading surrogate in hex escape");
      pos_ += 2;
      auto low = read_hex4();
      if (!low) return false;
      if (*low < 0xDC00 || *low > 0xDFFF) return syntax_here("lone leading surrogate in hex escape");
      // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      return syntax_here("lone leading surrogate in hex escape");
    }
    append_utf8(out, code);
    return true;
  }

  // A string, the reader at its opening quote; `out` receives it when given.
  bool read_string(std::string* out) {
    ++pos_;
    std::string value;
    while (true) {
      if (at_end()) return syntax_here("EOF while parsing a string");
      const char c = text_[pos_++];
      if (c == '"') break;
      // The cast matters where char is signed: bytes of a multi-byte UTF-8 character would be
      // negative there and pass for control characters.
      if (static_cast<unsigned char>(c) < 0x20) {
        return syntax_here("control character (\\u0000-\\u001F) found while parsing a string");
      }
      if (c != '\\') {
        value += c;
        continue;
      }
      if (at_end()) return syntax_here("EOF while parsing a string");
      switch (const char escaped = text_[pos_++]) {
        case '"':
        case '\\':
        case '/':
          value += escaped;
          break;
        case 'b':
          value += '\b';
          break;
        case 'f':
          value += '\f';
          break;
        case 'n':
          value += '\n';
          break;
        case 'r':
          value += '\r';
          break;
        case 't':
          value += '\t';
          break;
        case 'u':
          if (!read_unicode_escape(value)) return false;
          break;
        default:
          return syntax_here("invalid escape");
      }
    }
    if (out == nullptr) return true;
    // Raw bytes are copied unchecked in the loop and verified once the string is complete, so this
    // failure is placed after the closing quote.
    if (!is_valid_utf8(value)) return syntax_here("invalid unicode code point");
    *out = std::move(value);
    return true;
  }

  // Demands at least one digit. A wrong byte is stepped over first so that the column counts it:
  // `1.x` fails at column 3.
  bool read_digits() {
    if (at_end()) return syntax_here("EOF while parsing a value");
    if (next() < '0' || next() > '9') {
      ++pos_;
      return syntax_here("invalid number");
    }
    while (!at_end() && next() >= '0' && next() <= '9') ++pos_;
    return true;
  }

  // Follows the JSON grammar: `0` and `-0.5` pass, while `01` is refused because a leading zero
  // must stand alone. Reading stops in front of the first byte that cannot continue the number,
  // and the caller judges that byte.
  bool read_number() {
    if (next() == '-') ++pos_;
    if (!at_end() && next() == '0') {
      ++pos_;
      if (!at_end() && next() >= '0' && next() <= '9') {
        ++pos_;
        return syntax_here("invalid number");
      }
    } else if (!read_digits()) {
      return false;
    }
    if (!at_end() && next() == '.') {
      ++pos_;
      if (!read_digits()) return false;
    }
    if (!at_end() && (next() == 'e' || next() == 'E')) {
      ++pos_;
      if (!at_end() && (next() == '+' || next() == '-')) ++pos_;
      if (!read_digits()) return false;
    }
    return true;
  }

  // Does not look past the word: in `truex` the `x` is left for the caller to refuse.
  bool read_word(std::string_view word) {
    for (char expected : word) {
      if (at_end()) return syntax_here("EOF while parsing a value");
      if (text_[pos_++] != expected) return syntax_here("expected ident");
    }
    return true;
  }

  // Reads a value that is neither object nor array and says what it was, in the words of
  // the refusals ("integer `5`"); an object or array is named without being read.
  std::optional<std::string> describe_value() {
    // Kept so that the exact digits can be handed to nlohmann once read_number has found where
    // they end.
    const std::size_t start = pos_;
    const char c = next();
    nlohmann::json found;
    if (c == '{') return "map";
    if (c == '[') return "sequence";
    if (c == '"') {
      std::string text;
      if (!read_string(&text)) return std::nullopt;
      found = std::move(text);
    } else if (c == 't' || c == 'f' || c == 'n') {
      if (!read_word(c == 't' ? "true" : c == 'f' ? "false" : "null")) return std::nullopt;
      found = c == 'n' ? nlohmann::json() : nlohmann::json(c == 't');
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      if (!read_number()) return std::nullopt;
      found = nlohmann::json::parse(text_.substr(start, pos_ - start), nullptr, false);
      // Parsing runs without exceptions, so failure shows as a discarded value. A number beyond
      // the range of double, such as 1e999, is caught by one of the two tests.
      if (found.is_discarded() || (found.is_number_float() && !std::isfinite(found.get<double>()))) {
        syntax_here("number out of range");
        return std::nullopt;
      }
    } else {
      syntax_next("expected value");
      return std::nullopt;
    }
    return records::describe_found(found);
  }

  // A field's value, which must be a string.
  bool read_text(std::string& out) {
    skip_blanks();
    if (at_end()) return syntax_next("EOF while parsing a value");
    if (next() == '"') return read_string(&out);
    const auto found = describe_value();
    // Nothing described means the value itself was malformed, and that syntax failure is already
    // recorded.
    if (!found) return false;
    return failed(Kind::data, "invalid type: " + *found + ", expected a string", pos_);
  }

  // Steps over any value (of a key that is not a field).
  bool skip_value(int depth) {
    skip_blanks();
    if (at_end()) return syntax_next("EOF while parsing a value");
    const char c = next();
    if (c == '{' || c == '[') {
      // `depth` is the number of containers already open around this value.
      if (depth >= kDepthLimit) return syntax_next("recursion limit exceeded");
      return c == '{' ? skip_object(depth + 1) : skip_array(depth + 1);
    }
    return describe_value().has_value();
  }

  // After a member or element: its separator, or the container's end (true in `closed`).
  bool separator(char close, std::string_view expected, std::string_view eof_text, bool& closed) {
    // On success without the end, the cursor stands on the next item, blanks skipped. `closed` is
    // written on success alone.
    skip_blanks();
    if (at_end()) return syntax_next(std::string(eof_text));
    if (next() == close) {
      ++pos_;
      closed = true;
      return true;
    }
    if (next() != ',') return syntax_next(std::string(expected));
    ++pos_;
    // Looks past the comma so that `[1,]` is reported as a trailing comma. If the text ends here,
    // the next read reports it.
    skip_blanks();
    if (!at_end() && next() == close) return syntax_next("trailing comma");
    closed = false;
    return true;
  }

  // Steps over an array or an object, the reader at its opening bracket; `item` reads
  // one element or member.
  template <class Item>
  bool skip_items(char close, std::string_view expected, std::string_view eof_text, Item item) {
    // The empty container is settled before the loop, which always demands an item first.
    ++pos_;
    skip_blanks();
    if (!at_end() && next() == close) {
      ++pos_;
      return true;
    }
    for (bool closed = false; !closed;) {
      if (!item() || !separator(close, expected, eof_text, closed)) return false;
    }
    return true;
  }

  bool skip_array(int depth) {
    return skip_items(']', "expected `,` or `]`", "EOF while parsing a list", [&] { return skip_value(depth); });
  }

  // The key of a member and the colon after it.
  bool read_key(std::string& key) {
    skip_blanks();
    if (at_end()) return syntax_next("EOF while parsing an object");
    if (next() != '"') return syntax_next("key must be a string");
    return read_string(&key);
  }

  bool read_colon() {
    skip_blanks();
    if (at_end()) return syntax_next("EOF while parsing an object");
    if (next() != ':') return syntax_next("expected `:`");
    ++pos_;
    return true;
  }

  // Keys are decoded and checked like any string although they are dropped; repeated ones go
  // unnoticed at this level.
  bool skip_object(int depth) {
    return skip_items('}', "expected `,` or `}`", "EOF while parsing an object", [&] {
      std::string key;
      return read_key(key) && read_colon() && skip_value(depth);
    });
  }

  // Runs `step` with `name` as the field that a failure is reported in.
  template <class Step>
  bool in_field(std::string name, Step step) {
    // Steps must not call in_field themselves: the inner call would clear the name for the rest of
    // the outer one.
    field_ = std::move(name);
    const bool done = step();
    field_.clear();
    return done;
  }

  // Members may come in any order and unknown ones are skipped. Optionals tell a field that never
  // came from one given as an empty string.
  std::optional<records::PuterCredentials> read_object() {
    ++pos_;
    std::optional<std::string> app_id;
    std::optional<std::string> auth_token;
    skip_blanks();
    bool closed = !at_end() && next() == '}';
    if (closed) ++pos_;
    while (!closed) {
      std::string key;
      if (!read_key(key)) return std::nullopt;
      // Points at the slot to fill, or is null for an unknown key. The key is compared after its
      // escapes were decoded.
      std::optional<std::string>* field = key == "app_id" ? &app_id : key == "auth_token" ? &auth_token : nullptr;
      // Tested before the colon and value are read, so a repeated field is reported right after
      // its key, whatever follows.
      if (field != nullptr && field->has_value()) {
        failed(Kind::data, "duplicate field `" + key + "`", pos_);
        return std::nullopt;
      }
      if (!read_colon()) return std::nullopt;
      const bool read = in_field(key, [&] {
        // Depth 1 stands for the outer object, which is open here.
        if (field == nullptr) return skip_value(1);
        std::string value;
        if (!read_text(value)) return false;
        *field = std::move(value);
        return true;
      });
      if (!read || !separator('}', "expected `,` or `}`", "EOF while parsing an object", closed)) return std::nullopt;
    }
    for (auto [name, value] : {std::pair{"app_id", &app_id}, std::pair{"auth_token", &auth_token}}) {
      if (!value->has_value()) {
        failed(Kind::data, "missing field `" + std::string(name) + "`", pos_);
        return std::nullopt;
      }
    }
    return records::PuterCredentials{std::move(*app_id), std::move(*auth_token)};
  }

  // The position decides the field: first app_id, then auth_token. Failures inside an element are
  // reported under the field name `[0]` or `[1]`.
  std::optional<records::PuterCredentials> read_array() {
    ++pos_;
    std::array<std::string, 2> values;
    for (std::size_t i = 0; i < values.size(); ++i) {
      skip_blanks();
      if (at_end()) {
        syntax_next("EOF while parsing a list");
        return std::nullopt;
      }
      if (next() == ']') {
        ++pos_;
        // `i` is the number of elements read so far: `["a"]` gives invalid length 1 at column 5,
        // just after the bracket.
        failed(Kind::data, "invalid length " + std::to_string(i) + ", expected " + std::string(kArrayExpected), pos_);
        return std::nullopt;
      }
      if (i > 0) {
        if (next() != ',') {
          syntax_next("expected `,` or `]`");
          return std::nullopt;
        }
        ++pos_;
        skip_blanks();
        if (!at_end() && next() == ']') {
          syntax_next("trailing comma");
          return std::nullopt;
        }
      }
      if (!in_field("[" + std::to_string(i) + "]", [&] { return read_text(values[i]); })) return std::nullopt;
    }
    skip_blanks();
    if (at_end()) {
      syntax_next("EOF while parsing a list");
      return std::nullopt;
    }
    // Both values are in, so only the closing bracket fits. A comma is stepped over to tell
    // `["a","b",]`, a trailing comma, from a third element, reported as trailing characters.
    if (next() != ']') {
      if (next() == ',') {
        ++pos_;
        skip_blanks();
        if (!at_end() && next() == ']') {
          syntax_next("trailing comma");
          return std::nullopt;
        }
      }
      syntax_next("trailing characters");
      return std::nullopt;
    }
    ++pos_;
    return records::PuterCredentials{std::move(values[0]), std::move(values[1])};
  }

  // A view, not a copy: the caller's text must outlive the Reader.
  std::string_view text_;
  AfterValue after_;
  // Index of the next unread byte; it moves forward only and stays within the text's size.
  std::size_t pos_ = 0;
  // Empty outside in_field, so failures of the container itself carry no field name.
  std::string field_;
  std::optional<CredentialsJsonError> failure_;
};

}  // namespace

// With AfterValue::ignored, whatever follows the closing bracket is left unread, so a complete
// record followed by stray text is accepted.
std::expected<records::PuterCredentials, CredentialsJsonError> read_puter_credentials(std::string_view text,
                                                                                      AfterValue after) {
  return Reader(text, after).read();
}

}  // namespace korvel::server
