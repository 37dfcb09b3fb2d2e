/*
 * Each Log hands a line first to its own subscribers and then either to the log it forwards to or,
 * at the end of the chain, to stderr. The print level is one process-wide value that filters only
 * the stderr output, so subscribers get lines of every level. The mutex guards the subscriber list
 * and the id counter.
 */
#include "engine/log.h"

#include <cstdio>
#include <cstdlib>

namespace dv::log {

namespace {
int printLevel() {
    static int level = [] {
        const char* env = std::getenv("DV_LOG_LEVEL");
        // Unset or unknown values fall through to 0, which prints everything; 3 is above Error
        // (2), so it prints nothing.
        std::string_view v = env ? env : "info";
        if (v == "warning") return 1;
        if (v == "error") return 2;
        if (v == "quiet") return 3;
        return 0;
    }();
    return level;
}
int& printLevelRef() {
    static int level = printLevel();
    return level;
}
}  // namespace

const char* levelName(Level level) {
    switch (level) {
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

Log::Log(Log* forwardTo, std::string prefix) : forwardTo_(forwardTo), prefix_(std::move(prefix)) {}

int Log::subscribe(Subscriber fn) {
    std::lock_guard lock(mutex_);
    subscribers_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

void Log::unsubscribe(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

void Log::write(Level level, std::string_view tag, std::string_view text) {
    Line line{level, std::string(tag), std::string(text)};
    // Calling copies after the lock is released lets a subscriber subscribe, unsubscribe or write
    // without deadlocking.
    std::vector<Subscriber> copy;
    {
        std::lock_guard lock(mutex_);
        for (auto& s : subscribers_) copy.push_back(s.second);
    }
    for (auto& fn : copy) fn(line);
    if (forwardTo_) {
        forwardTo_->write(level, prefix_.empty() ? tag : std::string_view(prefix_ + std::string(tag)), text);
    } else if (static_cast<int>(level) >= printLevelRef()) {
        std::fprintf(stderr, "[%s] %s: %.*s\n", levelName(level), line.tag.c_str(), static_cast<int>(text.size()),
                     text.data());
    }
}

Log& global() {
    static Log log;
    return log;
}

void setPrintLevel(std::string_view level) {
    int v = 0;
    if (level == "warning") v = 1;
    if (level == "error") v = 2;
    if (level == "quiet") v = 3;
    printLevelRef() = v;
}

}  // namespace dv::log
