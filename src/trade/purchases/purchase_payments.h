#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "records/purchase.h"
#include "util/result.h"

namespace korvel::trade {

// Payments of purchases. A payment from an account withdraws its amount from the
// account at once; changing or deleting it first gives that withdrawal back, so the
// account always matches the payments that are left.
Result<std::vector<records::PurchasePayment>> get_purchase_payments_by_purchase(db::DbState& state,
                                                                                std::int64_t purchase_id);
Result<records::PurchasePayment> create_purchase_payment(db::DbState& state, std::int64_t purchase_id,
                                                         std::optional<std::int64_t> account_id, double amount,
                                                         const std::string& currency, double rate,
                                                         const std::string& date,
                                                         const std::optional<std::string>& notes);
Result<records::PurchasePayment> update_purchase_payment(db::DbState& state, std::int64_t id, double amount,
                                                         const std::string& currency, double rate,
                                                         const std::string& date,
                                                         const std::optional<std::string>& notes);
Result<std::string> delete_purchase_payment(db::DbState& state, std::int64_t id);

// Gives back the withdrawal of every payment of one purchase; runs inside the
// caller's scope, before the purchase (and with it its payments) is deleted.
Result<void> reverse_payments_of_purchase(db::Database& db, std::int64_t purchase_id);

}  // namespace korvel::trade
