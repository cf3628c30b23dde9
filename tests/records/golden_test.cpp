// The JSON form of every record and shape, as exact texts.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "records/company_settings.h"
#include "records/db_results.h"
#include "records/env_config.h"
#include "records/login_response.h"
#include "records/paginated_response.h"
#include "records/user.h"

namespace korvel::records {
namespace {

struct Golden {
  const char* what;
  std::string written;
  const char* expected;
};

const char* kAt = "2024-03-05 14:07:09";

User sample_user() {
  return {7, "sara", "sara@example.com", "Sara K", std::nullopt, "admin", 1, std::nullopt, kAt, kAt};
}

TEST(RecordJson, GoldenTexts) {
  User with_picture = sample_user();
  with_picture.profile_picture = "data:image/png;base64,AA==";
  User empty_picture = sample_user();
  empty_picture.profile_picture = "";
  empty_picture.is_active = 0;

  DbQueryResult query{{"id", "name", "at"},
                      {{nlohmann::json(1), nlohmann::json("a\"b"), nlohmann::json(nullptr)},
                       {nlohmann::json(-2), nlohmann::json(1.5), nlohmann::json::parse(R"({"b":1,"a":[true]})")}}};

  const Golden cases[] = {
      {"User without picture", to_json(sample_user()),
       R"({"id":7,"username":"sara","email":"sara@example.com","full_name":"Sara K","phone":null,"role":"admin",)"
       R"("is_active":1,"created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"User with picture", to_json(with_picture),
       R"({"id":7,"username":"sara","email":"sara@example.com","full_name":"Sara K","phone":null,"role":"admin",)"
       R"("is_active":1,"profile_picture":"data:image/png;base64,AA==","created_at":"2024-03-05 14:07:09",)"
       R"("updated_at":"2024-03-05 14:07:09"})"},
      {"User with empty picture", to_json(empty_picture),
       R"({"id":7,"username":"sara","email":"sara@example.com","full_name":"Sara K","phone":null,"role":"admin",)"
       R"("is_active":0,"profile_picture":"","created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"LoginResponse refused", to_json(LoginResponse{false, std::nullopt, "Invalid credentials"}),
       R"({"success":false,"user":null,"message":"Invalid credentials"})"},
      {"LoginResponse accepted", to_json(LoginResponse{true, sample_user(), "ok"}),
       R"({"success":true,"user":{"id":7,"username":"sara","email":"sara@example.com","full_name":"Sara K",)"
       R"("phone":null,"role":"admin","is_active":1,"created_at":"2024-03-05 14:07:09",)"
       R"("updated_at":"2024-03-05 14:07:09"},"message":"ok"})"},
      {"DbQueryResult", to_json(query),
       R"({"columns":["id","name","at"],"rows":[[1,"a\"b",null],[-2,1.5,{"a":[true],"b":1}]]})"},
      {"DbQueryResult empty", to_json(DbQueryResult{{"id"}, {}}), R"({"columns":["id"],"rows":[]})"},
      {"DbExecuteResult", to_json(DbExecuteResult{std::numeric_limits<std::uint64_t>::max()}),
       R"({"rows_affected":18446744073709551615})"},
      {"EnvConfig", to_json(EnvConfig{true, "127.0.0.1", 3306, "root", "p\\w", "korvel"}),
       R"({"has_env_file":true,"host":"127.0.0.1","port":3306,"user":"root","password":"p\\w","database":"korvel"})"},
      {"CompanySettings seeded", to_json(CompanySettings{1, "شرکت", {}, {}, {}, {}, {}, kAt, kAt}),
       R"({"id":1,"name":"شرکت","logo":null,"phone":null,"address":null,"font":null,"auto_backup_dir":null,)"
       R"("created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"PaginatedResponse of User", to_json(make_page(std::vector<User>{sample_user()}, 25, 1, 10)),
       R"({"items":[{"id":7,"username":"sara","email":"sara@example.com","full_name":"Sara K","phone":null,)"
       R"("role":"admin","is_active":1,"created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"}],)"
       R"("total":25,"page":1,"per_page":10,"total_pages":3})"},
      {"PaginatedResponse past the end", to_json(make_page(std::vector<User>{}, 25, -4, 10)),
       R"({"items":[],"total":25,"page":-4,"per_page":10,"total_pages":3})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.written, c.expected) << c.what;
}

struct PagesCase {
  std::int64_t total;
  std::int64_t per_page;
  std::int64_t pages;
};

TEST(TotalPages, RoundsUpAndSaturatesAtItsEdges) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  const PagesCase cases[] = {
      {0, 10, 0},
      {25, 10, 3},
      {20, 10, 2},
      {1, 10, 1},
      {10, 1, 10},
      {0, 0, 0},
      {5, 0, kMax},
      {25, -10, -2},
      {0, -10, 0},
      {kMax, 1, kMax},
      {kMax, 2, 4611686018427387904},
  };
  for (const auto& c : cases) EXPECT_EQ(total_pages(c.total, c.per_page), c.pages) << c.total << " / " << c.per_page;
}

}  // namespace
}  // namespace korvel::records
