/*
 * Ties the accounting command names to the functions that carry them out, in a table fixed at
 * compile time. For each line, bind derives a runner from the handler's signature; on dispatch
 * that runner reads the keys from left to right into the handler's parameters, calls it and writes
 * the answer as JSON. The number of keys is checked at compile time but their order is not, so two
 * keys whose parameters share a type can be exchanged without an error. get_coa_categories serves
 * two command names, which works because the command table refuses repeated names, not repeated
 * handlers.
 */
#include "accounts/account_balances.h"
#include "accounts/accounts.h"
#include "accounts/coa_categories.h"
#include "accounts/currencies.h"
#include "accounts/deposits.h"
#include "accounts/exchange_rates.h"
#include "accounts/journal_entries.h"
#include "commands/bindings.h"

namespace korvel::commands {
namespace {

using namespace korvel::accounts;

// Accounts, balances, deposits and withdrawals, the journal, currencies, the chart of accounts and expenses.
constexpr Binding kAccountsBindings[] = {
    bind<&get_accounts>("get_accounts"),
    bind<&get_account>("get_account", "id"),
    bind<&create_account>("create_account", "name", "currencyId", "coaCategoryId", "accountCode", "accountType",
                          "initialBalance", "notes"),
    bind<&update_account>("update_account", "id", "name", "currencyId", "coaCategoryId", "accountCode", "accountType",
                          "initialBalance", "isActive", "notes"),
    bind<&delete_account>("delete_account", "id"),

    bind<&get_account_balance>("get_account_balance", "accountId"),
    bind<&get_account_transactions>("get_account_transactions", "accountId"),
    bind<&get_all_account_balances>("get_all_account_balances", "accountId"),
    bind<&get_account_balance_by_currency>("get_account_balance_by_currency", "accountId", "currencyId"),
    bind<&reconcile_account_balance>("reconcile_account_balance", "accountId", "currencyId"),

    bind<&deposit_account>("deposit_account", "accountId", "amount", "currency", "rate", "transactionDate", "isFull",
                           "notes"),
    bind<&withdraw_account>("withdraw_account", "accountId", "amount", "currency", "rate", "transactionDate", "isFull",
                            "notes"),

    bind<&get_journal_entry>("get_journal_entry", "id"),
    bind<&create_journal_entry>("create_journal_entry", "entryDate", "description", "referenceType", "referenceId",
                                "lines"),
    bind<&update_journal_entry>("update_journal_entry", "entryId", "newLines"),

    bind<&get_currencies>("get_currencies"),
    bind<&create_currency>("create_currency", "name", "base", "rate"),
    bind<&update_currency>("update_currency", "id", "name", "base", "rate"),
    bind<&delete_currency>("delete_currency", "id"),
    bind<&get_exchange_rate>("get_exchange_rate", "fromCurrencyId", "toCurrencyId", "date"),
    bind<&create_exchange_rate>("create_exchange_rate", "fromCurrencyId", "toCurrencyId", "rate", "date"),
    bind<&get_exchange_rate_history>("get_exchange_rate_history", "fromCurrencyId", "toCurrencyId"),

    bind<&get_coa_categories>("get_coa_categories"),
    bind<&get_coa_categories>("get_coa_category_tree"),
    bind<&create_coa_category>("create_coa_category", "parentId", "name", "code", "categoryType"),
    bind<&update_coa_category>("update_coa_category", "id", "parentId", "name", "code", "categoryType"),
    bind<&delete_coa_category>("delete_coa_category", "id"),
};

}  // namespace

// The array has static storage, so the span, and the pointers to its lines that the command table
// keeps, stay valid for the whole run. No line here is marked with before_login(), so dispatch
// refuses these commands until someone has logged in.
std::span<const Binding> accounts_bindings() { return kAccountsBindings; }

}  // namespace korvel::commands
