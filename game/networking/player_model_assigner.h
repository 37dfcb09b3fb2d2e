#pragma once
// PlayerModelAssigner: at the root of every runner. It decides which of the six character models
// and which skin the runner shows on every client: the owner announces it (DeployCharacter), and
// for a bot first its identity (FillBotDetailsRemote); every client dresses the runner once, by
// the first DeployCharacter that reaches it. On the master it then gives a bot its sensing
// volume (PlaceAI).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "game/networking/catalogue_receiver.h"
#include "services/net/view_stream.h"

namespace dv::game {
// Builds a template's object under `parent`.
using ObjectTemplate = std::function<engine::SceneObject&(engine::World&, engine::SceneObject& parent)>;
}  // namespace dv::game

class PlayerModelAssigner : public dv::engine::Component,
                            public dv::services::net::StreamObserver,
                            public dv::game::CatalogueReceiver<PlayerModelAssigner> {
  public:
    static constexpr std::string_view kReceiver = "PlayerModelAssigner";
    static constexpr float kPlaceAIRetry = 1.0f;
    // How long a bot on the master waits for its announced identity: 40 × 0.25 s.
    static constexpr int kIdentityWaits = 40;
    static constexpr float kIdentityWaitSeconds = 0.25f;

    std::vector<dv::engine::Ref<dv::engine::SceneObject>> playerMasterPrefabs;  // the six models
    std::vector<dv::engine::Ref<dv::engine::SceneObject>> playerSkinPrefab;     // never read
    dv::game::ObjectTemplate botSenseTriggerPrefab;
    dv::engine::Ref<dv::engine::SceneObject> spawnedMaster;
    bool hasEnabled = false;
    bool isBot = false;
    int botNumber = 0;
    std::string characterNickname;
    std::string characterNameLocal;
    int skinNumberLocal = 0;
    int dogtagNumberLocal = 0;

    void onCreate() override;
    void onStart() override;
    // Observed on the runner root; it writes and reads nothing of its own.
    void onSerializeView(dv::services::net::ViewStream&) override {}

    void FillBotDetailsRemote(std::string playerNickname, std::string characterName, int costumeNumber,
                              int dogtagNumber);
    void DeployCharacter(std::string characterName, int skinNumber);
    void PlaceAI();
    void AnnounceBot();

    // The active skin object once dressed (null before).
    dv::engine::SceneObject* activeSkin() const { return dressedSkin_.get(); }
    // The bot's sensing volume once PlaceAI made it.
    dv::engine::SceneObject* senseTrigger() const { return senseTrigger_.get(); }

  private:
    dv::engine::Ref<dv::engine::SceneObject> dressedSkin_;
    dv::engine::Ref<dv::engine::SceneObject> senseTrigger_;
    int identityWaits_ = 0;
};
