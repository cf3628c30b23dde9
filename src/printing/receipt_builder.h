#pragma once

#include <string>

#include "records/thermal_receipt.h"

namespace korvel::printing {

// The whole receipt as the ESC/POS byte stream the printer receives, ending in the
// full cut. Text goes out as UTF-8, with no code-table selection; every line ends in
// ESC d 1. Built in memory, touching no connection.
std::string build_receipt(const records::ThermalReceiptPayload& payload);

}  // namespace korvel::printing
