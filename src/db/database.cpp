#include "db/database.h"

#include "db/connection.h"

namespace korvel::db {

std::string make_label(const ConnectOptions& opts) {
  std::string host = opts.host;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return host + "/" + opts.database.value_or("");
}

Database::Database(ConnectOptions opts)
    : label_(make_label(opts)), opts_(std::move(opts)), conn_(std::make_unique<ConnSlot>()) {}
Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;

Result<void> Database::open() { return fail("not built yet"); }
Result<void> Database::close() { return {}; }
Result<bool> Database::is_open() { return false; }
Result<void> Database::for_each_row(std::string_view, Params, const RowSink&) {
  return fail(std::string(kNotOpenText));
}
Result<std::uint64_t> Database::execute(std::string_view, Params) { return fail(std::string(kNotOpenText)); }
Result<std::vector<std::string>> Database::column_names(std::string_view) { return fail(std::string(kNotOpenText)); }
Result<std::vector<JsonRow>> Database::query_values(std::string_view, Params) {
  return fail(std::string(kNotOpenText));
}
Result<Transaction> Database::begin() { return fail(std::string(kNotOpenText)); }

Transaction::~Transaction() = default;
Result<void> Transaction::commit() { return {}; }

}  // namespace korvel::db
