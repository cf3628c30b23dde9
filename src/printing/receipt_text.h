#pragma once

#include <string>
#include <string_view>

namespace korvel::printing {

// Prepares a free text (company, date, customer, item name) for one receipt line:
// Unicode white space trimmed at both ends, then cut to 47 characters and "…" when
// more than 48 characters (code points) remain.
std::string truncate_receipt_text(std::string_view text);

// The text with every C0 control character and DEL turned into a blank: inside a
// receipt they would reach the printer as commands (cut, cash drawer, set-up).
std::string blank_control_characters(std::string_view text);

}  // namespace korvel::printing
