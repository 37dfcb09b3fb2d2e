#pragma once
// The document-query subset the operations use, parsed into a small tree:
//
//   FOR v IN collection [FILTER v.a.b == @param | FILTER LOWER(v.a.b) == LOWER(@param)]
//       RETURN v[.name | [@param]]...
//
// LOWER folds the ASCII letters A-Z only (both engines alike), as the client compares nicknames.
//
// Keywords are upper case; names are [A-Za-z_][A-Za-z0-9_]*; values only ever arrive as bound
// parameters (@name). Anything else is refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"

namespace dv::server::query {

inline constexpr size_t kMaxQueryText = 1024;
inline constexpr size_t kMaxPathSegments = 8;
inline constexpr size_t kMaxNameLength = 64;

struct PathSegment {
    enum class Kind { Name, Param };
    Kind kind;
    std::string text;  // the attribute name, or the parameter name without '@'
    bool operator==(const PathSegment&) const = default;
};

struct Filter {
    std::vector<std::string> path;  // attribute names below the document, at least one
    std::string param;
    bool folded = false;  // LOWER on both sides: compares text with A-Z folded to a-z
};

struct Query {
    std::string variable;
    std::string collection;
    std::optional<Filter> filter;
    std::vector<PathSegment> returnPath;  // empty: the whole document
};

dv::Expected<Query, std::string> parseQuery(std::string_view text);

// Every parameter the query binds, in order of appearance.
std::vector<std::string> boundParameters(const Query& query);

}  // namespace dv::server::query
