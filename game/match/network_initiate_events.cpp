// NetworkInitiate during the race: the boss on and off, players leaving, a lost connection.
#include "engine/audio/music_manager.h"
#include "engine/milestones.h"
#include "engine/world.h"
#include "game/containers/preference_keys.h"
#include "game/containers/ui_sound.h"
#include "game/enemy/boss_controller.h"
#include "game/match/network_initiate.h"
#include "services/net/network.h"

namespace net = dv::services::net;

void NetworkInitiate::applyMusicSetting() {
    dv::game::applyMusicPreference(world());
}

void NetworkInitiate::SpawnBoss() {
    if (auto* boss = Boss.get()) boss->setActive(true);
    world().system<dv::engine::Milestones>().announce("boss");
    if (world().find("AudioManager")) {
        world().system<dv::engine::MusicManager>().play("Map1Boss", 1.0f);
        applyMusicSetting();
    }
}

void NetworkInitiate::DisappearBoss() {
    auto* boss = Boss.get();
    if (auto* controller = boss ? boss->getComponent<BossController>() : nullptr) controller->Disappear();
}

namespace {
// Every HUD rebuilds its target list.
void removeEnemy(dv::engine::World& world) {
    auto* gm = world.find("Game Master");
    auto* view = gm ? gm->getComponent<dv::game::GameNetworkView>() : nullptr;
    if (view) view->RPC("RemoveEnemy", net::RpcTarget::AllBufferedViaServer);
}
}  // namespace

void NetworkInitiate::onPlayerLeftRoom(const net::Player& player) {
    log().info("match", "Player {} left the room", player.actorNumber);
    removeEnemy(world());
}

// This client is out of the room: there is nobody left to tell.
void NetworkInitiate::onLeftRoom() {
    removeEnemy(world());
}

void NetworkInitiate::onDisconnected(net::DisconnectCause cause) {
    DisconnectPlayer(cause);
}

// The end of a match disconnects on purpose; anything else is a lost connection.
void NetworkInitiate::DisconnectPlayer(net::DisconnectCause cause) {
    if (cause == net::DisconnectCause::ClientRequest) return;
    if (awaitingAdmission_ && ++connectAttempt_ < kConnectAttempts) {
        awaitingAdmission_ = false;
        log().info("match", "Connection attempt {} failed: {}; trying again", connectAttempt_, net::causeName(cause));
        schedule<&NetworkInitiate::Connect>(kConnectRetrySeconds);
        return;
    }
    awaitingAdmission_ = false;
    ShowConnectionFailure(net::causeName(cause), "disconnectBody");
}

// The disconnect screen with the reason's text (a key of the "Match" table) in the player's
// language; the log line names the cause.
void NetworkInitiate::ShowConnectionFailure(std::string_view cause, std::string_view reasonKey) {
    log().info("match", "Connection lost: {}", cause);
    world().system<dv::engine::Milestones>().announce("disconnect");
    if (auto* reason = disconnectReason.get())
        reason->text = tableText("Match", reasonKey, PrefKeys::text(world().prefs(), PrefKeys::Language));
    if (auto* camera = disconnectCamera.get()) camera->setActive(true);
    if (auto* overlay = disconnectOverlay.get()) {
        overlay->setFlags(true);
        overlay->fadeTo(1.0f, 1.0f);
    }
    world().system<dv::engine::MusicManager>().stopAll(1.0f);
    schedule<&NetworkInitiate::DestroyAudioManager>(1.2f);
}

void NetworkInitiate::DestroyAudioManager() {
    if (auto* audio = world().find("AudioManager")) world().destroy(*audio);
}
