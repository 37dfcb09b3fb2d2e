#pragma once
// PlayerContainer: the current player on the persistent object "Player". The profile is a copy
// of the backend's record: every answer that carries a profile replaces it whole; between such
// answers the game changes the copy in place. The party fields belong to the party feature.
#include <string>
#include <vector>

#include "contract/records.h"
#include "engine/component.h"

class PlayerContainer : public dv::engine::Component {
  public:
    dv::contract::PlayerProfile playerProfile;
    std::string partyLeaderUserID;
    bool isInParty = false;
    bool isPartyLeader = false;
    std::vector<std::string> partyMemberIDs;

    // The instance published when created (null when none lives in the world).
    static PlayerContainer* Shared(dv::engine::World& world);

    void onCreate() override;
};
