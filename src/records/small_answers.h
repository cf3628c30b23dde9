#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// The discount-code check: [type, value], read by position as the order discount.
struct DiscountValidation {
  std::string type;
  double value = 0;

  static constexpr auto elements() { return std::tuple{&DiscountValidation::type, &DiscountValidation::value}; }
};

// The stored credentials of the AI service: [app id, auth token]. The command
// answers std::optional<PuterCredentials>, null when nothing is stored.
struct PuterCredentials {
  std::string app_id;
  std::string auth_token;

  static constexpr auto elements() { return std::tuple{&PuterCredentials::app_id, &PuterCredentials::auth_token}; }
};

// The answer of reconcile_account_balance. It is a generic JSON object, so its
// keys go out in ascending byte order; the fields are listed in that order.
struct BalanceReconciliation {
  double account_balance = 0;
  std::int64_t account_id = 0;
  std::int64_t currency_id = 0;
  double difference = 0;
  bool is_balanced = false;
  double journal_balance = 0;
  double journal_credits = 0;
  double journal_debits = 0;

  static constexpr auto fields() {
    return std::tuple{
        field("account_balance", &BalanceReconciliation::account_balance),
        field("account_id", &BalanceReconciliation::account_id),
        field("currency_id", &BalanceReconciliation::currency_id),
        field("difference", &BalanceReconciliation::difference),
        field("is_balanced", &BalanceReconciliation::is_balanced),
        field("journal_balance", &BalanceReconciliation::journal_balance),
        field("journal_credits", &BalanceReconciliation::journal_credits),
        field("journal_debits", &BalanceReconciliation::journal_debits),
    };
  }
};

}  // namespace korvel::records
