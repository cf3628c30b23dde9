/*
 * Holds plain records for accounts, their transactions and their balances by currency. Each record
 * pairs its members with text names in a compile-time tuple, so generic code can go through a
 * record without knowing its type. The pairs are written by hand, so a new member needs its own
 * pair to be part of that description.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// A money account: cash box, bank account, receivable, expense account.
struct Account {
  std::int64_t id = 0;
  std::string name;
  // The optional members can be without a value, which is different from 0 or an empty text.
  std::optional<std::int64_t> currency_id;
  std::optional<std::int64_t> coa_category_id;
  std::optional<std::string> account_code;
  std::optional<std::string> account_type;
  double initial_balance = 0;
  double current_balance = 0;
  bool is_active = false;
  std::optional<std::string> notes;
  std::string created_at;
  std::string updated_at;

  // Static and constexpr, so the description is available without an object. A name is tied to its
  // member only by this list: two swapped pointers of one type, such as created_at and updated_at,
  // would still compile.
  static constexpr auto fields() {
    return std::tuple{
        field("id", &Account::id),
        field("name", &Account::name),
        field("currency_id", &Account::currency_id),
        field("coa_category_id", &Account::coa_category_id),
        field("account_code", &Account::account_code),
        field("account_type", &Account::account_type),
        field("initial_balance", &Account::initial_balance),
        field("current_balance", &Account::current_balance),
        field("is_active", &Account::is_active),
        field("notes", &Account::notes),
        field("created_at", &Account::created_at),
        field("updated_at", &Account::updated_at),
    };
  }
};

// A deposit into or a withdrawal from an account; the currency is named by its name.
struct AccountTransaction {
  std::int64_t id = 0;
  std::int64_t account_id = 0;
  // A free string that starts out empty; the type itself does not hold it to the two values.
  std::string transaction_type;  // "deposit" or "withdraw"
  double amount = 0;
  std::string currency;
  double rate = 0;
  // Kept beside its factors and not computed here: amount 100 at rate 1.5 belongs with total 150,
  // so code that changes either factor must set this too.
  double total = 0;  // amount × rate: what counts in the balance
  std::string transaction_date;
  bool is_full = false;  // moved the account's whole balance
  std::optional<std::string> notes;
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &AccountTransaction::id),
        field("account_id", &AccountTransaction::account_id),
        field("transaction_type", &AccountTransaction::transaction_type),
        field("amount", &AccountTransaction::amount),
        field("currency", &AccountTransaction::currency),
        field("rate", &AccountTransaction::rate),
        field("total", &AccountTransaction::total),
        field("transaction_date", &AccountTransaction::transaction_date),
        field("is_full", &AccountTransaction::is_full),
        field("notes", &AccountTransaction::notes),
        field("created_at", &AccountTransaction::created_at),
        field("updated_at", &AccountTransaction::updated_at),
    };
  }
};

// An account's balance in one currency.
struct AccountCurrencyBalance {
  std::int64_t id = 0;
  std::int64_t account_id = 0;
  // The currency is an id here but a name in AccountTransaction, so matching the two takes a
  // lookup.
  std::int64_t currency_id = 0;
  double balance = 0;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &AccountCurrencyBalance::id),
        field("account_id", &AccountCurrencyBalance::account_id),
        field("currency_id", &AccountCurrencyBalance::currency_id),
        field("balance", &AccountCurrencyBalance::balance),
        field("updated_at", &AccountCurrencyBalance::updated_at),
    };
  }
};

}  // namespace korvel::records
