/*
 * Keeps the party together on the main menu: its network room, the member slots on screen, the
 * leader mark, invites and kicks. Inviting someone outside a room creates one, inside a room it
 * adds an expected user, and a chat message tells the friend in both cases. Room callbacks then
 * update the member ids in PlayerContainer and the slot texts in PartyUIContainer, and the leader
 * icons and kick buttons are worked out from those texts, so names must be written before the
 * leader is marked. The leader and kicks travel as RPCs on this object's network view. After a
 * race, the ids still stored in PlayerContainer are used to gather the same people in a new room.
 */
#include "game/social/party_manager.h"

#include <algorithm>

#include "engine/milestones.h"
#include "engine/ui/fade_group.h"
#include "engine/world.h"
#include "game/containers/player_container.h"
#include "game/menu/menu_hooks.h"
#include "game/networking/extension_methods.h"
#include "game/networking/game_network_view.h"
#include "game/networking/room_names.h"
#include "game/social/chat_manager.h"
#include "game/social/friend_list_container.h"
#include "game/social/friend_list_manager.h"
#include "game/social/party_race.h"
#include "game/social/party_ui_container.h"
#include "game/social/pop_up_manager.h"
#include "game/social/ui_refs.h"
#include "services/net/network.h"

namespace net = dv::services::net;

namespace {
using dv::game::social::at;
using dv::game::social::setShown;
}  // namespace

PartyManager* PartyManager::Shared(dv::engine::World& world) {
    return world.shared<PartyManager>().get();
}

net::Network& PartyManager::network() const {
    return world().system<net::Network>();
}

dv::game::GameNetworkView* PartyManager::view() const {
    return gameObject().getComponent<dv::game::GameNetworkView>();
}

// The nickname doubles as the network user id, so it can be compared with the ids in the room; the
// network's own id stands in when there is no PlayerContainer.
std::string PartyManager::ownUserId() const {
    auto* player = PlayerContainer::Shared(world());
    return player ? player->playerProfile.nickname : network().userId();
}

void PartyManager::onCreate() {
    world().shared<PartyManager>() = this;
    // These names must match the strings passed to RPC in CheckIfPartyLeader and
    // AddKickButtonCallbacks.
    receive<"SetPartyLeader", &PartyManager::SetPartyLeader>();
    receive<"StorePartyLeaderIDLocally", &PartyManager::StorePartyLeaderIDLocally>();
    receive<"KickPartyMember", &PartyManager::KickPartyMember>();
    network().addCallbackTarget(*this, this);
    world().system<dv::game::PartyRace>().connect();
    dv::engine::World* w = &world();
    // The hook captures the world rather than this manager and looks up PartyRace when it is
    // called, so it does not depend on this component's lifetime.
    world().system<dv::game::MenuHooks>().partyRaceRoom = [w](const std::string& roomName, bool leads) {
        w->system<dv::game::PartyRace>().plan(roomName, leads);
    };
}

void PartyManager::onDestroy() {
    network().removeCallbackTarget(*this);
}

void PartyManager::onStart() {
    partyRoomOptions.maxPlayers = kPartySize;
    partyRoomOptions.isOpen = true;
    partyRoomOptions.isVisible = false;
    // Members are told apart by userId throughout this class, from the slot texts to the kick RPC.
    partyRoomOptions.publishUserId = true;
    UpdateLocalPlayerTemplate();
    // When the connection is already up, onConnectedToMaster may not come again for this manager,
    // so gathering starts here; otherwise it starts from that callback.
    if (network().isConnectedAndReady()) GatherPartyAgain();
}

void PartyManager::onConnectedToMaster() {
    GatherPartyAgain();
}

// Reached from both onStart and onConnectedToMaster; gathering_ lets only the first call that
// passes the checks go on. The leader opens a new room with the others expected in it, while a
// follower waits for the leader through PopUpManager.
void PartyManager::GatherPartyAgain() {
    auto* player = PlayerContainer::Shared(world());
    auto& n = network();
    if (gathering_ || !player || !player->isInParty || n.inRoom() || !n.isConnectedAndReady()) return;
    gathering_ = true;
    // A copy is needed because FindUsersInTheRoom overwrites partyMemberIDs with whoever is
    // present as soon as the room is joined.
    racedWith_ = player->partyMemberIDs;
    log().info("party", "Gathering the party again ({} of us)", racedWith_.size());
    if (!player->isPartyLeader) {
        if (auto* popUps = PopUpManager::Shared(world())) popUps->FollowLeader();
        return;
    }
    std::vector<std::string> others;
    for (const auto& id : racedWith_)
        if (id != ownUserId()) others.push_back(id);
    // With nobody else to expect this stays empty, and onCreateRoomFailed then does not retry.
    invitedUserID = others.empty() ? std::string() : others.front();
    CreateRoom(others);
}

// Everyone who raced is in the party room again.
void PartyManager::checkRegathered() {
    const auto* room = network().currentRoom();
    // An empty racedWith_ means no gathering is under way; it is cleared below once everyone is
    // found, so the milestone is announced once per gathering.
    if (racedWith_.empty() || !room) return;
    for (const auto& id : racedWith_)
        if (std::none_of(room->players.begin(), room->players.end(), [&](const auto& p) { return p.userId == id; }))
            return;
    std::string names;
    for (const auto& id : racedWith_) names += (names.empty() ? "" : ", ") + id;
    log().info("party", "The party is together again: {}", names);
    racedWith_.clear();
    world().system<dv::engine::Milestones>().announce("party-regathered");
}

void PartyManager::UpdateLocalPlayerTemplate() {
    auto* ui = PartyUIContainer::Shared(world());
    if (!ui) return;
    // SetPartyLeader compares the leader's id with this text to decide whether the local icon
    // shows.
    if (auto* t = ui->localPlayerTemplate.usernameText.get()) t->text = ownUserId();
    setShown(ui->localPlayerTemplate.partyLeaderIcon.get(), false);
}

// ---- inviting ----

void PartyManager::SendPartyInvite(std::string userID) {
    PartyInviteOnCooldown(userID);
    auto& n = network();
    if (n.inRoom()) {
        ExtensionMethods::AddExpectedUser(n, userID, false);
    } else {
        invitedUserID = userID;
        CreateRoom({userID});
    }
    ChatManager::SendDirectMessage(world(), userID, ChatManager::kPartyInvite);
}

// The deadline is stored per nickname, while the waiting routine works per row. Both are needed
// because a redraw of the list can move a friend to another row during the cooldown.
void PartyManager::PartyInviteOnCooldown(const std::string& userID) {
    cooldownUntil_[userID] = world().clock().gameTime() + inviteCooldownDuration;
    auto* c = FriendListContainer::Shared(world());
    if (!c) return;
    for (size_t row = 0; row < c->uiUsernameTexts.size(); ++row)
        if (auto* t = c->uiUsernameTexts[row].get(); t && t->text == userID)
            startRoutine(InviteButtonCooldown(static_cast<int>(row)));
}

bool PartyManager::isInviteCoolingDown(const std::string& userID) const {
    auto it = cooldownUntil_.find(userID);
    // A routine's wait ends within a hair of its deadline: the cooldown that started it is over.
    constexpr double kSlack = 1e-6;
    // For example, with a deadline of 110 and a wait that ends at 109.9999995, adding the slack
    // gives a time past 110, so the cooldown counts as over and the button is enabled again.
    return it != cooldownUntil_.end() && world().clock().gameTime() + kSlack < it->second;
}

dv::engine::Routine PartyManager::InviteButtonCooldown(int row) {
    auto* c = FriendListContainer::Shared(world());
    if (!c) co_return;
    if (auto* b = at(c->uiInviteButtons, row)) b->interactable = false;
    co_await dv::engine::wait(static_cast<float>(inviteCooldownDuration));
    // The row may show another friend by now; the list's redraw keeps the rule per friend.
    if (auto* b = at(c->uiInviteButtons, row)) {
        auto* t = at(c->uiUsernameTexts, row);
        // Judged by the friend now in the row: if it showed Annie at the start and now shows a
        // friend whose own cooldown still runs, the button stays disabled.
        b->interactable = !(t && isInviteCoolingDown(t->text));
    }
}

// Each call draws a new random number for the name, so onCreateRoomFailed can simply call again to
// try another one.
void PartyManager::CreateRoom(const std::vector<std::string>& expectedUsers) {
    float number = random().range(0.0f, kRoomNameRange);
    network().createRoom(dv::game::roomNameOf(number), partyRoomOptions, expectedUsers);
}

void PartyManager::onCreateRoomFailed(net::ReturnCode, const std::string&) {
    if (invitedUserID.empty()) return;  // not a party room of ours
    CreateRoom({invitedUserID});
}

void PartyManager::onCreatedRoom() {
    log().info("party", "Party room successfully created!");
    if (auto* list = FriendListManager::Shared(world())) list->UpdateInviteButtonStatuses();
}

// ---- members ----

void PartyManager::onJoinedRoom() {
    // The steps below depend on their order: the ids are read from the room, the slots are filled
    // from the ids, and only then can SetPartyLeader find the stored leader among the slot texts.
    if (auto* list = FriendListManager::Shared(world())) list->UpdateInviteButtonStatuses();
    auto* ui = PartyUIContainer::Shared(world());
    if (ui)
        if (auto* w = ui->partyWindow.get()) w->fadeTo(1, kWindowFade);
    FindUsersInTheRoom();
    DisplayPartyMembers();
    if (auto* player = PlayerContainer::Shared(world())) SetPartyLeader(player->partyLeaderUserID);
    if (auto* list = FriendListManager::Shared(world())) list->UpdateCounterTexts();
    checkRegathered();
}

void PartyManager::FindUsersInTheRoom() {
    auto* player = PlayerContainer::Shared(world());
    const auto* room = network().currentRoom();
    if (!player || !room) return;
    player->partyMemberIDs.clear();
    for (const auto& p : room->players) player->partyMemberIDs.push_back(p.userId);
}

// An empty id empties the slot: the text is blanked and the kick button hidden. AddPartyMember
// relies on the blank text to recognise a free slot.
void PartyManager::showSlot(int slot, const std::string& userID) {
    auto* ui = PartyUIContainer::Shared(world());
    if (!ui) return;
    if (auto* t = at(ui->uiUsernameTexts, slot)) t->text = userID;
    setShown(at(ui->uiKickButtons, slot), !userID.empty());
    if (!userID.empty()) AddKickButtonCallbacks(slot);
}

void PartyManager::DisplayPartyMembers() {
    auto* player = PlayerContainer::Shared(world());
    if (!player) return;
    for (int slot = 0; slot < PartyUIContainer::kMemberSlots; ++slot) {
        auto i = static_cast<size_t>(slot);
        showSlot(slot, i < player->partyMemberIDs.size() ? player->partyMemberIDs[i] : std::string());
    }
}

// Takes the first slot with a blank text, which may be a gap left by RemovePartyMember. With slots
// A, B, C, if B leaves and D joins, the slots read A, D, C while partyMemberIDs holds A, C, D, so
// a slot number is not an index into the ids. If no slot is free, the id is still stored.
void PartyManager::AddPartyMember(const std::string& userID) {
    auto* player = PlayerContainer::Shared(world());
    auto* ui = PartyUIContainer::Shared(world());
    if (!player || !ui) return;
    player->partyMemberIDs.push_back(userID);
    for (int slot = 0; slot < PartyUIContainer::kMemberSlots; ++slot)
        if (auto* t = at(ui->uiUsernameTexts, slot); t && t->text.empty()) {
            showSlot(slot, userID);
            return;
        }
}

void PartyManager::RemovePartyMember(const std::string& userID) {
    auto* player = PlayerContainer::Shared(world());
    auto* ui = PartyUIContainer::Shared(world());
    if (!player || !ui) return;
    auto& ids = player->partyMemberIDs;
    ids.erase(std::remove(ids.begin(), ids.end(), userID), ids.end());
    for (int slot = 0; slot < PartyUIContainer::kMemberSlots; ++slot)
        if (auto* t = at(ui->uiUsernameTexts, slot); t && t->text == userID) {
            t->text.clear();
            setShown(at(ui->uiKickButtons, slot), false);
        }
}

void PartyManager::onPlayerEnteredRoom(const net::Player& player) {
    AddPartyMember(player.userId);
    // Must follow AddPartyMember, since the leader icons are matched against the slot texts.
    CheckIfPartyLeader();
    if (auto* list = FriendListManager::Shared(world())) list->UpdateCounterTexts();
    checkRegathered();
}

void PartyManager::onPlayerLeftRoom(const net::Player& player) {
    RemovePartyMember(player.userId);
    if (auto* list = FriendListManager::Shared(world())) list->UpdateCounterTexts();
}

// The master announces itself as the leader to everyone, newcomers included (buffered).
void PartyManager::CheckIfPartyLeader() {
    if (!network().isMasterClient()) return;
    std::string own = ownUserId();
    // The RPCs below go to the others only, so the master applies both changes to itself directly.
    SetPartyLeader(own);
    StorePartyLeaderIDLocally(own);
    if (auto* player = PlayerContainer::Shared(world())) player->isPartyLeader = true;
    if (auto* v = view()) {
        v->RPC("SetPartyLeader", dv::game::RpcTarget::OthersBuffered, own);
        v->RPC("StorePartyLeaderIDLocally", dv::game::RpcTarget::OthersBuffered, own);
    }
}

// No RPC is sent here; the new master's id comes with the callback and is applied locally.
void PartyManager::onMasterClientSwitched(const net::Player& newMaster) {
    SetPartyLeader(newMaster.userId);
    StorePartyLeaderIDLocally(newMaster.userId);
}

void PartyManager::SetPartyLeader(std::string userID) {
    auto* ui = PartyUIContainer::Shared(world());
    if (!ui) return;
    auto* own = ui->localPlayerTemplate.usernameText.get();
    setShown(ui->localPlayerTemplate.partyLeaderIcon.get(), own && own->text == userID);
    for (int slot = 0; slot < PartyUIContainer::kMemberSlots; ++slot) {
        auto* t = at(ui->uiUsernameTexts, slot);
        // Without the check for a blank text, an empty leader id would match every free slot and
        // light its icon.
        setShown(at(ui->uiPartyLeaderIcons, slot), t && !t->text.empty() && t->text == userID);
    }
}

// Kept so that onJoinedRoom can mark the leader again after it has redrawn the slots.
void PartyManager::StorePartyLeaderIDLocally(std::string userID) {
    if (auto* player = PlayerContainer::Shared(world())) player->partyLeaderUserID = std::move(userID);
}

// ---- kicking and leaving ----

void PartyManager::AddKickButtonCallbacks(int slot) {
    auto* ui = PartyUIContainer::Shared(world());
    auto* button = ui ? at(ui->uiKickButtons, slot) : nullptr;
    if (!button) return;
    button->onClick.clear();  // exactly one handler per button
    dv::engine::World* w = &world();
    // The slot's text is read at the time of the click, so the button kicks whoever is shown then,
    // not whoever was there when the handler was added. A blank slot does nothing.
    kickButtonCallback = button->onClick.add([w, slot] {
        auto* party = PartyManager::Shared(*w);
        auto* c = PartyUIContainer::Shared(*w);
        auto* t = c ? at(c->uiUsernameTexts, slot) : nullptr;
        if (!party || !t || t->text.empty()) return;
        if (auto* v = party->view()) v->RPC("KickPartyMember", dv::game::RpcTarget::All, t->text);
    });
}

// The RPC goes to all members, and only the one whose own id matches leaves; the rest drop it from
// their slots in onPlayerLeftRoom.
void PartyManager::KickPartyMember(std::string userID) {
    if (userID == ownUserId()) LeaveParty();
}

void PartyManager::LeaveParty() {
    network().leaveRoom();
    if (auto* player = PlayerContainer::Shared(world())) {
        // With isInParty false, GatherPartyAgain returns early, so a party that was left on
        // purpose is not gathered again.
        player->isInParty = false;
        player->isPartyLeader = false;
        player->partyMemberIDs.clear();
    }
    // Leaving while still waiting to be gathered again after a race: nobody is waited for now.
    racedWith_.clear();
    if (auto* popUps = PopUpManager::Shared(world())) popUps->awaitingLeaderRoom = false;
}

// Clears only what is on screen. The party fields in PlayerContainer are left to LeaveParty,
// because GatherPartyAgain needs them to rebuild a party whose room was left for another reason.
void PartyManager::onLeftRoom() {
    auto* ui = PartyUIContainer::Shared(world());
    if (ui)
        if (auto* w = ui->partyWindow.get()) w->fadeTo(0, kWindowFade);
    ClearAllPartyTemplates();
}

void PartyManager::ClearAllPartyTemplates() {
    auto* ui = PartyUIContainer::Shared(world());
    if (!ui) return;
    setShown(ui->localPlayerTemplate.partyLeaderIcon.get(), false);
    for (int slot = 0; slot < PartyUIContainer::kMemberSlots; ++slot) {
        if (auto* t = at(ui->uiUsernameTexts, slot)) t->text.clear();
        setShown(at(ui->uiKickButtons, slot), false);
        setShown(at(ui->uiPartyLeaderIcons, slot), false);
    }
}
