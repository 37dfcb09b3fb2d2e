#pragma once
// Request bodies as JSON objects: bounded nesting checked before parsing, malformed text refused.
#include <optional>
#include <string_view>

#include "contract/json.h"

namespace dv::server::http {

inline constexpr int kMaxJsonDepth = 32;

// The body as a JSON object; nullopt when it is not one (an empty body reads as {}).
std::optional<contract::Json> parseJsonObject(std::string_view body);
// Whether no array or object in `text` nests deeper than `maxDepth` (strings skipped).
bool nestingWithin(std::string_view text, int maxDepth);

}  // namespace dv::server::http
