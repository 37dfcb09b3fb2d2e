#pragma once
// TutorialIntroManager: the tutorial's introduction cards, started by the match room on the
// first frame in the tutorial room; when the player has read them it hands back with
// NetworkInitiate.TutorialIntroEndedBridge. For now the sequence has no cards yet and hands back
// at once; the cards arrive with the tutorial. Published as Shared when created.
#include "engine/component.h"

class TutorialIntroManager : public dv::engine::Component {
  public:
    bool isSequenceFinished = false;

    static TutorialIntroManager* Shared(dv::engine::World& world);
    void onCreate() override;
    dv::engine::Routine StartIntroSequence();
};
