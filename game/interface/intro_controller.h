#pragma once
// IntroController: the match intro, on the "Network" object next to NetworkInitiate. It stores
// each contestant that RegisterIncomingPlayer announces (humans on joining, bots from the master
// at the start) in the place its slot number names, and when the match starts it shows the
// three on display models with their nicknames, ranks, wins and dog tags, introduces the boss
// and hands back to the match room 13.4 s later (IntroAdditional).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/networking/catalogue_receiver.h"

class IntroPlayerInfo;

class IntroController : public dv::engine::Component, public dv::game::CatalogueReceiver<IntroController> {
  public:
    static constexpr std::string_view kReceiver = "IntroController";
    // The timeline, in seconds after StartIntro.
    static constexpr float kBossVoiceAt = 7.4f, kBossShownAt = 9.4f, kBlackFadeAt = 12.4f, kBridgeAt = 13.4f,
                           kCameraOffAt = 14.5f;

    std::array<dv::engine::Ref<IntroPlayerInfo>, 3> playerList;
    std::array<dv::engine::Ref<dv::engine::SceneObject>, 3> placeholderTransform;
    std::array<dv::engine::Ref<dv::engine::Text>, 3> playerName;
    std::array<dv::engine::Ref<dv::engine::Text>, 3> rankNumber;
    std::array<dv::engine::Ref<dv::engine::Text>, 3> matchNumber;
    std::array<dv::engine::Ref<dv::engine::Image>, 3> dogtagImage;
    std::vector<dv::engine::Ref<dv::engine::AudioSource>> soundAudioSources;
    dv::engine::Ref<dv::engine::SceneObject> introCamera;
    dv::engine::Ref<dv::engine::SceneObject> bossObject;

    static IntroController* Shared(dv::engine::World& world);
    void onCreate() override;
    void onStart() override;

    void RegisterIncomingPlayer(std::string cName, std::string pName, int cNumber, int dNumber, int rNumber,
                                int mNumber, int slotNumber, bool isBot);
    void StartIntro();
    dv::engine::Routine IntroAdditional();
    dv::engine::Routine PlayAudioWithDelay(float delayTime, std::string audioToSpawn);

    // The place (1..3) a slot number names by its first decimal digit; 0 for any other.
    static int placeOfSlot(int slotNumber);
    bool introStarted() const { return introStarted_; }
    double introStartTime() const { return introStartTime_; }

  private:
    bool introStarted_ = false;
    double introStartTime_ = 0;
};
