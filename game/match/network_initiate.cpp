// NetworkInitiate: creation, scene start, the connection, the room search and the each-frame
// start test.
#include "game/match/network_initiate.h"

#include "engine/audio/music_manager.h"
#include "engine/world.h"
#include "game/account/account_services.h"
#include "game/account/relay_ticket.h"
#include "game/containers/preference_keys.h"
#include "game/containers/game_texts.h"
#include "game/containers/player_container.h"
#include "game/interface/tutorial_intro_manager.h"
#include "game/networking/characters.h"
#include "game/networking/race_search_hook.h"
#include "game/networking/room_names.h"
#include "services/net/network.h"

namespace net = dv::services::net;

namespace {
constexpr std::string_view kStatusTable = "RoomStatus";
}  // namespace

NetworkInitiate* NetworkInitiate::Shared(dv::engine::World& world) {
    return world.shared<NetworkInitiate>().get();
}

dv::engine::Ref<dv::engine::SceneObject>& NetworkInitiate::localPlayer(dv::engine::World& world) {
    // The named slot keeps this entry apart from other shared SceneObject references. It is
    // returned by reference because SpawnLocalPlayer assigns the new runner through it.
    return world.shared<dv::engine::SceneObject>("NetworkInitiate.localPlayer");
}

net::Network& NetworkInitiate::network() const {
    return world().system<net::Network>();
}

dv::game::GameNetworkView* NetworkInitiate::view() const {
    return gameObject().getComponent<dv::game::GameNetworkView>();
}

void NetworkInitiate::onCreate() {
    world().shared<NetworkInitiate>() = this;
    publish();
    auto& n = network();
    n.automaticallySyncScene = true;
    n.addCallbackTarget(*this);
    // onFrame compares with a strict "greater than", so 2 means the third player starts the race
    // and 0 means the tutorial's single player is enough.
    playerToStart = isTutorial ? 0 : 2;
    // These names must equal the strings passed to RPC: requestStart and TutorialIntroEndedBridge
    // send "StartSpawnProcess" under exactly this name.
    receive<"StartSpawnProcess", &NetworkInitiate::StartSpawnProcess>();
    receive<"SpawnBoss", &NetworkInitiate::SpawnBoss>();
    receive<"DisappearBoss", &NetworkInitiate::DisappearBoss>();
}

void NetworkInitiate::onStart() {
    if (world().find("AudioManager")) world().system<dv::engine::MusicManager>().setGlobalVolume(0.4f);
    if (auto* fade = cameraFade.get()) fade->fadeTo(0.0f, 1.0f);
    setStatus(isTutorial ? "startingTutorial" : "searchingRace");
}

std::string NetworkInitiate::statusText(std::string_view key, std::string_view language) const {
    return tableText(kStatusTable, key, language);
}

std::string NetworkInitiate::tableText(std::string_view table, std::string_view key, std::string_view language) const {
    auto* texts = world().findSystem<dv::game::GameTexts>();
    if (!texts) return "";
    if (auto t = texts->text(table, key, language)) return std::string(*t);
    return std::string(texts->text(table, key, "ENG").value_or(""));
}

void NetworkInitiate::setStatus(std::string_view key) {
    if (auto* text = roomStatus.get())
        text->text = statusText(key, PrefKeys::text(world().prefs(), PrefKeys::Language));
}

void NetworkInitiate::setShown(dv::engine::Text* text, bool shown) {
    if (text) text->gameObject().setActive(shown);
}

void NetworkInitiate::showPlayerCount() {
    const auto* room = network().currentRoom();
    if (auto* text = playerCount.get(); text && room) text->text = std::to_string(room->playerCount()) + "/3";
}

// ---- connection and search ----

void NetworkInitiate::Connect() {
    auto& n = network();
    if (n.isConnectedAndReady()) {
        // Already connected (back from a race, or in a party): straight to the search.
        if (isTutorial)
            searchPrivateRoom();
        else
            JoinRandomRoom();
        return;
    }
    if (connecting_) return;
    // On its way - unless it is the menu's or the last race's connection still closing, which
    // would otherwise leave the search waiting for ever.
    if (n.isConnected() && n.state() != net::ClientState::Disconnecting) return;
    startRoutine(ConnectWithStoredSettings());
}

// The stored settings name the relay; the ticket that admits this player is fetched fresh from
// the backend when the client runs against one (tickets are short-lived).
// Without a ticket or a relay address the search could never start: after the ticket's bounded
// retries the disconnect screen tells why and offers the way back to the menu.
dv::engine::Routine NetworkInitiate::ConnectWithStoredSettings() {
    connecting_ = true;
    co_await dv::engine::until([this] { return !network().isConnected(); });
    co_await dv::game::FetchRelayTicket(world(), "match");
    connecting_ = false;
    auto& n = network();
    if (n.settings().ticket.empty()) {
        if (!world().system<dv::game::AccountServices>().client)
            log().error("match", "no relay ticket: the player is not logged in");
        ShowConnectionFailure("no relay ticket", "disconnectNoTicket");
        co_return;
    }
    if (n.relayAddress().empty()) {
        ShowConnectionFailure("no relay address", "disconnectNoRelay");
        co_return;
    }
    awaitingAdmission_ = n.connectUsingSettings();
}

void NetworkInitiate::onConnectedToMaster() {
    awaitingAdmission_ = false;
    JoinRandomRoom();
}

void NetworkInitiate::JoinRandomRoom() {
    if (isTutorial) {
        searchPrivateRoom();
        return;
    }
    if (world().system<dv::game::RaceSearchHook>().takesOverSearch()) return;  // a party's own room
    network().joinRandomRoom();
}

// The tutorial is always played alone: a fresh room of one place.
void NetworkInitiate::searchPrivateRoom() {
    float number = random().range(0.0f, kRoomNameRange);
    net::RoomOptions options;
    options.maxPlayers = 1;
    network().joinOrCreateRoom(roomNameOf(number), options);
}

void NetworkInitiate::onJoinRandomFailed(net::ReturnCode code, const std::string&) {
    // A client that is in a room already (a party's room) cannot search: that is no failed
    // attempt, and no room is created for it.
    if (code == net::ReturnCode::AlreadyInRoom) {
        log().info("match", "Already in room {}: no search",
                   network().currentRoom() ? network().currentRoom()->name : "");
        return;
    }
    // With kJoinAttempts at 3, failures 1 and 2 each schedule another search after 2 seconds, and
    // failure 3 creates a room. A client that finds nothing thus waits at least 4 seconds before
    // it opens its own room.
    ++joinAttempt;
    log().info("match", "Join attempt {} failed", joinAttempt);
    if (joinAttempt < kJoinAttempts) {
        setShown(roomStatus.get(), true);
        schedule<&NetworkInitiate::JoinRandomRoom>(kJoinRetrySeconds);
        return;
    }
    setStatus("creatingRoom");
    CreateNewRoom();
}

std::string NetworkInitiate::roomNameOf(float number) {
    return dv::game::roomNameOf(number);
}

// A clash of two drawn names is improbable; join-or-create then simply joins the other room.
void NetworkInitiate::CreateNewRoom() {
    float number = random().range(0.0f, kRoomNameRange);
    net::RoomOptions options;
    options.maxPlayers = kRoomPlaces;
    network().joinOrCreateRoom(roomNameOf(number), options);
    // Set when the room is requested, not when it is entered. onJoinRoomFailed relies on it to
    // recognise a failed creation, and onFrame runs the bot countdown only while it is set, so
    // clients that joined through the random search do not count down.
    isSearchingForPlayers = true;
}

// The drawn name was taken by a room that is closed or full by now: without this the client
// would wait in no room for ever. A new name is drawn after the usual pause.
void NetworkInitiate::onJoinRoomFailed(net::ReturnCode, const std::string& message) {
    // Ignores failures that need no new name: the client is in a room after all, or it is a race
    // client that is not creating one.
    if (network().inRoom() || (!isTutorial && !isSearchingForPlayers)) return;
    log().info("match", "The new room's name was taken ({}); drawing another", message);
    if (isTutorial)
        schedule<&NetworkInitiate::JoinRandomRoom>(kJoinRetrySeconds);  // its private room again
    else
        schedule<&NetworkInitiate::CreateNewRoom>(kJoinRetrySeconds);
}

// Whoever made the race room counts down for bots, whether this match room drew its name or the
// room came by name from elsewhere (a party's leader).
void NetworkInitiate::onCreatedRoom() {
    if (!isTutorial) isSearchingForPlayers = true;
}

void NetworkInitiate::onJoinedRoom() {
    joinedRaceRoom_ = true;
    auto& n = network();
    auto* player = PlayerContainer::Shared(world());
    int totalWins = 0;
    std::string nickname;
    int rank = 0;
    if (player) {
        const auto& profile = player->playerProfile;
        if (auto it = profile.playerData.find("total_wins"); it != profile.playerData.end())
            totalWins = it->second;
        nickname = profile.nickname;
        rank = profile.playerRank;
    }
    auto& prefs = world().prefs();
    if (auto* v = view())
        v->RPC("RegisterIncomingPlayer", dv::services::net::RpcTarget::AllBufferedViaServer,
               dv::game::equippedModel(prefs).characterName, nickname,
               dv::game::equippedModel(prefs).skinNumber,
               PrefKeys::integer(prefs, PrefKeys::DogtagNumber), rank, totalWins, n.localActorNumber(),
               false);
    setStatus("roomJoined");
    showPlayerCount();
    setShown(roomStatus.get(), true);
    setShown(playerCount.get(), true);
    log().info("match", "Joined room");
    if (autoSpawnPlayer) {
        SpawnLocalPlayer();
        return;
    }
    log().info("match",
               "<b>Auto-Create for player is disabled on component '{}'</b>. Press '{}' to spawn a player. "
               "'{}' to unspawn.",
               kReceiver, spawnPlayerKey, unspawnPlayerKey);
}

// ---- each frame ----

void NetworkInitiate::requestStart() {
    if (auto* v = view()) v->RPC("StartSpawnProcess", dv::services::net::RpcTarget::AllBufferedViaServer);
    // Set at the request, before any runner exists. onFrame tests this flag, so the following
    // frames do not send the start again while the call travels through the server.
    isLocalPlayerSpawned = true;
    isSearchingForPlayers = false;
}

void NetworkInitiate::onFrame() {
    auto& n = network();
    const auto* room = n.currentRoom();
    // Only the room joined in this scene is the race's: a client may arrive still in another
    // (its party's), where no start may be decided.
    if (!room || n.state() != net::ClientState::Joined || !joinedRaceRoom_) return;
    if (isTutorial) {
        if (isTutorialIntroStarted) return;
        isTutorialIntroStarted = true;
        isSearchingForPlayers = false;
        setShown(roomStatus.get(), false);
        startTutorialIntroduction();
        return;
    }
    int count = room->playerCount();
    if (count > playerToStart && !isLocalPlayerSpawned && n.isMasterClient()) {
        log().info("match", "{} players in the room: starting", count);
        requestStart();
    }
    if (count <= playerToStart) showPlayerCount();
    if (isSearchingForPlayers && n.isMasterClient()) {
        spawnBotCountdown -= clock().deltaTime();
        if (spawnBotCountdown <= 0) {
            log().info("match", "No more players came: starting with bots");
            willSpawnBots = true;
            requestStart();
        }
    }
}

void NetworkInitiate::startTutorialIntroduction() {
    if (auto* intro = TutorialIntroManager::Shared(world()))
        intro->startRoutine(intro->StartIntroSequence());
    else
        log().error("match", "the tutorial scene has no TutorialIntroManager");
}

void NetworkInitiate::TutorialIntroEndedBridge() {
    auto& n = network();
    const auto* room = n.currentRoom();
    // The tutorial's counterpart of the start test in onFrame: with playerToStart at 0, a room of
    // one passes. isLocalPlayerSpawned makes a repeated call harmless.
    if (room && room->playerCount() > playerToStart && !isLocalPlayerSpawned && n.isMasterClient()) {
        if (auto* v = view()) v->RPC("StartSpawnProcess", dv::services::net::RpcTarget::AllBufferedViaServer);
        isLocalPlayerSpawned = true;
    }
}

void NetworkInitiate::DebugButton() {
    // One player now exceeds the threshold, so on a master that has not started yet the next
    // onFrame in a joined race room requests the start.
    playerToStart = 0;
}
