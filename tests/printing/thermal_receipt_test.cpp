// The thermal receipt as a network printer receives it: the byte stream, the texts that
// pass through truncation, and every way of failing to reach or feed the printer.
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "printing/fake_printer.h"
#include "printing/receipt_printer.h"
#include "printing/receipt_text.h"

namespace korvel::printing {
namespace {

using namespace std::string_literals;
using test::FakePrinter;

// Sends sale receipts through the command table to a fake printer on the loopback address and
// compares the bytes that arrive with a stream put together from the ESC/POS pieces below. The
// fixture turns a payload, address and port into the command's JSON arguments, and sale() supplies
// a valid payload that a case alters. A printer has to be listening before anything is sent, which
// is why the tests assert it first. Text truncation is tested on its own, and the
// broken-connection test calls the print function directly with a very long receipt.
const std::string kStart = "\x1B\x40"s;
// The s suffix keeps the closing zero byte, which is the command's argument. A plain literal
// converted to a string would stop before it and send two bytes instead of three.
const std::string kLeft = "\x1B\x61\x00"s;
const std::string kCentre = "\x1B\x61\x01"s;
const std::string kFeed = "\x1B\x64\x01"s;
// Function A feeds the paper to the cutting position before it cuts; the final zero adds no
// further feed and, as above, needs the s suffix.
const std::string kCut = "\x1D\x56\x41\x00"s;
const std::string kRule = "--------------------------------";

// A line ends with the print-and-feed command, not with a newline byte.
std::string line(std::string_view text) { return std::string(text) + kFeed; }

// The fixed end of every receipt.
std::string ending() { return kFeed + kCentre + line("Thank you / متشکرم") + kCut; }

// The command's answer, or its error marked as one.
std::string outcome(const Result<std::string>& answer) { return answer ? *answer : "error: " + answer.error(); }

struct Printing : ::testing::Test {
  Printing() { app.session.sign_in({1, "cashier"}); }

  // Sends the receipt through the command table, as the interface does.
  Result<std::string> print(const nlohmann::json& payload, const std::string& ip, const nlohmann::json& port) {
    nlohmann::json args = {{"payload", payload}, {"printerIp", ip}};
    // A discarded value stands for leaving the key out altogether, while a null value is sent as
    // an explicit null.
    if (!port.is_discarded()) args["printerPort"] = port;
    return commands::dispatch_command(app, "print_sale_receipt_thermal", args.dump());
  }
  Result<std::string> print_to(const FakePrinter& printer, const nlohmann::json& payload) {
    return print(payload, "127.0.0.1", printer.port());
  }

  commands::AppState app;
};

// Changes replace whole top-level keys, so a new items list takes the place of the Tea line
// instead of joining it.
nlohmann::json sale(nlohmann::json changes) {
  nlohmann::json payload = {
      {"sale_id", 42},
      {"sale_date", "2026-01-05"},
      {"customer_name", "Ali"},
      {"items",
       nlohmann::json::array({{{"name", "Tea"}, {"quantity", 3.0}, {"unit_price", 12.5}, {"line_total", 37.5}}})},
      {"total_amount", 37.5},
      {"paid_amount", 10},
      {"order_discount_amount", 0},
      {"currency_label", "AFN"},
  };
  // sale({}) passes a null value, and update() throws on anything that is not an object.
  if (changes.is_object()) payload.update(changes);
  return payload;
}

TEST_F(Printing, SendsTheReceiptAsOneEscPosStream) {
  struct Case {
    const char* what;
    nlohmann::json payload;
    std::string bytes;
  };
  // In the first case 37.50 - 10.00 leaves 27.50 remaining. In the second the subtotal is summed
  // from unrounded line totals, 1.005 + 0.28125 = 1.28625, shown as 1.29, although the lines print
  // 1.00 and 0.28. A discount of 0.004 still gets its line as 0.00, and overpaying drops the
  // Remaining line. A control byte becomes a blank: at the edge of a name it is trimmed away, but
  // after the currency label it stays. In the third, an empty company name still prints a centred
  // line, unlike a missing one.
  const Case cases[] = {
      {"no company, paid in part", sale({}),
       kStart + kFeed + kLeft + line("2026-01-05") + line("Sale #42") + line("Ali") + line(kRule) + line("Tea") +
           line("  3 x 12.50 = 37.50") + line(kRule) + line("Subtotal: 37.50 AFN") + line("Total: 37.50 AFN") +
           line("Paid: 10.00 AFN") + line("Remaining: 27.50 AFN") + ending()},
      {"company, a tiny discount, overpaid, texts trimmed and control bytes blanked",
       sale({{"company_name", "  Korvel\tTraders "},
             {"sale_id", -7},
             {"customer_name", "\x1B\x70 احمد\u200C"},
             {"items",
              {{{"name", "Cut\x1D\x56\x41 here"}, {"quantity", 0.5}, {"unit_price", 3}, {"line_total", 1.005}},
               {{"name", "Rice"}, {"quantity", 2.25}, {"unit_price", 0.125}, {"line_total", 0.28125}}}},
             {"order_discount_amount", 0.004},
             {"total_amount", 1.25},
             {"paid_amount", 5},
             {"notes", "never printed"},
             {"currency_label", "؋\x07"}}),
       kStart + kCentre + line("Korvel Traders") + kFeed + kLeft + line("2026-01-05") + line("Sale #-7") +
           line("p احمد\u200C") + line(kRule) + line("Cut VA here") + line("  0.5 x 3.00 = 1.00") + line("Rice") +
           line("  2.25 x 0.12 = 0.28") + line(kRule) + line("Subtotal: 1.29 ؋ ") + line("Discount: 0.00 ؋ ") +
           line("Total: 1.25 ؋ ") + line("Paid: 5.00 ؋ ") + ending()},
      {"no items, an empty company and label, paid in full",
       sale({{"company_name", ""}, {"items", nlohmann::json::array()}, {"paid_amount", 37.5}, {"currency_label", ""}}),
       kStart + kCentre + line("") + kFeed + kLeft + line("2026-01-05") + line("Sale #42") + line("Ali") + line(kRule) +
           line(kRule) + line("Subtotal: 0.00 ") + line("Total: 37.50 ") + line("Paid: 37.50 ") + ending()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new printer for each case keeps the bytes of one receipt out of the next comparison.
    FakePrinter printer;
    ASSERT_TRUE(printer.listening());
    EXPECT_EQ(outcome(print_to(printer, c.payload)), "null");
    EXPECT_EQ(printer.receive(), c.bytes);
  }
}

TEST_F(Printing, ReachesIpv6PrintersAndThePortDefaultsTo9100) {
  FakePrinter v6(true);
  ASSERT_TRUE(v6.listening());
  EXPECT_EQ(outcome(print(sale({}), "::1", v6.port())), "null");
  EXPECT_TRUE(v6.receive().starts_with(kStart + kFeed + kLeft));

  FakePrinter standard(false, kDefaultPrinterPort);
  ASSERT_TRUE(standard.listening()) << "port 9100 is taken on this machine, so the default port cannot be checked";
  // An explicit null and a missing key must both lead to the default port.
  for (const nlohmann::json& port : {nlohmann::json(), nlohmann::json(nlohmann::json::value_t::discarded)}) {
    EXPECT_EQ(outcome(print(sale({}), "127.0.0.1", port)), "null");
    EXPECT_TRUE(standard.receive().ends_with(kCut));
  }
}

TEST(ReceiptText, TrimsUnicodeBlanksAndCutsAt48Characters) {
  // The letter takes two bytes in UTF-8, so 30 of them are 60 bytes but 30 characters; they come
  // back whole because the limit counts characters.
  const std::string persian30 = [] {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "ب";
    return text;
  }();
  struct Case {
    std::string in;
    std::string out;
  };
  // The ellipsis counts towards the 48: 49 letters become 47 and the sign. For 60 Persian letters
  // the 47 kept are 30 + 17, and 17 * 2 is their length in bytes. Blanks go before the count, so
  // 48 letters with two blanks on either side stay uncut.
  const Case cases[] = {
      {std::string(49, 'a'), std::string(47, 'a') + "…"},
      {std::string(60, 'b'), std::string(47, 'b') + "…"},
      {std::string(48, 'c'), std::string(48, 'c')},
      {persian30, persian30},
      {persian30 + persian30, persian30 + persian30.substr(0, 17 * 2) + "…"},
      {" \t name\u00A0\u3000", "name"},
      {"\u2003 \t\n", ""},
      {"", ""},
      // The zero-width non-joiner is part of a Persian word, not white space.
      {"\u200Cمی\u200C", "\u200Cمی\u200C"},
      {"  " + std::string(48, 'd') + "  ", std::string(48, 'd')},
  };
  for (const Case& c : cases) EXPECT_EQ(truncate_receipt_text(c.in), c.out) << c.in;
}

TEST_F(Printing, AnAddressThatIsNoLiteralReachesNobody) {
  FakePrinter printer;
  ASSERT_TRUE(printer.listening());
  const std::string port = ":" + std::to_string(printer.port());
  // Only a bare address literal passes: no host name, blanks, brackets or port. The last entry
  // holds a real zero byte, which a check on a C string would miss.
  for (const std::string& ip :
       {"localhost"s, " 127.0.0.1"s, "127.0.0.1 "s, "[::1]"s, "127.0.0.1" + port, ""s, "127.0.0.1\0"s}) {
    EXPECT_EQ(print(sale({}), ip, printer.port()).error(), "Printer not reachable: IO error: invalid IP address syntax")
        << ip;
  }
  EXPECT_FALSE(printer.has_caller());
}

TEST_F(Printing, FailuresOfTheLineAreErrorTexts) {
  EXPECT_EQ(print(sale({}), "127.0.0.1", test::closed_port()).error(),
            "Printer not reachable: IO error: Connection refused");

  // A printer that hangs up while a long receipt is still going out.
  FakePrinter printer;
  ASSERT_TRUE(printer.listening());
  // The printer hangs up from a second thread because the print call below occupies this one.
  std::thread hang_up([&] { printer.drop_caller(); });
  records::ThermalReceiptPayload long_receipt;
  // The names alone come to 9.6 million bytes, meant to outlast the socket buffers so that sending
  // is still under way when the connection drops.
  long_receipt.items.assign(200000, {std::string(48, 'x'), 1, 1, 1});
  const auto printed = print_sale_receipt_thermal(long_receipt, "127.0.0.1", printer.port());
  // Joined before the assertions, since a failed ASSERT returns at once and destroying a joinable
  // thread ends the program.
  hang_up.join();
  ASSERT_FALSE(printed.has_value());
  // Only the prefix is fixed; which system error follows depends on when the hang-up is noticed.
  EXPECT_TRUE(printed.error().starts_with("Printer error: IO error: ")) << printed.error();
}

TEST_F(Printing, ArgumentsAreCheckedBeforeAnyConnection) {
  FakePrinter printer;
  ASSERT_TRUE(printer.listening());
  // 70000 is above 65535, the largest value of an unsigned 16-bit port.
  EXPECT_EQ(print(sale({}), "127.0.0.1", 70000).error(),
            "invalid args `printerPort` for command `print_sale_receipt_thermal`: invalid value: integer `70000`, "
            "expected u16");
  nlohmann::json no_date = sale({});
  no_date.erase("sale_date");
  // Address and port are wrong too, but the payload's error is the one reported.
  EXPECT_EQ(print(no_date, "not an address", "not a port").error(),
            "invalid args `payload` for command `print_sale_receipt_thermal`: missing field `sale_date`");
  EXPECT_FALSE(printer.has_caller());
}

}  // namespace
}  // namespace korvel::printing
