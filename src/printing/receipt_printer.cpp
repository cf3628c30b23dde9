/*
 * Connects before it builds the receipt, so an unreachable printer ends the call early, and the
 * error's prefix tells whether connecting or sending failed; the connection closes when the call
 * returns, on success and failure alike.
 */
#include "printing/receipt_printer.h"

#include "printing/printer_connection.h"
#include "printing/receipt_builder.h"

namespace korvel::printing {

Result<void> print_sale_receipt_thermal(const records::ThermalReceiptPayload& payload, const std::string& printer_ip,
                                        std::optional<std::uint16_t> printer_port) {
  KORVEL_TRY_PREFIX(PrinterConnection printer,
                    PrinterConnection::open(printer_ip, printer_port.value_or(kDefaultPrinterPort)),
                    "Printer not reachable: ");
  const std::string receipt = build_receipt(payload);
  if (auto sent = printer.send_all(receipt); !sent) return fail("Printer error: " + sent.error());
  return {};
}

}  // namespace korvel::printing
