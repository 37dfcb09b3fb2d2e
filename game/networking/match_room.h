#pragma once
// MatchRoom: what the race's parts read of the match room and hand back to it, without
// depending on the room itself (game/match, above them): the three places of the race, whether
// this is the tutorial, the black fade over the race, and the steps the intro, the tutorial's
// introduction and the opening animation hand back to it. NetworkInitiate on "Network" is the
// one implementation; it publishes itself as MatchRoom::Shared when created.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/fade_group.h"

namespace dv::game {

class MatchRoom : public engine::Component {
  public:
    bool isTutorial = false;
    engine::Ref<engine::FadeGroup> blackFade;
    // The camera's cover (the results screen fades it in before leaving) and the local runner's
    // network object (the results screen destroys it for everyone at once when leaving).
    engine::Ref<engine::FadeGroup> cameraFade;
    engine::Ref<engine::SceneObject> localP;
    // The runners of places 1, 2 and 3 as every client fills them (RegisterPlayer).
    engine::Ref<engine::SceneObject> Player1, Player2, Player3;

    static MatchRoom* Shared(engine::World& world);

    // The opening animation connects to the relay.
    virtual void Connect() = 0;
    // The match intro hands over to the countdown.
    virtual void IntroBridge() = 0;
    // The tutorial's introduction has ended.
    virtual void TutorialIntroEndedBridge() = 0;

  protected:
    MatchRoom() = default;
    explicit MatchRoom(bool tutorial) : isTutorial(tutorial) {}
    // Called by the implementation's onCreate.
    void publish();
};

}  // namespace dv::game
