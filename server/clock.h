#pragma once
// Unix seconds, injectable: the server reads the system clock, tests give their own.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace dv::server {

using UnixClock = std::function<std::int64_t()>;

inline std::int64_t systemUnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

inline UnixClock systemClock() { return systemUnixNow; }

// The whole seconds written in `file` (one number, "-3600" or "86400", surrounding blanks
// allowed); 0 when the file is absent, unreadable or holds anything else.
inline std::int64_t readClockOffset(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text;
    if (!in || !std::getline(in, text, '\0')) return 0;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return 0;
    const auto last = text.find_last_not_of(" \t\r\n");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    std::int64_t offset = 0;
    auto [ptr, ec] = std::from_chars(begin, end, offset);
    return ec == std::errc{} && ptr == end ? offset : 0;
}

// For tests that move the server's date: `base` plus the offset read from `file` at each call,
// so a test changes the date of a running server by rewriting the file.
inline UnixClock offsetClock(std::filesystem::path file, UnixClock base = systemClock()) {
    return [file = std::move(file), base = std::move(base)] { return base() + readClockOffset(file); };
}

}  // namespace dv::server
