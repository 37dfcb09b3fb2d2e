#pragma once
// The time service's answer: one line "DD-MM-YYYY/HH:MM:SS" in UTC, every part zero-padded.
#include <cstdint>
#include <string>

namespace dv::server::backend {

std::string formatTimeLine(std::int64_t unixSeconds);

}  // namespace dv::server::backend
