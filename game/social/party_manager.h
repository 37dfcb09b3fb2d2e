#pragma once
// PartyManager: the party room (a private room of at most three, user ids published), invitations
// with their reserved places and cooldowns, the members' slots with the leader's icon, kicking and
// leaving. It sits on the menu's party object (a network view) for its three remote calls.
// A race keeps the party (PartyRace takes it to one race room); back in the menu, a party that
// is in no room is gathered again: the leader makes a new party room with the others expected,
// the others look for it as after an accepted invitation, and "party-regathered" is announced
// once everyone who raced is in it.
#include <map>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui/handlers.h"
#include "game/networking/catalogue_receiver.h"
#include "services/net/network_callbacks.h"
#include "services/net/types.h"

namespace dv::services::net {
class Network;
}
namespace dv::game {
class GameNetworkView;
}

class PartyManager : public dv::engine::Component,
                     public dv::game::CatalogueReceiver<PartyManager>,
                     public dv::services::net::NetworkCallbacks {
  public:
    static constexpr std::string_view kReceiver = "PartyManager";
    static constexpr float kWindowFade = 1.0f;
    static constexpr float kRoomNameRange = 1e11f;
    static constexpr int kPartySize = 3;

    dv::engine::HandlerId kickButtonCallback = 0;
    dv::services::net::RoomOptions partyRoomOptions;
    std::string invitedUserID;
    int inviteCooldownDuration = 5;  // seconds; set with the scene

    static PartyManager* Shared(dv::engine::World& world);

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void SendPartyInvite(std::string userID);
    void LeaveParty();
    void CreateRoom(const std::vector<std::string>& expectedUsers);
    void SetPartyLeader(std::string userID);
    void StorePartyLeaderIDLocally(std::string userID);
    void KickPartyMember(std::string userID);
    void CheckIfPartyLeader();
    void FindUsersInTheRoom();
    void DisplayPartyMembers();
    void AddPartyMember(const std::string& userID);
    void RemovePartyMember(const std::string& userID);
    void UpdateLocalPlayerTemplate();
    void ClearAllPartyTemplates();
    void PartyInviteOnCooldown(const std::string& userID);
    dv::engine::Routine InviteButtonCooldown(int row);
    void AddKickButtonCallbacks(int slot);
    // Back from a race: the party room again, with the same members (once per menu).
    void GatherPartyAgain();

    // The party object's network view, for the remote calls.
    dv::game::GameNetworkView* view() const;
    // Whether `userID` was invited less than inviteCooldownDuration seconds ago.
    bool isInviteCoolingDown(const std::string& userID) const;

    // NetworkCallbacks
    void onConnectedToMaster() override;
    void onCreatedRoom() override;
    void onCreateRoomFailed(dv::services::net::ReturnCode code, const std::string& message) override;
    void onJoinedRoom() override;
    void onPlayerEnteredRoom(const dv::services::net::Player& player) override;
    void onPlayerLeftRoom(const dv::services::net::Player& player) override;
    void onMasterClientSwitched(const dv::services::net::Player& newMaster) override;
    void onLeftRoom() override;

  private:
    dv::services::net::Network& network() const;
    std::string ownUserId() const;
    void showSlot(int slot, const std::string& userID);
    void checkRegathered();

    std::map<std::string, double> cooldownUntil_;  // by user id, in game time
    bool gathering_ = false;
    std::vector<std::string> racedWith_;  // the members to gather again, until all are back
};
