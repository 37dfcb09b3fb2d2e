#pragma once
// Tagged, levelled log lines with subscribers. One process-wide log (`log::global()`) takes every
// line; each World has its own Log whose lines also reach the global one, so a scene can copy
// just its own client's lines onto the screen.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace dv::log {

namespace detail {
// How many arguments a format string's fields take: "{}" each take the next, "{2}" needs three,
// and so does a width or precision given by a field inside its format ("{:{}}" takes two).
constexpr size_t argumentsTaken(std::string_view text) {
    size_t next = 0, needed = 0;
    // The field whose '{' is at text[i]; leaves i on its '}'.
    auto field = [&](size_t& i, auto& self) -> void {
        size_t id = 0;
        bool manual = false;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            id = id * 10 + static_cast<size_t>(text[i] - '0');
            manual = true;
        }
        size_t taken = manual ? id + 1 : ++next;
        if (taken > needed) needed = taken;
        for (; i < text.size() && text[i] != '}'; ++i)
            if (text[i] == '{') self(i, self);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        if (i + 1 < text.size() && text[i + 1] == '{') ++i;  // "{{" is a brace of the text
        else field(i, field);
    }
    return needed;
}
// Not constexpr: reaching it while a format string is checked stops the compile there.
inline void theArgumentsDoNotMatchTheFormatStringsFields() {}
}  // namespace detail

// A log line's format string, checked when the call compiles: libfmt refuses fields without an
// argument and types it cannot format; this also refuses arguments that no field shows, which
// libfmt would drop without a word. A text known only at run time goes in as an argument:
// info(tag, "{}", text).
template <typename... A>
class BasicFormat {
public:
    template <typename S, typename = std::enable_if_t<std::is_convertible_v<const S&, std::string_view>>>
    consteval BasicFormat(const S& text) : format_(text) {
        if (detail::argumentsTaken(std::string_view(text)) != sizeof...(A))
            detail::theArgumentsDoNotMatchTheFormatStringsFields();
    }
    fmt::format_string<A...> get() const { return format_; }

private:
    fmt::format_string<A...> format_;
};
template <typename... A>
using Format = BasicFormat<std::type_identity_t<A>...>;

enum class Level { Info, Warning, Error };
const char* levelName(Level level);

struct Line {
    Level level;
    std::string tag;
    std::string text;
};

using Subscriber = std::function<void(const Line&)>;

class Log {
public:
    explicit Log(Log* forwardTo = nullptr, std::string prefix = {});
    int subscribe(Subscriber fn);
    void unsubscribe(int id);
    void write(Level level, std::string_view tag, std::string_view text);

    template <typename... A>
    void info(std::string_view tag, Format<A...> format, A&&... a) {
        write(Level::Info, tag, fmt::format(format.get(), std::forward<A>(a)...));
    }
    template <typename... A>
    void warning(std::string_view tag, Format<A...> format, A&&... a) {
        write(Level::Warning, tag, fmt::format(format.get(), std::forward<A>(a)...));
    }
    template <typename... A>
    void error(std::string_view tag, Format<A...> format, A&&... a) {
        write(Level::Error, tag, fmt::format(format.get(), std::forward<A>(a)...));
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<int, Subscriber>> subscribers_;
    int nextId_ = 1;
    Log* forwardTo_;
    std::string prefix_;
};

// The process-wide log. By default it prints lines of `minimumPrintLevel()` and above to stderr.
Log& global();
// "info", "warning", "error" or "quiet"; read once from DV_LOG_LEVEL, changeable by programs.
void setPrintLevel(std::string_view level);

template <typename... A>
void info(std::string_view tag, Format<A...> format, A&&... a) {
    global().info(tag, format, std::forward<A>(a)...);
}
template <typename... A>
void warning(std::string_view tag, Format<A...> format, A&&... a) {
    global().warning(tag, format, std::forward<A>(a)...);
}
template <typename... A>
void error(std::string_view tag, Format<A...> format, A&&... a) {
    global().error(tag, format, std::forward<A>(a)...);
}

}  // namespace dv::log
