#pragma once
// The rules the server's operations run by, from the reward tables, the course and the nickname
// word lists built into the program (the same data files the client reads).
#include <cstdint>
#include <memory>
#include <string>

#include "base/expected.h"
#include "server/facets/server_rules.h"

namespace dv::server {

dv::Expected<std::shared_ptr<const facets::ServerRules>, std::string> builtInRules(std::int64_t shortestRaceSeconds);

}  // namespace dv::server
