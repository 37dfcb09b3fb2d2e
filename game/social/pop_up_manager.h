#pragma once
// PopUpManager: the friend-request and party-invitation pop-ups, and joining the leader's party
// room once an invitation is accepted. An accepted invitation waits (awaitingLeaderRoom) until
// the leader's room is found and joined; only then does a lookup answer or a failed join concern
// it. Retries are paced, not back to back, so a leader who is in no room costs one lookup every
// half second rather than one every frame. A failed join looks the leader up again rather than
// knocking at the same door: the leader may have moved on (back from a race, the room it was in
// is the closed race room).
#include <string>
#include <vector>

#include "engine/component.h"
#include "services/net/network_callbacks.h"

class PopUpManager : public dv::engine::Component, public dv::services::net::NetworkCallbacks {
  public:
    static constexpr float kPopUpFade = 0.4f;
    static constexpr float kRetryDelay = 0.5f;

    std::string partyRoomName;
    bool awaitingLeaderRoom = false;  // an accepted invitation, until the leader's room is joined

    static PopUpManager* Shared(dv::engine::World& world);

    void onCreate() override;
    void onDestroy() override;

    void ReceivePartyInvite(const std::string& userID);
    void ReceiveFriendRequest(const std::string& userID);
    void AcceptPartyInvite();
    void DeclinePartyInvite();
    void AcceptFriendRequest();
    void DeclineFriendRequest();
    void FindPartyLeaderRoom();
    // Waits for the leader named in PlayerContainer as if its invitation had just been accepted
    // (the party gathering again after a race).
    void FollowLeader();
    void PartyInviteFade(bool shown);
    void FriendRequestFade(bool shown);

    // NetworkCallbacks
    void onJoinedRoom() override;
    void onJoinRoomFailed(dv::services::net::ReturnCode code, const std::string& message) override;
    void onFriendListUpdate(const std::vector<dv::services::net::FriendInfo>& entries) override;

  private:
    void joinLeaderRoom();
};
