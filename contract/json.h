#pragma once
// JSON as the backend and its clients carry it: objects keep their fields in the order written,
// so records go out with their fields in the record's own order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dv::contract {

using Json = nlohmann::ordered_json;

// Typed reads of one member; nullopt when it is missing or of another type (a 32-bit integer
// must be an integral number within range).
std::optional<std::int32_t> readInt32(const Json& object, std::string_view key);
std::optional<std::string> readText(const Json& object, std::string_view key);
std::optional<bool> readBool(const Json& object, std::string_view key);
const Json* readObject(const Json& object, std::string_view key);
std::optional<std::int32_t> asInt32(const Json& value);

}  // namespace dv::contract
