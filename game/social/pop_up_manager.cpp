/*
 * Shows and hides the two social pop-ups and turns an accepted invitation into a paced search for
 * the leader's room. The search is a loop across network callbacks: a lookup is sent, its answer
 * supplies a room name, a join is tried, and a leader without a room or a failed join leads back
 * to the lookup. awaitingLeaderRoom gates each of these steps, so clearing it is enough to make a
 * retry that is still scheduled do nothing. The leader's id lives in PlayerContainer, while the
 * sender's id is held only in the pop-up's text until the player answers.
 */
#include "game/social/pop_up_manager.h"

#include "engine/ui/fade_group.h"
#include "engine/world.h"
#include "game/containers/player_container.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/social/friend_list_manager.h"
#include "game/social/party_manager.h"
#include "game/social/pop_up_container.h"
#include "services/net/network.h"

namespace net = dv::services::net;

namespace {
void fade(const dv::engine::Ref<dv::engine::FadeGroup>& group, bool shown) {
    auto* g = group.get();
    if (!g) return;
    g->fadeTo(shown ? 1.0f : 0.0f, PopUpManager::kPopUpFade);
    g->setFlags(shown);
}

// A missing text element reads as an empty name, which AcceptFriendRequest treats as nothing to
// accept.
std::string textOf(const dv::engine::Ref<dv::engine::Text>& text) {
    return text ? text->text : std::string();
}
}  // namespace

PopUpManager* PopUpManager::Shared(dv::engine::World& world) {
    return world.shared<PopUpManager>().get();
}

void PopUpManager::onCreate() {
    world().shared<PopUpManager>() = this;
    world().system<net::Network>().addCallbackTarget(*this, this);
}

void PopUpManager::onDestroy() {
    // Pairs with the registration in onCreate, so the network does not keep a callback target that
    // is gone.
    world().system<net::Network>().removeCallbackTarget(*this);
}

// ---- the pop-ups ----

void PopUpManager::PartyInviteFade(bool shown) {
    if (auto* ui = MainMenuUIContainer::Shared(world())) fade(ui->partyInvitePopupFade, shown);
}

void PopUpManager::FriendRequestFade(bool shown) {
    if (auto* ui = MainMenuUIContainer::Shared(world())) fade(ui->friendRequestPopupFade, shown);
}

// The label doubles as storage: AcceptPartyInvite reads the id back from it, so a second
// invitation replaces the first.
void PopUpManager::ReceivePartyInvite(const std::string& userID) {
    if (auto* c = PopUpContainer::Shared(world()))
        if (auto* t = c->partyInviteUsernameText.get()) t->text = userID;
    PartyInviteFade(true);
}

void PopUpManager::DeclinePartyInvite() {
    PartyInviteFade(false);
}

void PopUpManager::ReceiveFriendRequest(const std::string& userID) {
    if (auto* c = PopUpContainer::Shared(world()))
        if (auto* t = c->friendRequestUsernameText.get()) t->text = userID;
    FriendRequestFade(true);
}

// Accepting records our choice of the requester on the backend; the requester chose us when it
// sent the request, so both are friends now, and the list redraws from the backend's answer.
void PopUpManager::AcceptFriendRequest() {
    auto* c = PopUpContainer::Shared(world());
    std::string requester = c ? textOf(c->friendRequestUsernameText) : std::string();
    FriendRequestFade(false);
    auto* list = FriendListManager::Shared(world());
    if (!list || requester.empty()) return;
    list->AddFriend(requester);
}

void PopUpManager::DeclineFriendRequest() {
    FriendRequestFade(false);
}

// ---- joining the leader's room ----

void PopUpManager::AcceptPartyInvite() {
    PartyInviteFade(false);
    auto* player = PlayerContainer::Shared(world());
    auto* c = PopUpContainer::Shared(world());
    if (!player || !c) return;
    if (player->isInParty)
        if (auto* party = PartyManager::Shared(world())) party->LeaveParty();
    // Stored after LeaveParty returns, so nothing that call does to the party fields can overwrite
    // the new leader.
    player->partyLeaderUserID = textOf(c->partyInviteUsernameText);
    // Must be set before the lookup, which returns at once while it is false.
    awaitingLeaderRoom = true;
    FindPartyLeaderRoom();
}

// partyLeaderUserID must already be set, since the lookup asks for whatever id it holds.
void PopUpManager::FollowLeader() {
    awaitingLeaderRoom = true;
    FindPartyLeaderRoom();
}

void PopUpManager::FindPartyLeaderRoom() {
    auto* player = PlayerContainer::Shared(world());
    if (!awaitingLeaderRoom || !player) return;
    auto& n = world().system<net::Network>();
    // Without a ready connection findFriends is not called at all. A retry is scheduled only when
    // no request went out; otherwise onFriendListUpdate carries on.
    if (!n.isConnectedAndReady() || !n.findFriends({player->partyLeaderUserID}))
        scheduleNamed("FindPartyLeaderRoom", kRetryDelay, [this] { FindPartyLeaderRoom(); });
}

// Any lookup answer that names the leader serves, whoever asked for it.
void PopUpManager::onFriendListUpdate(const std::vector<net::FriendInfo>& entries) {
    auto* player = PlayerContainer::Shared(world());
    if (!awaitingLeaderRoom || !player) return;
    for (const auto& e : entries) {
        if (e.userId != player->partyLeaderUserID) continue;
        if (!e.isInRoom || e.room.empty()) {
            scheduleNamed("FindPartyLeaderRoom", kRetryDelay, [this] { FindPartyLeaderRoom(); });
            return;
        }
        partyRoomName = e.room;
        joinLeaderRoom();
        return;
    }
}

void PopUpManager::joinLeaderRoom() {
    // Checked again because this also runs from a delayed retry, and the wait may have ended in
    // the meantime.
    if (!awaitingLeaderRoom) return;
    auto& n = world().system<net::Network>();
    // Still leaving the party we were in: the join waits for that.
    if (n.inRoom() || !n.joinRoom(partyRoomName))
        scheduleNamed("JoinPartyLeaderRoom", kRetryDelay, [this] { joinLeaderRoom(); });
}

void PopUpManager::onJoinRoomFailed(net::ReturnCode, const std::string&) {
    if (!awaitingLeaderRoom) return;
    log().info("party", "Failed to join room: {}", partyRoomName);
    // With kRetryDelay at 0.5, a join that fails at 10.0 s is followed by a new lookup at about
    // 10.5 s.
    scheduleNamed("FindPartyLeaderRoom", kRetryDelay, [this] { FindPartyLeaderRoom(); });
}

// Ends the wait for whichever room was joined, and takes the name from the room itself when there
// is one.
void PopUpManager::onJoinedRoom() {
    auto& n = world().system<net::Network>();
    const auto* room = n.currentRoom();
    awaitingLeaderRoom = false;
    if (room) partyRoomName = room->name;
    log().info("party", "Joined room: {} succesfully.", partyRoomName);
    if (auto* player = PlayerContainer::Shared(world())) {
        player->isInParty = true;
        player->isPartyLeader = n.isMasterClient();
    }
    // Comes last so that the party flags above already hold their new values.
    if (auto* list = FriendListManager::Shared(world())) list->UpdateInviteButtonStatuses();
}
