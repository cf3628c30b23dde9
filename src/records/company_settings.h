/*
 * Holds the company's settings as one plain record, with a compile-time tuple that pairs each
 * member with its text name for generic code.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// The single row of company_settings.
struct CompanySettings {
  std::int64_t id = 0;
  std::string name;
  // This and the next four members may have no value, so readers must check before use; id, name
  // and the two time stamps always hold one.
  std::optional<std::string> logo;  // a data URL
  std::optional<std::string> phone;
  std::optional<std::string> address;
  std::optional<std::string> font;
  std::optional<std::string> auto_backup_dir;
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &CompanySettings::id),
        field("name", &CompanySettings::name),
        field("logo", &CompanySettings::logo),
        field("phone", &CompanySettings::phone),
        field("address", &CompanySettings::address),
        field("font", &CompanySettings::font),
        field("auto_backup_dir", &CompanySettings::auto_backup_dir),
        field("created_at", &CompanySettings::created_at),
        field("updated_at", &CompanySettings::updated_at),
    };
  }
};

}  // namespace korvel::records
