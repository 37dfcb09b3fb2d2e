/*
 * Runs the introduction as one coroutine that alternates between timed black pauses and waits for
 * a tap. The link between the two classes is isSequenceFinished: TutorialProceed::Click leads to
 * FinishSequence, which sets the next flag, and the coroutine waits on the flag of the card it is
 * showing. Nothing here sets a flag back to false, so a second run on the same object would not
 * wait for taps.
 */
#include "game/interface/tutorial_intro_manager.h"

#include <string_view>

#include "engine/world.h"
#include "game/containers/tutorial_container.h"
#include "game/networking/match_room.h"
#include "game/player/player_controller.h"

namespace {
constexpr float kFade = 0.4f;
constexpr float kFirstWait = 1.3f;
constexpr float kBetweenCards = 1.0f;
constexpr std::string_view kCardNames[] = {"welcome", "goal", "enemies"};

void fadeTo(dv::engine::FadeGroup* group, float alpha) {
    if (group) group->fadeTo(alpha, kFade);
}
void setShown(dv::engine::SceneObject* object, bool shown) {
    if (object) object->setActive(shown);
}
}  // namespace

TutorialIntroManager* TutorialIntroManager::Shared(dv::engine::World& world) {
    return world.shared<TutorialIntroManager>().get();
}

void TutorialIntroManager::onCreate() {
    world().shared<TutorialIntroManager>() = this;
}

void TutorialIntroManager::FinishSequence() {
    // Flags are set strictly in card order: after one tap they are {true, false, false}, and the
    // next tap sets the second.
    for (std::size_t i = 0; i < isSequenceFinished.size(); ++i)
        if (!isSequenceFinished[i]) {
            isSequenceFinished[i] = true;
            return;
        }
}

// The cards are seen from fixed positions: the card camera takes the position's place and turn.
void TutorialIntroManager::moveCamera(TutorialContainer& tutorial, int index) {
    auto* camera = tutorial.tutorialCamera.get();
    auto* spot = tutorial.tutorialCameraTransforms[static_cast<std::size_t>(index)].get();
    // Without a camera or a spot the view stays where it was and the card is still shown.
    if (!camera || !spot) return;
    camera->transform.setPosition(spot->transform.position());
    camera->transform.setRotation(spot->transform.rotation());
}

void TutorialIntroManager::showCard(TutorialContainer& tutorial, int index) {
    fadeTo(tutorial.card(index), 1);
    setShown(tutorial.proceedTouch.get(), true);
    log().info("tutorial", "card {} of 3: {}", index + 1, kCardNames[index]);
}

dv::engine::Routine TutorialIntroManager::StartIntroSequence() {
    auto* match = dv::game::MatchRoom::Shared(world());
    auto* tutorial = TutorialContainer::Shared(world());
    if (!tutorial) {
        log().error("tutorial", "the scene has no TutorialContainer: no introduction cards");
        // The match waits for this call to go on, so it is made even when there are no cards to
        // show.
        if (match) match->TutorialIntroEndedBridge();
        co_return;
    }
    // Held as Refs because the scene's objects may be destroyed during any of the waits below;
    // that is also why `cards` is tested after each one.
    dv::engine::Ref<dv::engine::FadeGroup> black = match ? match->blackFade.get() : nullptr;
    dv::engine::Ref<TutorialContainer> cards(tutorial);
    auto blackTo = [&black](float alpha) { fadeTo(black.get(), alpha); };
    // Builds the condition for one card. The index is captured by value, so the condition stays
    // valid after this call returns.
    auto finished = [this](int index) { return [this, index] { return isSequenceFinished[index]; }; };

    // 1-2: the first card, from the first camera position.
    blackTo(1);
    co_await dv::engine::wait(kFirstWait);
    if (!cards) co_return;
    // The camera is placed before it is switched on, so it never shows a frame from its old
    // position.
    moveCamera(*cards, 0);
    if (auto* inspector = world().find("InspectorCamera")) inspector->setActive(false);
    setShown(cards->tutorialCamera.get(), true);
    blackTo(0);
    showCard(*cards, 0);
    auto first = finished(0);
    co_await dv::engine::until(first);

    // 3-6: the second and third cards, each after a black pause.
    for (int index = 1; index < 3; ++index) {
        if (!cards) co_return;
        // Hidden for the pause so that a tap cannot finish the next card before it appears.
        setShown(cards->proceedTouch.get(), false);
        fadeTo(cards->card(index - 1), 0);
        blackTo(1);
        // The wait of 1.0 s is longer than the 0.4 s fade, so the screen is fully black when the
        // camera moves.
        co_await dv::engine::wait(kBetweenCards);
        if (!cards) co_return;
        blackTo(0);
        showCard(*cards, index);
        moveCamera(*cards, index);
        auto done = finished(index);
        co_await dv::engine::until(done);
    }

    // 7-8: into the countdown.
    if (!cards) co_return;
    setShown(cards->proceedTouch.get(), false);
    blackTo(1);
    // The loop fades out only the card before the current one, so the last card is faded here.
    fadeTo(cards->enemiesObj.get(), 0);
    co_await dv::engine::wait(kBetweenCards);
    log().info("tutorial", "introduction over: the run starts");
    // Fetched again, because the room found at the start may be gone after so many waits.
    if (auto* room = dv::game::MatchRoom::Shared(world())) room->TutorialIntroEndedBridge();
}

void TutorialProceed::Click() {
    auto* runner = Player_Controller::Shared(world());
    if (!runner) {
        // The control is not hidden in this branch; the sequence does that once it sees the flag.
        if (auto* intro = TutorialIntroManager::Shared(world())) intro->FinishSequence();
        return;
    }
    runner->TutorialSwipeBridge(runner->currentTutorialState);
    if (auto* tutorial = TutorialContainer::Shared(world())) setShown(tutorial->proceedTouch.get(), false);
}
