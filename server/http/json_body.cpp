/*
 * Turns a request body into a JSON object, counting bracket depth over the raw text first, so that
 * text nested too deeply is refused before the parser builds anything from it.
 */
#include "server/http/json_body.h"

namespace dv::server::http {

bool nestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[1]]" passes and "[[[" fails at its third bracket.
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::optional<contract::Json> parseJsonObject(std::string_view body) {
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return contract::Json::object();
    if (!nestingWithin(body, kMaxJsonDepth)) return std::nullopt;
    // The final false turns exceptions off, so malformed text comes back as a discarded value.
    contract::Json j = contract::Json::parse(body.begin(), body.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

}  // namespace dv::server::http
