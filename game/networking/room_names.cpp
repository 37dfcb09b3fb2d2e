/*
 * Formats a float through to_chars, so 0.5 becomes "0.5", where the std::to_string fallback would
 * give "0.500000".
 */
#include "game/networking/room_names.h"

#include <charconv>

namespace dv::game {

std::string roomNameOf(float number) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return ec == std::errc{} ? std::string(buffer, end) : std::to_string(number);
}

}  // namespace dv::game
