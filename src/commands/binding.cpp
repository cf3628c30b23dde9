/*
 * Looks up one key without copying: the pointer leads into the call's own arguments, and a JSON
 * null counts as found.
 */
#include "commands/binding.h"

namespace korvel::commands {

Result<const nlohmann::json*> find_arg(const Call& call, std::string_view key) {
  if (call.args == nullptr) return fail(bytes_payload(call.command, key));
  if (!call.args->is_object()) return nullptr;
  const auto found = call.args->find(key);
  if (found == call.args->end()) return nullptr;
  return &*found;
}

}  // namespace korvel::commands
