#pragma once
// The login status line's eight keys (the "LoginStatus" text table holds their texts in the
// seven languages; the line follows the device's language, not the player's preference).
#include <string_view>

namespace dv::game {

inline constexpr std::string_view kLoginStatusTable = "LoginStatus";
inline constexpr std::string_view kLoginStatusKeys[] = {"pre-logging",   "suc-logging", "prob-logging",
                                                        "pre-data",      "suc-data",    "prob-data",
                                                        "wrong-version", "loading"};

}  // namespace dv::game
