#include "game/social/party_race.h"

#include <algorithm>

#include "engine/world.h"
#include "game/containers/player_container.h"
#include "game/networking/race_search_hook.h"
#include "services/net/network.h"
#include "services/net/types.h"

namespace dv::game {

namespace net = services::net;

void PartyRace::connect() {
    world().system<net::Network>().addCallbackTarget(*this, this);  // a second add is ignored
    world().system<RaceSearchHook>().searchRaceRoom = [this] { return searchRaceRoom(); };
}

void PartyRace::plan(const std::string& roomName, bool leads) {
    connect();
    // The name comes from another player's call: one the relay could not carry is no plan.
    if (roomName.size() > protocol::relay::kMaxRoomName) {
        world().log().warning("party", "A race room name of {} bytes is ignored", roomName.size());
        return;
    }
    roomName_ = roomName;
    leads_ = leads;
    if (roomName.empty()) {
        finish();
        return;
    }
    step_ = Step::Planned;
    world().log().info("party", "The party races in room {} ({})", roomName, leads ? "made here" : "joined");
}

bool PartyRace::searchRaceRoom() {
    auto& network = world().system<net::Network>();
    auto* player = PlayerContainer::Shared(world());
    // A search of one's own from the party room: the party room is left for this race only.
    if (step_ == Step::Idle && player && player->isInParty && network.inRoom() && network.leaveRoom()) {
        world().log().info("party", "Racing without the party: leaving the party room for this race");
        step_ = Step::LeavingAlone;
        return true;
    }
    if (step_ != Step::Planned) return false;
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
    if (!network.createRoom(roomName_, options, otherMembers()))
        searchAlone("the race room could not be asked for");
}

void PartyRace::onLeftRoom() {
    if (step_ == Step::Leaving) enter();
    if (step_ != Step::LeavingAlone) return;
    step_ = Step::Idle;
    world().system<net::Network>().joinRandomRoom();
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
}

}  // namespace dv::game
