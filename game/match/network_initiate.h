#pragma once
// NetworkInitiate: the match room of the race scene and of the tutorial, on the scene object
// "Network". It connects to the relay, finds a race room or creates one of three places (the
// tutorial plays alone in a private room of one), shows the search status, lets the master start
// the match when three are in the room or the creator's bot countdown runs out, fills free places
// with bots, hands over to the match intro (or the tutorial's introduction), runs the
// countdown, spawns the local runner and the bots, switches the boss on and off, and reacts to
// leaving players and a lost connection. It has no party logic of its own.
//
// Room search and start test: network_initiate.cpp; the start sequence and spawning:
// network_initiate_start.cpp; boss, leavers and the disconnect: network_initiate_events.cpp.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/input/keys.h"
#include "engine/ui/text.h"
#include "game/networking/catalogue_receiver.h"
#include "game/networking/game_network_view.h"
#include "game/networking/match_room.h"
#include "services/net/network_callbacks.h"

namespace dv::services::net {
class Network;
}

class PlayerModelAssigner;

class NetworkInitiate : public dv::game::MatchRoom,
                        public dv::services::net::NetworkCallbacks,
                        public dv::game::CatalogueReceiver<NetworkInitiate> {
  public:
    static constexpr std::string_view kReceiver = "NetworkInitiate";
    static constexpr int kRoomPlaces = 3;
    static constexpr int kJoinAttempts = 3;
    static constexpr float kJoinRetrySeconds = 2.0f;
    // A connection the relay closes before it admits the player (a hello lost and resent too
    // late on a lossy link, a refused ticket) is tried again with a fresh ticket this many times.
    static constexpr int kConnectAttempts = 3;
    static constexpr float kConnectRetrySeconds = 1.0f;
    static constexpr float kRoomNameRange = 1e11f;
    // Start positions by place (y and z are the same for all).
    static constexpr std::array<float, 3> kStartX = {0.65f, 2.751999f, 4.85f};
    static constexpr float kStartY = 0.072f, kStartZ = -8.2f;

    std::string playerPrefab;  // runner template name; empty or unregistered: missing
    bool autoSpawnPlayer = true;
    bool isLocalPlayerSpawned = false;
    bool isTutorialIntroStarted = false;
    std::string_view spawnPlayerKey = "P", unspawnPlayerKey = "O";
    float spawnBotCountdown = 15.0f;
    bool isSearchingForPlayers = false;
    bool willSpawnBots = false;
    dv::engine::Ref<dv::engine::SceneObject> botSkinRef;
    int joinAttempt = 0;
    int playerToStart = 2;
    // localP and cameraFade: MatchRoom
    dv::engine::Ref<dv::engine::SceneObject> mainCanvas;
    dv::engine::Ref<dv::engine::SceneObject> debugButton;
    dv::engine::Ref<dv::engine::Text> countdown;
    dv::engine::Ref<dv::engine::Text> roomStatus;
    dv::engine::Ref<dv::engine::Text> playerCount;
    dv::engine::Ref<dv::engine::SceneObject> Boss;
    // The scene's disconnect screen (its return control belongs to the pause menu).
    dv::engine::Ref<dv::engine::SceneObject> disconnectCamera;
    dv::engine::Ref<dv::engine::FadeGroup> disconnectOverlay;
    dv::engine::Ref<dv::engine::Text> disconnectReason;  // the screen's body: why

    NetworkInitiate() = default;
    // The tutorial's match room: set before creation, as the start threshold depends on it.
    explicit NetworkInitiate(bool tutorial) : MatchRoom(tutorial) {}

    static NetworkInitiate* Shared(dv::engine::World& world);
    // Pauses the music items while the "Music" preference is "off", resumes them otherwise.
    void applyMusicSetting();
    // The local runner's network object (read by the pause menu to destroy it when leaving).
    static dv::engine::Ref<dv::engine::SceneObject>& localPlayer(dv::engine::World& world);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Room search.
    void Connect() override;
    void JoinRandomRoom();
    void CreateNewRoom();
    void onConnectedToMaster() override;
    void onJoinRandomFailed(dv::services::net::ReturnCode code, const std::string& message) override;
    void onCreatedRoom() override;
    void onJoinedRoom() override;
    void onJoinRoomFailed(dv::services::net::ReturnCode code, const std::string& message) override;

    // The start.
    void StartSpawnProcess();
    void GenerateBotInfo();
    void StartIntroProcess();
    void IntroBridge() override;
    void TutorialIntroEndedBridge() override;
    dv::engine::Routine StartCountdown();
    void SpawnLocalPlayer();
    void SpawnBotPlayer();
    void DisableInspectorCamera();
    void DebugButton();

    // During the race.
    void SpawnBoss();
    void DisappearBoss();
    void onPlayerLeftRoom(const dv::services::net::Player& player) override;
    void onLeftRoom() override;
    void onDisconnected(dv::services::net::DisconnectCause cause) override;
    void DisconnectPlayer(dv::services::net::DisconnectCause cause);
    // The disconnect screen for `cause` (logged) with the text `reasonKey` of the "Match" table.
    void ShowConnectionFailure(std::string_view cause, std::string_view reasonKey);
    void DestroyAudioManager();

    // The status text of a situation ("searchingRace", "startingTutorial", "creatingRoom",
    // "roomJoined") in a language; a code outside the seven gets the ENG text.
    std::string statusText(std::string_view key, std::string_view language) const;
    std::string tableText(std::string_view table, std::string_view key, std::string_view language) const;
    // The room name CreateNewRoom uses for a drawn number (its shortest decimal text).
    static std::string roomNameOf(float number);
    // The start sequence has run on this client (a second StartSpawnProcess is ignored).
    bool startSequenceRan() const { return startSequenceRan_; }
    // The places GenerateBotInfo announced a bot for; SpawnBotPlayer spawns exactly these.
    const std::vector<int>& announcedBotPlaces() const { return announcedBotPlaces_; }

  private:
    dv::services::net::Network& network() const;
    dv::game::GameNetworkView* view() const;
    dv::engine::Routine ConnectWithStoredSettings();
    void requestStart();
    void searchPrivateRoom();
    void startTutorialIntroduction();
    void showPlayerCount();
    void setStatus(std::string_view key);
    void spawnRunnerAt(int place);
    static void setShown(dv::engine::Text* text, bool shown);

    bool startSequenceRan_ = false;
    bool connecting_ = false;
    bool awaitingAdmission_ = false;  // this scene's connection is made and not yet admitted
    int connectAttempt_ = 0;
    bool joinedRaceRoom_ = false;  // a room was joined in this scene (see onFrame)
    std::vector<int> announcedBotPlaces_;
};
