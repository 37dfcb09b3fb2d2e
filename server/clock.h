#pragma once
// Unix seconds, injectable: the server reads the system clock, tests give their own.
#include <chrono>
#include <cstdint>
#include <functional>

namespace dv::server {

using UnixClock = std::function<std::int64_t()>;

inline std::int64_t systemUnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

inline UnixClock systemClock() { return systemUnixNow; }

}  // namespace dv::server
