/*
 * Fills a three-place podium from finish announcements and takes the client out of the match room
 * when the race is over. An announcement flows through PlacePlayer, which records the finisher,
 * has the model built, marks the place and then lets the local runner check whether the result is
 * its own. Leaving runs through routines: FadeLoad or LoadSceneBridge starts LoadScene, which
 * sleeps for a few seconds, while the network session is closed without waiting for it. The index
 * into isPlaced, finalList, placeholderTransform and models_ means the same place in all four
 * arrays.
 */
#include "game/interface/end_manager.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/clock.h"
#include "engine/milestones.h"
#include "engine/world.h"
#include "game/account/player_save.h"
#include "game/account/scene_loader.h"
#include "game/containers/preference_keys.h"
#include "game/containers/ui_sound.h"
#include "game/containers/voice_over_container.h"
#include "game/interface/placeholder_character_container.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/interface/dogtag_sprites.h"
#include "game/networking/match_room.h"
#include "game/player/player_controller.h"
#include "services/net/network.h"

namespace {
// The display models of "yakuza" are the character sold as "taiga".
std::string_view modelKeyOf(std::string_view characterName) {
    // The result may view the caller's own string, so that string has to outlive the use of the
    // key.
    return characterName == "yakuza" ? std::string_view("taiga") : characterName;
}

// The win and lose families of the voice container by runner character name.
std::string_view voiceFamilyOf(std::string_view characterName) {
    // A name without a row gives an empty family, which EndingDialogue takes as a reason to stay
    // silent.
    if (characterName == "igor") return "Igor";
    if (characterName == "eva") return "Eva";
    if (characterName == "yakuza") return "Taiga";
    if (characterName == "dwayne") return "Dwayne";
    if (characterName == "lily") return "Lily";
    if (characterName == "mary") return "Mary";
    return {};
}

// These add up with kLoadDelay: the way to the menu starts the loading scene after about 0.5 + 4 =
// 4.5 s, a new search after about 3 + 4 = 7 s. The cover needs 1 s, so it is fully drawn well
// before the 4 s load delay ends.
constexpr float kMenuWait = 0.5f;
constexpr float kSearchWait = 3.0f;
constexpr float kCoverSeconds = 1.0f;
constexpr float kPopUpFade = 0.5f;
}  // namespace

EndManager* EndManager::Shared(dv::engine::World& world) {
    return world.shared<EndManager>().get();
}

void EndManager::onCreate() {
    world().shared<EndManager>() = this;
    publish();
    receive<"PlacePlayer", &EndManager::PlacePlayer>();
}

void EndManager::onStart() {
    for (auto& slot : finalList) slot.reset();
}

int EndManager::placedCount() const {
    int n = 0;
    for (bool placed : isPlaced) n += placed;
    return n;
}

dv::engine::SceneObject* EndManager::displayModel(int degree) const {
    // The range is checked before the cast, because a negative degree would turn into a huge
    // index.
    if (degree < 0 || degree >= kPlaces) return nullptr;
    return models_[static_cast<std::size_t>(degree)].get();
}

void EndManager::PlacePlayer(std::string playerName, int costumeNumber, std::string nickname,
                             int dogtagNumber) {
    // Stops at the first place not yet taken: with only the first taken, degree is 1 and the
    // finisher gets place 2. With all three taken it ends at kPlaces, which selects the branch
    // without a podium entry.
    int degree = 0;
    while (degree < kPlaces && isPlaced[static_cast<std::size_t>(degree)]) ++degree;
    // Stays 0 when the podium is full, and that 0 is what the local runner then receives in
    // TakePlace.
    int place = 0;
    if (degree < kPlaces) {
        auto& holder = world().createObject("PlaceholderCharacter", &gameObject());
        auto& finisher = holder.addComponent<PlaceholderCharacter>();
        finisher.characterName = playerName;
        finisher.playerNickname = nickname;
        finisher.costumeNumber = costumeNumber;
        finisher.dogtagNumber = dogtagNumber;
        // The entry must be stored before InstantiatePlaceholder, which reads the character and
        // costume from finalList.
        finalList[static_cast<std::size_t>(degree)] = &finisher;
        // Has to come before isPlaced is set, since InstantiatePlaceholder returns at once for a
        // place marked as taken and no model would appear.
        InstantiatePlaceholder(degree);
        isPlaced[static_cast<std::size_t>(degree)] = true;
        // Degrees count from 0 for the arrays, places from 1 for the runner and the log.
        place = degree + 1;
        // The place's nameplate and dog tag show once it is taken.
        if (auto* ui = GameplayInterfaceContainer::Shared(world())) {
            if (auto* plate = ui->playerNameplate[static_cast<std::size_t>(degree)].get()) {
                plate->text = nickname;
                plate->gameObject().setActive(true);
            }
            if (auto* tag = ui->playerDogtag[static_cast<std::size_t>(degree)].get()) {
                tag->sprite = dv::game::dogtagSprite(world(), dogtagNumber);
                tag->gameObject().setActive(true);
            }
        }
        log().info("results", "{} ({}) takes place {}", nickname, playerName, place);
        // Sits inside the branch that fills a place, so announcements arriving after the third do
        // not raise the milestone again.
        if (placedCount() == kPlaces) world().system<dv::engine::Milestones>().announce("podium-full");
    } else {
        log().info("results", "{} finished with the podium full", nickname);
    }
    // The local runner's own announcement decides its place, bonus and win.
    int sender = world().system<dv::services::net::Network>().currentRpcSender();
    // Runs for a full podium too, so a local runner who finishes late still gets its call. Sender,
    // character and nickname are all handed over for the match, because the same announcement also
    // reaches clients whose runner it does not concern.
    if (auto* local = Player_Controller::Shared(world());
        local && local->isOwnPlaceAnnouncement(sender, playerName, nickname))
        local->TakePlace(place);
}

void EndManager::InstantiatePlaceholder(int degree) {
    // The isPlaced test keeps a second call for a taken place from building another model on the
    // same spot.
    if (degree < 0 || degree >= kPlaces || isPlaced[static_cast<std::size_t>(degree)]) return;
    auto* finisher = finalList[static_cast<std::size_t>(degree)].get();
    auto* models = PlaceholderCharacterContainer::Shared(world());
    if (!finisher || !models) return;
    // Without a podium spot in the scene the model is still created, at this default position.
    dv::engine::Vec3 at{};
    if (auto* spot = placeholderTransform[static_cast<std::size_t>(degree)].get())
        at = spot->transform.position();
    models_[static_cast<std::size_t>(degree)] =
        models->instantiate(modelKeyOf(finisher->characterName), finisher->costumeNumber, at);
}

// Builds the clip group from family and outcome: "igor" with isWon true and language "TR" asks for
// "IgorWin" in "TR". An unlisted character, a scene without voices or an empty group ends the call
// without sound.
void EndManager::EndingDialogue(std::string characterName, bool isWon) {
    auto family = voiceFamilyOf(characterName);
    auto* voices = VoiceOverContainer::Shared(world());
    if (family.empty() || !voices) return;
    std::string code = PrefKeys::text(world().prefs(), PrefKeys::Language) == "TR" ? "TR" : "ENG";
    auto clips = voices->clipsFor(std::string(family) + (isWon ? "Win" : "Lose"), code);
    if (clips.empty()) return;
    // When the group holds several clips, the first is used; there is no random choice here.
    startRoutine(playLineLater(clips.front().clip));
}

// The clip name is taken by value so that it lives in the routine across the wait; a reference to
// the caller's string could dangle by then.
dv::engine::Routine EndManager::playLineLater(std::string clip) {
    co_await dv::engine::wait(kDialogueDelay);
    playSound(clip);
}

void EndManager::LoadSceneBridge(std::string sceneIndex) {
    // LoadScene begins with its own delay, so the room is left now and the scene changes about 4 s
    // later.
    startRoutine(LoadScene(sceneIndex));
    leaveRoom();
}

void EndManager::leaveRoom() {
    auto& net = world().system<dv::services::net::Network>();
    net.leaveRoom();
    net.disconnect();  // on purpose: the match room shows no disconnect screen for it
}

void EndManager::StartCoro(std::string sceneIndex) {
    startRoutine(FadeLoad(std::move(sceneIndex)));
}

dv::engine::Routine EndManager::FadeLoad(std::string sceneIndex) {
    // The exact text "Menu" selects the short wait; any other scene index is treated as a new
    // search and shows the timer.
    if (sceneIndex == "Menu") {
        co_await dv::engine::wait(kMenuWait);
    } else {
        if (auto* t = waitingTimer.get()) t->gameObject().setActive(true);
        if (auto* caption = waitingPlayerText.get()) caption->setActive(true);
        // Reset before the flag goes up, so that onFrame counts a repeated search from zero and
        // not from the previous total.
        waitTimer = 0;
        isStartedLooking = true;
        co_await dv::engine::wait(kSearchWait);
    }
    auto* match = dv::game::MatchRoom::Shared(world());
    if (auto* cover = match ? match->cameraFade.get() : nullptr) cover->fadeTo(1, kCoverSeconds);
    // Not awaited: the load delay runs in its own routine while the steps below go on at once.
    startRoutine(LoadScene(sceneIndex));
    // The others lose this runner at once, not when the relay notices the player has gone.
    if (auto* runner = match ? match->localP.get() : nullptr)
        world().system<dv::services::net::Network>().destroy(*runner);
    // Comes after the destroy call, which needs the room to reach the other players.
    leaveRoom();
}

void EndManager::onFrame() {
    if (!isStartedLooking) return;
    // Sums frame times, so the timer shows the time since the search began; isStartedLooking is
    // not lowered again here.
    waitTimer += clock().deltaTime();
    if (auto* t = waitingTimer.get()) t->text = waitingText(waitTimer);
}

std::string EndManager::waitingText(float seconds) {
    return dv::game::searchTimerText(seconds);
}

void EndManager::CloseLevelUpPopUp() {
    auto* ui = GameplayInterfaceContainer::Shared(world());
    if (auto* popUp = ui ? ui->levelUpPopUpFade.get() : nullptr) {
        // The flags drop at once while the fade still takes half a second.
        popUp->fadeTo(0, kPopUpFade);
        popUp->setFlags(false);
    }
    // Announced even if the scene has no pop-up, so whoever waits for this milestone is not held
    // up.
    world().system<dv::engine::Milestones>().announce("level-up-closed");
}

void EndManager::PlayTickSound() {
    if (auto* ui = GameplayInterfaceContainer::Shared(world())) PlayAudio(ui->clickSound);
}

void EndManager::PlayAudio(std::string audioToSpawn) {
    playSound(audioToSpawn);
}

// Through the scene's button-audio template, under this object.
void EndManager::playSound(const std::string& clip) {
    if (auto* ui = GameplayInterfaceContainer::Shared(world())) ui->PlayAudio(gameObject(), clip);
}

dv::engine::Routine EndManager::LoadScene(std::string sceneIndex) {
    co_await dv::engine::wait(kLoadDelay);
    // The target must be stored before the loading scene starts, because loadLoadingScene is given
    // only the world and not the scene index.
    if (auto* save = PlayerSave::Shared(world())) save->sceneToLoad = sceneIndex;
    auto loaded = dv::game::loadLoadingScene(world());
    co_await dv::engine::until(loaded);
}
