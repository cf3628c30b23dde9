#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "records/thermal_receipt.h"
#include "util/result.h"

namespace korvel::printing {

inline constexpr std::uint16_t kDefaultPrinterPort = 9100;

// Prints the receipt on the ESC/POS printer at `printer_ip` (an address literal) and
// `printer_port` (9100 when none): connects, builds the whole receipt in memory, sends
// it and ends with the full cut. Failures: "Printer not reachable: IO error: …" when
// no connection is made, "Printer error: IO error: …" when sending fails.
Result<void> print_sale_receipt_thermal(const records::ThermalReceiptPayload& payload, const std::string& printer_ip,
                                        std::optional<std::uint16_t> printer_port);

}  // namespace korvel::printing
