#pragma once
// A UTC date and time to the second, as profiles store it. The zero value is the calendar's first
// second, "0001-01-01T00:00:00Z", which a profile holds until its first login.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dv::contract {

struct DateTime {
    static constexpr std::int64_t kZeroUnix = -62135596800;  // 0001-01-01T00:00:00Z
    std::int64_t unixSeconds = kZeroUnix;

    static DateTime fromUnix(std::int64_t seconds) { return DateTime{seconds}; }
    bool isZero() const { return unixSeconds == kZeroUnix; }
    bool operator==(const DateTime&) const = default;

    // "YYYY-MM-DDTHH:MM:SSZ"
    std::string toIso() const;
    // Reads the form toIso writes (fractional seconds are accepted and dropped).
    static std::optional<DateTime> fromIso(std::string_view text);
};

struct CivilTime {
    int year, month, day, hour, minute, second;
};
CivilTime toCivil(std::int64_t unixSeconds);

}  // namespace dv::contract
