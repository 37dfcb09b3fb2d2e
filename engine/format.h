/*
 * Builds a string by walking the format text and writing each argument to an ostringstream at the
 * next "{}". The recursion uses up one argument per placeholder and passes on the remaining text;
 * the overload without arguments finishes the job.
 */
#pragma once
// A small "{}" formatter for log lines and messages (g++ 12 has no <format>).
#include <sstream>
#include <string>
#include <string_view>

namespace dv {

namespace detail {
// With no arguments left, a further "{}" is printed as it stands.
inline void formatTail(std::ostringstream& out, std::string_view fmt) {
    for (size_t i = 0; i < fmt.size(); ++i) {
        if ((fmt[i] == '{' || fmt[i] == '}') && i + 1 < fmt.size() && fmt[i + 1] == fmt[i]) ++i;
        out << fmt[i];
    }
}

// Arguments still unused when the text ends are dropped.
template <typename First, typename... Rest>
void formatTail(std::ostringstream& out, std::string_view fmt, const First& first, const Rest&... rest) {
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        // Tested before the placeholder, so "{{}}" gives "{}" and takes no argument, while
        // "{{{}}}" with 5 gives "{5}".
        if ((c == '{' || c == '}') && i + 1 < fmt.size() && fmt[i + 1] == c) {
            out << c;
            ++i;
        } else if (c == '{' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
            if constexpr (std::is_same_v<First, bool>) {
                out << (first ? "true" : "false");
            } else {
                out << first;
            }
            formatTail(out, fmt.substr(i + 2), rest...);
            return;
        } else {
            out << c;
        }
    }
}
}  // namespace detail

// format("room {} closed ({} players)", name, count); "{{" and "}}" print braces.
template <typename... Args>
std::string format(std::string_view fmt, const Args&... args) {
    std::ostringstream out;
    detail::formatTail(out, fmt, args...);
    return out.str();
}

}  // namespace dv
