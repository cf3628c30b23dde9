#include "printing/receipt_builder.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "printing/receipt_text.h"

namespace korvel::printing {

namespace {

using namespace std::string_view_literals;

// The ESC/POS commands of a receipt.
constexpr auto kInitialise = "\x1B\x40"sv;       // ESC @
constexpr auto kAlignLeft = "\x1B\x61\x00"sv;    // ESC a 0
constexpr auto kAlignCentre = "\x1B\x61\x01"sv;  // ESC a 1
constexpr auto kFeedLine = "\x1B\x64\x01"sv;     // ESC d 1: print and feed one line
constexpr auto kFullCut = "\x1D\x56\x41\x00"sv;  // GS V 65 0: feed to the cutter, cut fully
constexpr auto kRule = "--------------------------------"sv;
constexpr auto kThanks = "Thank you / متشکرم"sv;

// Fixed point with two decimals, rounded from the double's exact value.
std::string two_decimals(double value) {
  char text[352];
  const int n = std::snprintf(text, sizeof text, "%.2f", value);
  return std::string(text, static_cast<std::size_t>(n));
}

// The shortest digits that read back as the same double, never with an exponent.
std::string shortest_fixed(double value) {
  char text[352];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
  return std::string(text, end);
}

// A free text as it may go to the printer: no control bytes, trimmed, cut to the line.
std::string free_text(std::string_view text) { return truncate_receipt_text(blank_control_characters(text)); }

class Receipt {
 public:
  Receipt& command(std::string_view bytes) {
    bytes_.append(bytes.data(), bytes.size());
    return *this;
  }
  Receipt& line(std::string_view text) {
    bytes_ += text;
    return command(kFeedLine);
  }
  Receipt& amount_line(std::string_view label, double amount, std::string_view currency) {
    return line(std::string(label) + two_decimals(amount) + " " + std::string(currency));
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

}  // namespace

std::string build_receipt(const records::ThermalReceiptPayload& payload) {
  const std::string currency = blank_control_characters(payload.currency_label);
  Receipt receipt;
  receipt.command(kInitialise);
  if (payload.company_name) receipt.command(kAlignCentre).line(free_text(*payload.company_name));
  receipt.command(kFeedLine).command(kAlignLeft);
  receipt.line(free_text(payload.sale_date));
  receipt.line("Sale #" + std::to_string(payload.sale_id));
  receipt.line(free_text(payload.customer_name));
  receipt.line(kRule);

  double subtotal = 0;
  for (const auto& item : payload.items) {
    receipt.line(free_text(item.name));
    receipt.line("  " + shortest_fixed(item.quantity) + " x " + two_decimals(item.unit_price) + " = " +
                 two_decimals(item.line_total));
    subtotal += item.line_total;
  }
  receipt.line(kRule);

  receipt.amount_line("Subtotal: ", subtotal, currency);
  if (payload.order_discount_amount > 0) receipt.amount_line("Discount: ", payload.order_discount_amount, currency);
  receipt.amount_line("Total: ", payload.total_amount, currency);
  receipt.amount_line("Paid: ", payload.paid_amount, currency);
  if (const double remaining = payload.total_amount - payload.paid_amount; remaining > 0) {
    receipt.amount_line("Remaining: ", remaining, currency);
  }
  receipt.command(kFeedLine);
  receipt.command(kAlignCentre).line(kThanks);
  receipt.command(kFullCut);
  return receipt.take();
}

}  // namespace korvel::printing
