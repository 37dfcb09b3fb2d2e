#pragma once
// What the host gives every operation beyond the store: the economy's bounds and the nickname
// filter's word lists, both from the data files the client ships.
#include "contract/profanity/profanity_filter.h"
#include "server/facets/economy_rules.h"

namespace dv::server::facets {

struct ServerRules {
    EconomyRules economy;
    contract::ProfanityFilter nicknameWords;
};

}  // namespace dv::server::facets
