#include "game/social/party_race.h"

#include <algorithm>

#include "engine/world.h"
#include "game/containers/player_container.h"
#include "game/networking/race_search_hook.h"
#include "services/net/network.h"

namespace dv::game {

namespace net = services::net;

void PartyRace::plan(const std::string& roomName, bool leads) {
    auto& network = world().system<net::Network>();
    network.addCallbackTarget(*this, this);  // once: a second add is ignored
    auto& hook = world().system<RaceSearchHook>();
    roomName_ = roomName;
    leads_ = leads;
    if (roomName.empty()) {
        finish();
        return;
    }
    step_ = Step::Planned;
    hook.searchRaceRoom = [this] { return searchRaceRoom(); };
    world().log().info("party", "The party races in room {} ({})", roomName, leads ? "made here" : "joined");
}

bool PartyRace::searchRaceRoom() {
    if (step_ != Step::Planned) return false;
    auto& network = world().system<net::Network>();
    enteringSince_ = world().clock().gameTime();
    // One room at a time: the party room goes first, and the race room is asked for once it has.
    if (network.inRoom() && network.leaveRoom()) {
        step_ = Step::Leaving;
        return true;
    }
    enter();
    return true;
}

std::vector<std::string> PartyRace::otherMembers() const {
    std::vector<std::string> others;
    auto* player = PlayerContainer::Shared(world());
    if (!player) return others;
    for (const auto& id : player->partyMemberIDs)
        if (!id.empty() && id != player->playerProfile.nickname &&
            std::find(others.begin(), others.end(), id) == others.end())
            others.push_back(id);
    return others;
}

void PartyRace::enter() {
    auto& network = world().system<net::Network>();
    step_ = Step::Entering;
    if (!leads_) {
        if (!network.joinRoom(roomName_)) onJoinRoomFailed(net::ReturnCode::InvalidRequest, "not sent");
        return;
    }
    net::RoomOptions options;
    options.maxPlayers = kRacePlaces;  // open and visible: a free place may go to anyone, or to a bot
    if (!network.createRoom(roomName_, options, otherMembers())) searchAlone("the race room could not be asked for");
}

void PartyRace::onLeftRoom() {
    if (step_ == Step::Leaving) enter();
}

void PartyRace::onJoinedRoom() {
    if (step_ != Step::Entering) return;
    const auto* room = world().system<net::Network>().currentRoom();
    if (!room || room->name != roomName_) return;
    world().log().info("party", "In the party's race room {}", roomName_);
    finish();
}

// The leader may not have made the room yet: the member asks again shortly.
void PartyRace::onJoinRoomFailed(net::ReturnCode, const std::string& message) {
    if (step_ != Step::Entering || leads_) return;
    if (world().clock().gameTime() - enteringSince_ > kGiveUpSeconds) {
        searchAlone("the party's race room never opened (" + message + ")");
        return;
    }
    step_ = Step::Retrying;
    retryAt_ = world().clock().gameTime() + kRetrySeconds;
}

void PartyRace::onCreateRoomFailed(net::ReturnCode, const std::string& message) {
    if (step_ == Step::Entering && leads_) searchAlone("the race room was not made (" + message + ")");
}

void PartyRace::beforeFrame() {
    if (step_ == Step::Retrying && world().clock().gameTime() >= retryAt_) enter();
}

// The match room's own search takes over from here: its failed random joins end in a room of its own.
void PartyRace::searchAlone(const std::string& why) {
    world().log().warning("party", "Searching alone: {}", why);
    finish();
    world().system<net::Network>().joinRandomRoom();
}

void PartyRace::finish() {
    step_ = Step::Idle;
    roomName_.clear();
    world().system<RaceSearchHook>().searchRaceRoom = nullptr;
}

}  // namespace dv::game
