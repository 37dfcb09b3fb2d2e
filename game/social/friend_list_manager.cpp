/*
 * Keeps the friends page in step with two sources: the backend says who the friends are, the relay
 * says who is online. Ids flow from LoadFriendIDs through setFriendIDs into friendUserIDs, the
 * rows are rebuilt or emptied, and the relay is asked for statuses. onFriendListUpdate splits that
 * answer into the online and offline lists and redraws. Row numbers tie the parts together: row i
 * of the container's vectors shows entry i of the online list followed by the offline one, so a
 * change to either list needs a redraw.
 */
#include "game/social/friend_list_manager.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/utf8.h"
#include "engine/world.h"
#include "game/account/account_services.h"
#include "game/account/relay_ticket.h"
#include "game/containers/player_container.h"
#include "game/social/chat_manager.h"
#include "game/social/friend_calls.h"
#include "game/social/friend_list_container.h"
#include "game/social/party_manager.h"
#include "game/social/ui_refs.h"
#include "services/net/network.h"

namespace net = dv::services::net;

namespace {
constexpr std::string_view kZeroWidthSpace = "\u200B";

using dv::game::social::at;
void showButton(dv::engine::Button* button, bool shown) {
    dv::game::social::setShown(button, shown);
}
}  // namespace

FriendListManager* FriendListManager::Shared(dv::engine::World& world) {
    return world.shared<FriendListManager>().get();
}

net::Network& FriendListManager::network() const {
    return world().system<net::Network>();
}

void FriendListManager::onCreate() {
    world().shared<FriendListManager>() = this;
    if (auto* player = PlayerContainer::Shared(world())) nickname = player->playerProfile.nickname;
    // Registered before the connection starts, so that onConnectedToMaster reaches this component.
    network().addCallbackTarget(*this, this);
    ConnectToServer();
}

void FriendListManager::onDestroy() {
    network().removeCallbackTarget(*this);
}

// ---- the connection ----

void FriendListManager::ConnectToServer() {
    auto& n = network();
    // Set ahead of the early return, so a connection kept from an earlier scene gets it too.
    n.automaticallySyncScene = true;
    if (n.isConnected()) return;  // back from a race, or still in the party room
    startRoutine(ConnectWithTicket());
}

dv::engine::Routine FriendListManager::ConnectWithTicket() {
    co_await dv::game::FetchRelayTicket(world(), "friends");
    auto& n = network();
    // Tested after the wait: the fetch may have ended without a ticket, and the network may have
    // been connected in the meantime.
    if (n.settings().ticket.empty() || n.isConnected()) co_return;
    log().info("friends", "Connecting to the multiplayer service as {}", nickname);
    n.connectUsingSettings();
}

void FriendListManager::onConnectedToMaster() {
    log().info("friends", "Connected to the master server as {}", network().userId());
    // CheckFriendStatuses gives up while the network is not ready, so ids loaded before the
    // connection get their lookup here.
    CheckFriendStatuses();
}

// ---- the rows ----

void FriendListManager::onStart() {
    InitializeFriendList();
    LoadFriendIDs();
}

// The order matters: rows are made, then gathered, then drawn through the gathered references. The
// statuses come later through onFriendListUpdate, so the sort and the drawing here work on the two
// lists as they stand; after ResetFriendList has emptied them, the names wait for the answer.
void FriendListManager::InitializeFriendList() {
    GenerateFriendListTemplates();
    GatherFriendListUIElements();
    CheckFriendStatuses();
    SortFriendList();
    UpdateFriendListTemplates();
    UpdateCounterTexts();
}

// Appends one row per id and removes none, which is why ResetFriendList detaches the old rows
// before coming here.
void FriendListManager::GenerateFriendListTemplates() {
    auto* parent = content.get();
    if (!parent || !friendTemplate) return;
    for (size_t i = 0; i < friendUserIDs.size(); ++i) friendTemplate(*parent);
}

// Refills the four vectors in child order, so that one index means the same row in each. A part
// that is missing is stored as an empty reference instead of being skipped; skipping it would
// shift the later rows of that vector.
void FriendListManager::GatherFriendListUIElements() {
    auto* c = FriendListContainer::Shared(world());
    auto* parent = content.get();
    if (!c || !parent) return;
    c->uiBackgroundImages.clear();
    c->uiUsernameTexts.clear();
    c->uiStatusTexts.clear();
    c->uiInviteButtons.clear();
    for (auto* row : parent->children()) {
        const auto& parts = row->children();
        auto part = [&parts](size_t i) { return i < parts.size() ? parts[i] : nullptr; };
        c->uiBackgroundImages.emplace_back(row->getComponent<dv::engine::Image>());
        c->uiUsernameTexts.emplace_back(part(0) ? part(0)->getComponent<dv::engine::Text>() : nullptr);
        c->uiStatusTexts.emplace_back(part(1) ? part(1)->getComponent<dv::engine::Text>() : nullptr);
        c->uiInviteButtons.emplace_back(part(2) ? part(2)->getComponent<dv::engine::Button>() : nullptr);
    }
}

void FriendListManager::CheckFriendStatuses() {
    auto& n = network();
    if (friendUserIDs.empty() || !n.isConnectedAndReady()) return;
    if (!n.findFriends(friendUserIDs)) return;
    // Recorded only once the lookup has been accepted. The copy is sorted for the comparison in
    // onFriendListUpdate, while friendUserIDs keeps the backend's order, which AddFriendOnBackend
    // compares against.
    asked_ = friendUserIDs;
    std::sort(asked_.begin(), asked_.end());
    lookupPending_ = true;
}

// The answer to the list's lookup names exactly the ids it asked for.
void FriendListManager::onFriendListUpdate(const std::vector<net::FriendInfo>& entries) {
    std::vector<std::string> ids;
    for (const auto& e : entries) ids.push_back(e.userId);
    std::sort(ids.begin(), ids.end());
    // Order and repeats do not count in the comparison: a lookup for A and B is matched by an
    // answer of B, A, A.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids != asked_) return;  // another listener's lookup
    lookupPending_ = false;
    onlineFriends.clear();
    offlineFriends.clear();
    for (const auto& e : entries) {
        auto& list = e.isOnline ? onlineFriends : offlineFriends;
        // The first entry for an id decides its status. If A comes as online and again as offline,
        // it is listed once, as online, and the two list sizes add up to the number of distinct
        // friends.
        if (std::find(onlineFriends.begin(), onlineFriends.end(), e.userId) == onlineFriends.end() &&
            std::find(offlineFriends.begin(), offlineFriends.end(), e.userId) == offlineFriends.end())
            list.push_back(e.userId);
    }
    SortFriendList();
    UpdateFriendListTemplates();
    UpdateCounterTexts();
}

void FriendListManager::SortFriendList() {
    // Strings compare by character code, so capitals sort ahead of small letters: "Bob" comes
    // before "adam".
    std::sort(onlineFriends.begin(), onlineFriends.end());
    std::sort(offlineFriends.begin(), offlineFriends.end());
}

// A row shows one friend: an online one on the online panel in green, an offline one on the
// offline panel in white with no invite button.
void FriendListManager::drawRow(size_t row, const std::string& userId, bool online) {
    // Not tested here: UpdateFriendListTemplates returns before drawing when there is no
    // container, and a new caller must do the same.
    auto* c = FriendListContainer::Shared(world());
    if (auto* bg = at(c->uiBackgroundImages, row))
        bg->sprite = online ? c->images.onlineBG : c->images.offlineBG;
    if (auto* name = at(c->uiUsernameTexts, row)) name->text = userId;
    if (auto* status = at(c->uiStatusTexts, row)) {
        status->text = online ? c->statuses.online : c->statuses.offline;
        status->color = online ? c->colors.green : c->colors.white;
    }
    // Only hiding happens here. Showing an online row's button is left to
    // UpdateInviteButtonStatuses, which applies the party rule.
    if (!online) showButton(at(c->uiInviteButtons, row), false);
}

void FriendListManager::UpdateFriendListTemplates() {
    if (!FriendListContainer::Shared(world())) return;
    for (size_t i = 0; i < onlineFriends.size(); ++i) drawRow(i, onlineFriends[i], true);
    UpdateInviteButtonStatuses();
    // Offline rows start after the last online one: with 2 online and 3 offline friends they take
    // rows 2 to 4.
    for (size_t i = 0; i < offlineFriends.size(); ++i)
        drawRow(onlineFriends.size() + i, offlineFriends[i], false);
}

// In a party and its leader, or in none: an online friend can be invited; a member cannot.
void FriendListManager::UpdateInviteButtonStatuses() {
    auto* c = FriendListContainer::Shared(world());
    if (!c) return;
    auto* player = PlayerContainer::Shared(world());
    bool mayInvite = !player || !player->isInParty || player->isPartyLeader;
    auto* party = PartyManager::Shared(world());
    for (size_t row = 0; row < onlineFriends.size(); ++row) {
        auto* button = at(c->uiInviteButtons, row);
        showButton(button, mayInvite);
        if (!button || !mayInvite) continue;
        // Wired again on each pass, since sorting may have put another friend in this row.
        AddInviteButtonCallback(static_cast<int>(row));
        // A friend just invited stays uninvitable for the cooldown, whichever row it moved to.
        button->interactable = !(party && party->isInviteCoolingDown(onlineFriends[row]));
    }
}

void FriendListManager::AddInviteButtonCallback(int row) {
    auto* c = FriendListContainer::Shared(world());
    auto* button = c ? at(c->uiInviteButtons, static_cast<size_t>(row)) : nullptr;
    if (!button || row < 0 || static_cast<size_t>(row) >= onlineFriends.size()) return;
    button->onClick.clear();  // exactly one handler: the one for the friend the row shows now
    // The handler keeps its own copy of the id and looks the party manager up at the click, so it
    // holds no pointer to a row, a list entry or this component. The world it points to has to
    // outlive the button.
    std::string userId = onlineFriends[static_cast<size_t>(row)];
    dv::engine::World* w = &world();
    inviteButtonCallback = button->onClick.add([w, userId] {
        if (auto* party = PartyManager::Shared(*w)) party->SendPartyInvite(userId);
    });
}

void FriendListManager::UpdateCounterTexts() {
    auto* c = FriendListContainer::Shared(world());
    if (!c) return;
    // Online friends over all friends with a known status: 2 online and 3 offline give "(2/5)".
    if (auto* t = c->friendCounterText.get())
        t->text = "(" + std::to_string(onlineFriends.size()) + "/" +
                  std::to_string(onlineFriends.size() + offlineFriends.size()) + ")";
    const auto* room = network().currentRoom();
    auto* slots = c->partySlotCounterText.get();
    if (!room || !slots) return;
    int count = room->playerCount();
    // One is taken off for the player: a room of 2 shows "(1/2)", a room of 1 shows "(0/2)". Other
    // counts, like being in no room, leave the text as it was.
    if (count >= 1 && count <= 3) slots->text = "(" + std::to_string(count - 1) + "/2)";
}

// Empties the rows but keeps them. The click handlers go too, because they hold the ids of the
// friends shown before.
void FriendListManager::ClearFriendList() {
    auto* c = FriendListContainer::Shared(world());
    if (!c) return;
    for (auto& t : c->uiUsernameTexts)
        if (t) t->text.clear();
    for (auto& t : c->uiStatusTexts)
        if (t) {
            t->text.clear();
            t->color = c->colors.white;
        }
    for (auto& b : c->uiInviteButtons)
        if (b) {
            showButton(b.get(), false);
            b->onClick.clear();
        }
}

// The rows follow friendUserIDs again, and a lookup fills them.
void FriendListManager::ResetFriendList() {
    auto* parent = content.get();
    if (!parent) return;
    // With as many rows as ids the row objects are reused: 3 rows and 3 new ids only need new
    // contents. The lookup fills them; without a connection they stay empty until
    // onConnectedToMaster asks again.
    if (parent->children().size() == friendUserIDs.size()) {
        ClearFriendList();
        onlineFriends.clear();
        offlineFriends.clear();
        CheckFriendStatuses();
        return;
    }
    // A copy, because detaching a row changes the parent's child list during the walk. Detaching
    // matters since destroyed objects last until the end of the tick, and
    // GatherFriendListUIElements would otherwise pick up the old rows as well.
    std::vector<dv::engine::SceneObject*> rows = parent->children();
    for (auto* row : rows) {
        row->setParent(nullptr, false);  // out of the list at once; destroyed at the end of the tick
        world().destroy(*row);
    }
    onlineFriends.clear();
    offlineFriends.clear();
    InitializeFriendList();
}

// ---- refresh ----

void FriendListManager::onFrame() {
    // Counts frames, not time: with the default of 180, the 180th call refreshes and the count
    // starts again.
    if (++timer < updateFrequency) return;
    timer = 0;
    UpdateFriendList();
}

// Asks the statuses again; the answer redraws the rows. One lookup at a time.
void FriendListManager::UpdateFriendList() {
    // The count is raised first, so the reload falls on refreshes 10, 20 and so on, every 1800
    // frames with the defaults.
    if (++refreshes_ % kReloadEvery == 0) LoadFriendIDs();
    // Only this periodic path waits for the pending answer. A new connection or a changed friend
    // list asks at once and replaces asked_, after which an answer for different ids is ignored.
    if (!lookupPending_) CheckFriendStatuses();
}

// ---- friends on the backend ----

void FriendListManager::LoadFriendIDs() {
    startRoutine(LoadFriendIDsFromBackend());
}

// Drops empty and repeated ids and keeps the order of first appearance: A, "", B, A becomes A, B.
// The rows are reset even if nothing changed.
void FriendListManager::setFriendIDs(const std::vector<std::string>& ids) {
    std::vector<std::string> unique;
    for (const auto& id : ids)
        if (!id.empty() && std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
    friendUserIDs = std::move(unique);
    ResetFriendList();
}

dv::engine::Routine FriendListManager::LoadFriendIDsFromBackend() {
    auto backend = world().system<dv::game::AccountServices>().backend;
    if (!backend) co_return;
    auto pending = backend->call("FriendFacet", "GetFriends", dv::services::Json::object());
    auto answer = co_await pending;
    auto ids = dv::game::friendNicknames(answer);
    // A failed call keeps the friends and rows as they are. An empty list is a valid answer and
    // does clear the page.
    if (!ids) {
        log().warning("friends", "Friend list not loaded: {}", dv::game::describeFailure(answer));
        co_return;
    }
    setFriendIDs(*ids);
}

// ---- add friend ----

std::string FriendListManager::typedFriendNickname() const {
    auto* field = addFriendInputField.get();
    std::string shown = field ? field->text : std::string();
    // The mark takes three bytes in UTF-8, so its own size is cut, not one byte: six plain letters
    // and the mark are 9 bytes, and 6 remain.
    if (shown.ends_with(kZeroWidthSpace)) shown.resize(shown.size() - kZeroWidthSpace.size());
    return shown;
}

void FriendListManager::AddFriendButtonStatus() {
    auto* c = FriendListContainer::Shared(world());
    auto* button = c ? c->addFriendButton.get() : nullptr;
    if (!button) return;
    std::string typed = typedFriendNickname();
    size_t length = dv::engine::utf8Length(typed);
    // Both limits are allowed lengths, so 6 and 25 pass while 5 and 26 do not. The player's own
    // nickname is refused.
    button->interactable = length >= kNicknameMin && length <= kNicknameMax && typed != nickname;
}

// The request goes as a direct message; the backend records that we chose this player, so an
// accept on the other side makes us friends.
void FriendListManager::SendFriendRequest() {
    std::string recipient = typedFriendNickname();
    size_t length = dv::engine::utf8Length(recipient);
    // The button's rule is applied again, because the field's text may have changed since
    // AddFriendButtonStatus last ran.
    if (length < kNicknameMin || length > kNicknameMax || recipient == nickname) return;
    ChatManager::SendDirectMessage(world(), recipient, ChatManager::kFriendRequest);
    AddFriend(recipient);
}

void FriendListManager::AddFriend(const std::string& friendNickname) {
    startRoutine(AddFriendOnBackend(friendNickname));
}

// The nickname is taken by value so the routine owns it across the wait; the reference passed to
// AddFriend may be gone by then.
dv::engine::Routine FriendListManager::AddFriendOnBackend(std::string friendNickname) {
    auto backend = world().system<dv::game::AccountServices>().backend;
    if (!backend) co_return;
    dv::services::Json args = dv::services::Json::object();
    args["nickname"] = friendNickname;
    auto pending = backend->call("FriendFacet", "AddFriend", std::move(args));
    auto answer = co_await pending;
    auto ids = dv::game::friendNicknames(answer);
    if (!ids) {
        log().warning("friends", "Friend not added: {}", dv::game::describeFailure(answer));
        co_return;
    }
    // An answer with the same ids in the same order skips the reset, so the rows keep their
    // statuses.
    if (*ids != friendUserIDs) setFriendIDs(*ids);
}
