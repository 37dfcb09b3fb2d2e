#pragma once
// The autopilot's part in the tutorial. Each frame it looks at which of the tutorial's cards or
// prompts is fully shown and does exactly what it says, through the player's own input: a tap on
// the tap-to-continue control for an introduction card and the boss card, a swipe for a swipe
// prompt (the wall-run marker's too), and a tap on the HUD's common skill, ultimate or shield
// button, or on a target plate of the ultimate's menu, for the skill prompts. It answers each
// showing of a prompt once, and again only if the prompt is still up a while later (a missed
// gesture). It logs each answer ("autopilot: ...").
#include <string>

#include "game/client/pilot_input.h"

namespace dv::engine {
class FadeGroup;
class World;
}  // namespace dv::engine

namespace dv::game {

class Autopilot;

class TutorialPilot {
  public:
    // Frames a prompt may stay up after its answer before the pilot answers it again.
    static constexpr int kRetryFrames = 90;

    void frame(engine::World& world);
    // How many prompts and cards it has answered.
    int answers() const { return answers_; }

  private:
    bool answer(engine::World& world, const std::string& action);

    pilot::Swipe swipe_;
    const engine::FadeGroup* answered_ = nullptr;  // the showing answered last, while it stays up
    int waited_ = 0;
    int answers_ = 0;
};

// Registers the tutorial pilot for the tutorial scene.
void addTutorialPilot(Autopilot& autopilot);

}  // namespace dv::game
