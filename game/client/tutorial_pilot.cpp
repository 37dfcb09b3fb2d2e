/*
 * Answers the tutorial by looking through a fixed table for the first open prompt and performing
 * the action paired with it. A swipe is spread over several frames and holds back everything else
 * until it ends, while a tap is done at once. The prompt just answered is remembered until it
 * closes or a wait runs out, which keeps one showing from being answered on every frame.
 */
#include "game/client/tutorial_pilot.h"

#include <memory>
#include <string_view>

#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/world.h"
#include "game/client/autopilot.h"
#include "game/containers/tutorial_container.h"
#include "game/interface/interface_controller.h"
#include "game/scenes/scenes.h"

namespace dv::game {

namespace {
// What each card and prompt asks for: "proceed" (the tap-to-continue control), a swipe
// direction, or the HUD control to tap.
struct Ask {
    // A pointer to member, so the table can be constant and still be applied to the container
    // found in the current world.
    TutorialContainer::Fade TutorialContainer::*prompt;
    std::string_view action;
};
// clang-format off
constexpr Ask kAsks[] = {
    {&TutorialContainer::welcomeObj, "proceed"},     {&TutorialContainer::goalObj, "proceed"},
    {&TutorialContainer::enemiesObj, "proceed"},     {&TutorialContainer::bossInfObj, "proceed"},
    {&TutorialContainer::upObj, "up"},               {&TutorialContainer::downObj, "down"},
    {&TutorialContainer::leftObj, "left"},           {&TutorialContainer::rightObj, "right"},
    {&TutorialContainer::tapObj, "common skill"},    {&TutorialContainer::ultTapObj, "ultimate"},
    {&TutorialContainer::ultTargetTapObj, "target"}, {&TutorialContainer::defTapObj, "shield"},
};
// clang-format on

engine::SceneObject* objectOf(const engine::Ref<engine::Button>& button) {
    auto* b = button.get();
    return b ? &b->gameObject() : nullptr;
}
}  // namespace

void TutorialPilot::frame(engine::World& world) {
    // Returning here also means that the frames of a running swipe do not count towards the retry
    // wait.
    if (swipe_.busy()) return swipe_.step(world);
    auto* tutorial = TutorialContainer::Shared(world);
    if (!tutorial) return;
    // A showing is answered once: the pilot waits for it to go (or, a gesture missed, for a while).
    if (answered_) {
        // With kRetryFrames at 90, 89 frames are skipped and the 90th falls through, so the prompt
        // can be answered again in that same frame.
        if (answered_->isOpen() && ++waited_ < kRetryFrames) return;
        answered_ = nullptr;
    }
    // Table order decides when several prompts are open: the first match is taken and the rest
    // wait.
    for (const auto& ask : kAsks) {
        auto* prompt = (tutorial->*ask.prompt).get();
        if (!prompt || !prompt->isOpen() || !prompt->gameObject().activeInHierarchy()) continue;
        // Nothing is remembered on failure, so the same prompt is tried again on the next frame.
        if (!answer(world, std::string(ask.action))) return;  // its control is not up yet
        answered_ = prompt;
        waited_ = 0;
        ++answers_;
        world.log().info("autopilot", "tutorial {}: {}", prompt->gameObject().name(), ask.action);
        return;
    }
}

// True means that input was sent, not that the game accepted it; the retry wait covers a gesture
// that had no effect. An unknown action gives false.
bool TutorialPilot::answer(engine::World& world, const std::string& action) {
    if (action == "up" || action == "down" || action == "left" || action == "right") {
        swipe_.start(world, action);
        return true;
    }
    if (action == "proceed") {
        auto* tutorial = TutorialContainer::Shared(world);
        // A missing container or control becomes null, which tapIfReachable() answers with false.
        return pilot::tapIfReachable(world, tutorial ? tutorial->proceedTouch.get() : nullptr);
    }
    auto* hud = InterfaceController::Shared(world);
    if (!hud) return false;
    if (action == "common skill") return pilot::tapIfReachable(world, objectOf(hud->commonSkillButton));
    if (action == "ultimate") return pilot::tapIfReachable(world, objectOf(hud->ultimateButton));
    if (action == "shield") return pilot::tapIfReachable(world, objectOf(hud->defenceSkillButton));
    // Any plate will do, so the first one that takes the tap ends the search.
    if (action == "target")
        for (auto& plate : hud->enemyNameplate)
            if (pilot::tapIfReachable(world, plate.get())) return true;
    return false;
}

void addTutorialPilot(Autopilot& autopilot) {
    // Held by a shared pointer, so the swipe stage and retry count persist from one call to the
    // next.
    auto pilot = std::make_shared<TutorialPilot>();
    autopilot.addDriver(kTutorialScene, [pilot](engine::World& world) { pilot->frame(world); });
}

}  // namespace dv::game
