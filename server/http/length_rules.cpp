/*
 * Judges from a method name or raw header text which status a request with an absent or refused
 * body length gets. The connection asks one function once a head has parsed and the other after
 * the parser refused a Content-Length. Neither keeps state.
 */
#include "server/http/length_rules.h"

#include <strings.h>

#include <algorithm>
#include <optional>

namespace dv::server::http {

namespace {
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view trimmed(std::string_view s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}
}  // namespace

bool expectsBody(std::string_view method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

int statusForRefusedLength(std::string_view rest, bool framedBefore) {
    if (framedBefore) return 400;
    // Body bytes may already follow the blank line; the cut keeps them from being read as headers.
    if (size_t end = rest.find("\r\n\r\n"); end != std::string_view::npos) rest = rest.substr(0, end);
    std::optional<std::string_view> length;
    for (size_t at = 0; at < rest.size();) {
        size_t next = std::min(rest.find("\r\n", at), rest.size());
        std::string_view line = rest.substr(at, next - at);
        at = next + 2;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = line.substr(0, colon);
        if (sameName(name, "Transfer-Encoding")) return 400;
        if (!sameName(name, "Content-Length")) continue;
        if (length) return 400;
        length = trimmed(line.substr(colon + 1));
    }
    if (!length) return 400;
    if (length->empty()) return 411;
    // all_of holds for an empty range, so the empty value must be answered first.
    // "99999999999999999999999" gives 413, "-5" or "5, 5" gives 400.
    bool digits = std::all_of(length->begin(), length->end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? 413 : 400;
}

}  // namespace dv::server::http
