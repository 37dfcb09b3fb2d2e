#pragma once
// TutorialIntroManager: the tutorial's three introduction cards (welcome, goal, enemies), started
// by the match room on the first frame in the tutorial room. Each card is seen from its own
// camera position along the course and waits for a tap on the tap-to-continue control
// (TutorialProceed, which calls FinishSequence); after the third the sequence hands back with
// NetworkInitiate.TutorialIntroEndedBridge. Published as Shared when created; its scene objects
// are TutorialContainer's.
#include <array>

#include "engine/component.h"

class TutorialContainer;

class TutorialIntroManager : public dv::engine::Component {
  public:
    // One per card: finished by a tap.
    std::array<bool, 3> isSequenceFinished{};

    static TutorialIntroManager* Shared(dv::engine::World& world);
    void onCreate() override;
    dv::engine::Routine StartIntroSequence();
    // Finishes the first unfinished card; nothing once all three are.
    void FinishSequence();

  private:
    void showCard(TutorialContainer& tutorial, int index);
    void moveCamera(TutorialContainer& tutorial, int index);
};

// TutorialProceed: the tap-to-continue control. Before the local runner exists a tap finishes the
// showing introduction card; afterwards it hands the runner's waiting action (the boss card's
// "boss") to the runner's action check and hides the control.
class TutorialProceed : public dv::engine::Component {
  public:
    void Click();
};
