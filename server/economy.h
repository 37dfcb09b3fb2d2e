#pragma once
// The economy rules the server runs with, from the reward tables and the course built into the
// program (the same data files the client reads).
#include <cstdint>
#include <string>

#include "base/expected.h"
#include "server/facets/economy_rules.h"

namespace dv::server {

dv::Expected<facets::EconomyRules, std::string> builtInEconomy(std::int64_t shortestRaceSeconds);

}  // namespace dv::server
