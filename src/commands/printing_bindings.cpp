#include "commands/bindings.h"
#include "printing/puter_credentials.h"
#include "printing/receipt_printer.h"

namespace korvel::commands {
namespace {

using namespace korvel::printing;

// Thermal receipts and the AI assistant's stored credentials. None of them touches the
// database.
constexpr Binding kPrintingBindings[] = {
    bind<&print_sale_receipt_thermal>("print_sale_receipt_thermal", "payload", "printerIp", "printerPort"),
    bind<&get_puter_credentials>("get_puter_credentials"),
    bind<&store_puter_credentials>("store_puter_credentials", "appId", "authToken"),
};

}  // namespace

std::span<const Binding> printing_bindings() { return kPrintingBindings; }

}  // namespace korvel::commands
