/*
 * Looks up one member of a JSON object and returns it only when its type fits, so a caller tests
 * an optional instead of catching an exception. The keyed reads share one lookup, which answers
 * null both for a missing key and for a value that is not an object.
 */
#include "contract/json.h"

#include <limits>

namespace dv::contract {

namespace {
const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
}  // namespace

std::optional<std::int32_t> asInt32(const Json& v) {
    // The parser stores non-negative numbers as unsigned, so this test comes first: 2147483648 is
    // refused here instead of wrapping to a negative value.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
}

std::optional<std::int32_t> readInt32(const Json& object, std::string_view key) {
    const Json* v = member(object, key);
    return v ? asInt32(*v) : std::nullopt;
}

std::optional<std::string> readText(const Json& object, std::string_view key) {
    const Json* v = member(object, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<bool> readBool(const Json& object, std::string_view key) {
    const Json* v = member(object, key);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

// The result points into the given object and lasts only as long as that object stays unchanged.
const Json* readObject(const Json& object, std::string_view key) {
    const Json* v = member(object, key);
    return v && v->is_object() ? v : nullptr;
}

}  // namespace dv::contract
