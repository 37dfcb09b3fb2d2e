#pragma once
// Tagged, levelled log lines with subscribers. One process-wide log (`log::global()`) takes every
// line; each World has its own Log whose lines also reach the global one, so a scene can copy
// just its own client's lines onto the screen.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/format.h"

namespace dv::log {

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
    void info(std::string_view tag, std::string_view fmt, const A&... a) { write(Level::Info, tag, dv::format(fmt, a...)); }
    template <typename... A>
    void warning(std::string_view tag, std::string_view fmt, const A&... a) { write(Level::Warning, tag, dv::format(fmt, a...)); }
    template <typename... A>
    void error(std::string_view tag, std::string_view fmt, const A&... a) { write(Level::Error, tag, dv::format(fmt, a...)); }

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
void info(std::string_view tag, std::string_view fmt, const A&... a) { global().info(tag, fmt, a...); }
template <typename... A>
void warning(std::string_view tag, std::string_view fmt, const A&... a) { global().warning(tag, fmt, a...); }
template <typename... A>
void error(std::string_view tag, std::string_view fmt, const A&... a) { global().error(tag, fmt, a...); }

}  // namespace dv::log
