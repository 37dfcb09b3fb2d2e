#pragma once
// PartyRace: brings a party from its party room into one race room. The leader's search names
// the room (MainSceneUI draws the name, StartQueueSimultaneously tells the members, MenuHooks
// tells this); when the race scene's match room searches, this takes the search over through the
// match room's RaceSearchHook: each member leaves the party room, the leader creates the race room
// with the others as expected users, the others join it by name (again every half second until
// the leader has made it). The match room's own joined-room steps then announce each of them
// there, and free places are filled by bots as usual. A member whose leader's room never opens
// searches alone after kGiveUpSeconds, and so does a member who started a search of its own: it
// leaves the party room for the race. The party itself stays in PlayerContainer, so the menu
// gathers it again after the race (PartyManager::GatherPartyAgain).
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/system.h"
#include "services/net/network_callbacks.h"

namespace dv::game {

class PartyRace : public engine::WorldSystem,
                  public engine::Lifetime,
                  public services::net::NetworkCallbacks {
  public:
    static constexpr double kRetrySeconds = 0.5;
    static constexpr double kGiveUpSeconds = 30.0;
    static constexpr int kRacePlaces = 3;

    using WorldSystem::WorldSystem;

    // Takes the match room's hook and hears the relay (once; the menu's party does it).
    void connect();
    // The race room the next search goes to, made by this player (`leads`) or joined; an empty
    // name forgets the plan (the search was cancelled).
    void plan(const std::string& roomName, bool leads);
    const std::string& roomName() const { return roomName_; }
    // The match room's hook: true when it takes the search over (a plan, or a party room to
    // leave first).
    bool searchRaceRoom();

    void beforeFrame() override;

    // NetworkCallbacks
    void onLeftRoom() override;
    void onJoinedRoom() override;
    void onJoinRoomFailed(services::net::ReturnCode code, const std::string& message) override;
    void onCreateRoomFailed(services::net::ReturnCode code, const std::string& message) override;

  private:
    enum class Step { Idle, Planned, Leaving, Entering, Retrying, LeavingAlone };
    void enter();
    void finish();
    void searchAlone(const std::string& why);
    std::vector<std::string> otherMembers() const;

    Step step_ = Step::Idle;
    std::string roomName_;
    bool leads_ = false;
    double enteringSince_ = 0, retryAt_ = 0;
};

}  // namespace dv::game
