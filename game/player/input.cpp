// Player_Controller: the tutorial's input filter and the switches of the HUD's skill buttons.
#include "engine/world.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/player/player_controller.h"

namespace {
constexpr float kPromptFade = 0.4f;
constexpr float kEndingFade = 0.8f;

void fadeTo(dv::engine::FadeGroup* group, float alpha, float seconds, float delay = 0) {
    if (group) group->fadeTo(alpha, seconds, delay);
}
void setInteractable(dv::engine::Button* button, bool on) {
    if (button) button->interactable = on;
}
}  // namespace

GameplayInterfaceContainer* Player_Controller::ui() const {
    return GameplayInterfaceContainer::Shared(world());
}

// Takes a pointer to the container's member, so one null check covers a missing HUD for whichever
// button is asked for. The result may still be null, and callers test it.
dv::engine::Button* Player_Controller::hudButton(
    dv::engine::Ref<dv::engine::Button> GameplayInterfaceContainer::*which) const {
    auto* u = ui();
    return u ? (u->*which).get() : nullptr;
}

// The ultimate's target plates take presses with the ultimate button.
void Player_Controller::setTargetsInteractable(bool on) {
    if (auto* hud = dv::game::RaceHud::Shared(world()))
        for (auto& plate : hud->enemyNameplate)
            if (auto* p = plate.get()) setInteractable(p->getComponent<dv::engine::Button>(), on);
}

TutorialContainer* Player_Controller::tutorial() {
    return TutorialContainer::Shared(world());
}

// The tutorial lets through only the input the current action area waits for; outside areas,
// swipes move the runner once the "wallLeft" area has unblocked them.
void Player_Controller::TutorialSwipeBridge(std::string_view word) {
    // An own copy, because emptying it marks the word as used up for the steps below.
    std::string move(word);
    auto* t = tutorial();
    // This area is completed by "left", not by its own name, so it needs a case ahead of the
    // general comparison. A "right" here fails both tests and the area goes on waiting.
    if (actionAreaDirection == "wallLeft" && move == "left") {
        PerformMovement("left");
        fadeTo(t ? t->leftObj.get() : nullptr, 0, kPromptFade);
        fadeTo(t ? t->blackBGObj.get() : nullptr, 0, kPromptFade);
        isInActionArea = false;
        isTimeSlowing = false;
        move.clear();
    }
    if (isInActionArea) {
        if (move != actionAreaDirection) return;  // the area keeps waiting
        PerformMovement(move);
        fadePromptsOutOf(move);
        fadeTo(t ? t->blackBGObj.get() : nullptr, 0, kPromptFade);
        isInActionArea = false;
        // Lets tutorialSlowMotion bring the time scale back, 0.2 per physics step: 0.2, 0.4, 0.6
        // and so on up to 1.
        isTimeSlowing = false;
        currentTutorialState.clear();
        actionAreaDirection.clear();
        move.clear();
    }
    // A word used above is empty by now, and PerformMovement does nothing with "", so no move runs
    // twice.
    if (!isSwipeBlock) PerformMovement(move);
}

void Player_Controller::fadePromptsOutOf(std::string_view word) {
    auto* t = tutorial();
    fadeTo(t ? t->promptFor(word) : nullptr, 0, kPromptFade);
    if (word == "ultTap") {
        fadeTo(t ? t->ultTargetTapObj.get() : nullptr, 0, kPromptFade);
    } else if (word == "boss") {
        // Without a cross-fade only player_State changes, which is enough for forwardMotion to
        // treat the runner as moving again.
        applyState("run", false);
    } else if (word == "defTap") {
        applyState("run", false);
        startTutorialEnding();
    }
}

// After the shield step: the closing card, the loading cover, then back to the menu.
void Player_Controller::startTutorialEnding() {
    // All delays count from this call: the card is fully in at 2.8 s, the cover runs from 6.0 to
    // 6.8 s, and EndTutorial follows at 8 s, behind the finished cover.
    auto* t = tutorial();
    fadeTo(t ? t->blackBGObj.get() : nullptr, 1, kEndingFade, 2.0f);
    fadeTo(t ? t->trainingEndingPopup.get() : nullptr, 1, kEndingFade, 2.0f);
    if (auto* u = ui()) fadeTo(u->loadingFade.get(), 1, kEndingFade, 6.0f);
    schedule<&Player_Controller::EndTutorial>(8.0f);
    log().info("tutorial", "shield raised: the closing card, then the menu");
}

void Player_Controller::EnableDisableAllButtons(bool on) {
    auto* u = ui();
    if (isBot || !u) return;
    // The exact comparison works because countDownTimers clamps the timer to 0. During a cooldown
    // the button keeps its state whatever `on` says.
    if (specialTimer == 0) {
        setInteractable(u->ultimateSkillButton.get(), on);
        setTargetsInteractable(on);
    }
    if (defenceTimer == 0) setInteractable(u->defenceSkillButton.get(), on);
    setInteractable(u->commonSkillButton.get(), on);
}

// Unlike EnableDisableAllButtons, this leaves the defence button alone, and the target plates go
// off for either value of `on`.
void Player_Controller::EnableDisableOnlySkillButtons(bool on) {
    auto* u = ui();
    if (isBot || !u) return;
    if (specialTimer == 0) {
        setInteractable(u->ultimateSkillButton.get(), on);
        setTargetsInteractable(false);
    }
    setInteractable(u->commonSkillButton.get(), on);
}

// The cooldown tests still apply, so a skill that is cooling down is not switched on here.
void Player_Controller::ActivateButtons() { EnableDisableAllButtons(true); }
