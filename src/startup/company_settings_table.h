#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/database.h"
#include "records/company_settings.h"
#include "util/result.h"

namespace korvel::startup {

// The company's details: the company_settings row with the lowest id.
Result<records::CompanySettings> get_company_settings(db::DbState& state);

// The six values a settings update writes; an absent value is stored as NULL.
struct CompanySettingsUpdate {
  std::string name;
  std::optional<std::string> logo;
  std::optional<std::string> phone;
  std::optional<std::string> address;
  std::optional<std::string> font;
  std::optional<std::string> auto_backup_dir;
};

// Overwrites all six columns of the first row, or inserts the row when the table is empty,
// and answers the stored row.
Result<records::CompanySettings> update_company_settings(db::DbState& state, const CompanySettingsUpdate& values);

}  // namespace korvel::startup
