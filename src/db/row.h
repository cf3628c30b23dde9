#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "db/value.h"
#include "util/result.h"

namespace korvel::db {

// A read-only view of one result row, valid only while the row mapping runs.
class Row {
 public:
  explicit Row(std::span<const Value> values) : values_(values) {}

  std::size_t size() const { return values_.size(); }
  // The value at a zero-based position, or none when the row has no such column.
  const Value* at(std::size_t i) const { return i < values_.size() ? &values_[i] : nullptr; }

 private:
  std::span<const Value> values_;
};

// The typed column reads. Each answers "column {i}" when the row lacks the
// position, and a conversion error when the value is not of the read's type.
Result<std::int64_t> column_as_int64(const Row& row, std::size_t i);
Result<std::int32_t> column_as_int32(const Row& row, std::size_t i);
Result<double> column_as_double(const Row& row, std::size_t i);
Result<std::string> column_as_text(const Row& row, std::size_t i);
Result<std::optional<std::int64_t>> column_as_opt_int64(const Row& row, std::size_t i);
Result<std::optional<std::int32_t>> column_as_opt_int32(const Row& row, std::size_t i);
Result<std::optional<double>> column_as_opt_double(const Row& row, std::size_t i);
// Text, or a date or time rendered as text (the created_at/updated_at reader).
Result<std::string> column_as_string(const Row& row, std::size_t i);
// Nullable text; renders no dates.
Result<std::optional<std::string>> column_as_opt_string(const Row& row, std::size_t i);
// An integer flag column: true when not 0.
Result<bool> column_as_flag(const Row& row, std::size_t i);

}  // namespace korvel::db
