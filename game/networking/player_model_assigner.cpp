#include "game/networking/player_model_assigner.h"

#include "engine/world.h"
#include "game/containers/preference_keys.h"
#include "game/networking/intro_player_info.h"
#include "game/networking/characters.h"
#include "game/networking/game_network_view.h"
#include "game/networking/skin_controller.h"

using dv::services::net::RpcTarget;

void PlayerModelAssigner::onCreate() {
    receive<"FillBotDetailsRemote", &PlayerModelAssigner::FillBotDetailsRemote>();
    receive<"DeployCharacter", &PlayerModelAssigner::DeployCharacter>();
}

void PlayerModelAssigner::onStart() {
    auto* view = gameObject().getComponent<dv::game::GameNetworkView>();
    if (!view) {
        log().error("match", "runner {} has no network view", gameObject().name());
        return;
    }
    view->addObserved(*this);
    if (!view->isMine()) return;  // copies are dressed by the owner's calls
    if (!isBot) {
        auto choice = dv::game::equippedModel(world().prefs());
        characterNameLocal = choice.characterName;
        skinNumberLocal = choice.skinNumber;
        view->RPC("DeployCharacter", RpcTarget::AllBufferedViaServer, characterNameLocal, skinNumberLocal);
        return;
    }
    AnnounceBot();
}

// A bot on the master: its identity was announced at the start and waits in its holder once the
// announcement has come back through the relay. On a lossy link it may still be on its way: the
// bot waits for it a while before it goes out without one.
void PlayerModelAssigner::AnnounceBot() {
    auto* view = gameObject().getComponent<dv::game::GameNetworkView>();
    if (!view) return;
    auto* holder = world().find("BotNumber" + std::to_string(botNumber));
    auto* info = holder ? holder->getComponent<IntroPlayerInfo>() : nullptr;
    if (!info && characterNameLocal.empty() && identityWaits_ < kIdentityWaits) {
        ++identityWaits_;
        schedule<&PlayerModelAssigner::AnnounceBot>(kIdentityWaitSeconds);
        return;
    }
    if (!info && characterNameLocal.empty()) {
        log().error("match", "bot {} has no announced identity (no BotNumber{})", botNumber, botNumber);
    } else if (info) {
        characterNickname = info->playerNickname;
        characterNameLocal = info->characterName;
        skinNumberLocal = info->costumeNumber;
        dogtagNumberLocal = info->dogtagNumber;
    }
    view->RPC("FillBotDetailsRemote", RpcTarget::AllBufferedViaServer, characterNickname, characterNameLocal,
              skinNumberLocal, dogtagNumberLocal);
    view->RPC("DeployCharacter", RpcTarget::AllBufferedViaServer, characterNameLocal, skinNumberLocal);
    schedule<&PlayerModelAssigner::PlaceAI>(kPlaceAIRetry);
}

void PlayerModelAssigner::FillBotDetailsRemote(std::string playerNickname, std::string characterName,
                                               int costumeNumber, int dogtagNumber) {
    characterNickname = std::move(playerNickname);
    characterNameLocal = std::move(characterName);
    skinNumberLocal = costumeNumber;
    dogtagNumberLocal = dogtagNumber;
    isBot = true;
}

// Dresses the runner once. The arguments come from another client, so they are checked before
// anything changes: an unknown character is dressed as "eva" skin 0 (an older build's key), a
// skin the model does not have dresses nothing.
void PlayerModelAssigner::DeployCharacter(std::string characterName, int skinNumber) {
    if (hasEnabled) return;
    auto choice = dv::game::modelChoice(characterName, skinNumber);
    characterName = choice.characterName;
    skinNumber = choice.skinNumber;
    auto index = dv::game::characterIndex(characterName);
    if (!index || *index >= static_cast<int>(playerMasterPrefabs.size()) || !playerMasterPrefabs[*index]) {
        log().warning("match", "runner {}: no character model {}", gameObject().name(), characterName);
        return;
    }
    dv::engine::SceneObject* model = playerMasterPrefabs[*index].get();
    auto* skins = model->getComponent<SkinController>();
    if (!skins || skinNumber < 0 || skinNumber >= static_cast<int>(skins->skinList.size()) ||
        !skins->skinList[skinNumber]) {
        log().warning("match", "runner {}: character {} has no skin {}", gameObject().name(), characterName,
                      skinNumber);
        return;
    }
    model->setActive(true);
    spawnedMaster = model;
    skins->skinList[skinNumber]->setActive(true);
    dressedSkin_ = skins->skinList[skinNumber];
    hasEnabled = true;
    auto* view = gameObject().getComponent<dv::game::GameNetworkView>();
    log().info("match", "runner {} dressed as {} skin {}{}", view ? view->viewId : 0, characterName,
               skinNumber, isBot ? " (bot)" : "");
}

// The bot's sensing volume, with its decisions (BotAIController), under the dressed skin.
void PlayerModelAssigner::PlaceAI() {
    if (!hasEnabled) {
        schedule<&PlayerModelAssigner::PlaceAI>(kPlaceAIRetry);
        return;
    }
    // The skin the deploy activated: entry skinNumberLocal of the model's list on the master.
    dv::engine::SceneObject* skin = activeSkin();
    if (!skin || !botSenseTriggerPrefab || senseTrigger_) return;
    dv::engine::SceneObject& trigger = botSenseTriggerPrefab(world(), *skin);
    trigger.setActive(true);
    senseTrigger_ = &trigger;
    log().info("match", "bot {} placed", botNumber);
}
