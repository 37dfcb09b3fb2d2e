// NetworkInitiate: the start sequence (room closed, bots announced, intro, countdown) and the
// spawning of the local runner and the bots.
#include "engine/animation/animator.h"
#include "engine/audio/music_manager.h"
#include "engine/milestones.h"
#include "engine/world.h"
#include "game/containers/preference_keys.h"
#include "game/containers/game_texts.h"
#include "game/interface/interface_controller.h"
#include "game/interface/intro_controller.h"
#include "game/networking/bot_data_container.h"
#include "game/networking/characters.h"
#include "game/networking/match_data.h"
#include "game/match/network_initiate.h"
#include "game/networking/player_model_assigner.h"
#include "game/networking/skin_controller.h"
#include "game/player/player_controller.h"
#include "services/net/network.h"

namespace net = dv::services::net;
using net::RpcTarget;

namespace {
constexpr std::string_view kCountdownTable = "Countdown";

// Skins of a character in the runner template instance that bounds the bots' draws.
int skinsInTemplate(const dv::engine::SceneObject* templateInstance, std::string_view key) {
    // Every missing link gives 0: no instance, no assigner, an unknown character key, an index
    // past the prefab list, an empty prefab entry or a model without a SkinController.
    auto* assigner = templateInstance ? templateInstance->getComponent<PlayerModelAssigner>() : nullptr;
    auto index = dv::game::characterIndex(key);
    if (!assigner || !index || *index >= static_cast<int>(assigner->playerMasterPrefabs.size())) return 0;
    auto* model = assigner->playerMasterPrefabs[*index].get();
    auto* skins = model ? model->getComponent<SkinController>() : nullptr;
    return skins ? static_cast<int>(skins->skinList.size()) : 0;
}

// The first bot's place: with two bots places 2 and 3, with one bot place 3.
int firstBotPlace(int bots) {
    return NetworkInitiate::kRoomPlaces - bots + 1;
}
}  // namespace

// Runs on the clients that receive the RPC. The tutorial goes directly to the countdown and the
// spawn; a race plays the intro first and reaches the same two steps through IntroBridge.
void NetworkInitiate::StartSpawnProcess() {
    // Once the match runs (or has begun on this client), a copy of the call changes nothing:
    // running the sequence twice would spawn a second local runner.
    if (Player1 || startSequenceRan_) {
        log().info("match", "StartSpawnProcess ignored: the match has already started");
        return;
    }
    // Set at once because the runner is spawned at least a second later; a repeated call in that
    // gap must already find the match started.
    startSequenceRan_ = true;
    auto& n = network();
    // Only the master may change the room; from now on no one else can find or join it.
    if (n.isMasterClient())
        n.setRoomProperties(
            {{net::kIsOpenKey, net::PropertyValue{false}}, {net::kIsVisibleKey, net::PropertyValue{false}}});
    log().info("match", "Match starting ({} in the room)",
               n.currentRoom() ? n.currentRoom()->playerCount() : 0);
    if (auto* fade = blackFade.get()) fade->fadeTo(1.0f, 0.8f);
    if (isTutorial) {
        startRoutine(StartCountdown());
        schedule<&NetworkInitiate::SpawnLocalPlayer>(1.0f);
    } else {
        // One announcer keeps each bot from being registered several times. As a result
        // announcedBotPlaces_ is filled on the master alone, which is also the client that spawns
        // the bots.
        if (n.isMasterClient()) GenerateBotInfo();
        if (auto* fade = blackFade.get()) fade->fadeTo(0.0f, 0.8f, 1.1f);
        schedule<&NetworkInitiate::StartIntroProcess>(1.0f);
    }
    schedule<&NetworkInitiate::DisableInspectorCamera>(1.0f);
    if (auto* button = debugButton.get()) button->setActive(false);
    setShown(roomStatus.get(), false);
    setShown(playerCount.get(), false);
}

void NetworkInitiate::GenerateBotInfo() {
    const auto* room = network().currentRoom();
    // One human gives 3 - 1 = 2 bots for places 2 and 3; two humans give one bot for place 3.
    // Without a room the subtraction yields 0 and nothing is announced.
    int bots = kRoomPlaces - (room ? room->playerCount() : kRoomPlaces);
    if (bots <= 0) return;
    auto* data = BotDataContainer::Shared(world());
    if (!data) {
        log().error("match", "the scene has no BotDataContainer: no bots announced");
        return;
    }
    auto* match = world().findSystem<dv::game::MatchData>();
    int dogtags = match ? static_cast<int>(match->dogtags.size()) : 0;
    const auto* instance = botSkinRef.get();
    auto skinCount = [instance](std::string_view key) { return skinsInTemplate(instance, key); };
    int first = firstBotPlace(bots);
    for (int i = 0; i < bots; ++i) {
        auto bot = dv::game::drawBotIdentity(random(), *data, dogtags, skinCount);
        auto* v = view();
        // The same call that humans send in onJoinedRoom, with the place instead of an actor
        // number. A place is remembered only when the call reports success, so SpawnBotPlayer does
        // not create a runner whose identity was not sent.
        if (!v || !v->RPC("RegisterIncomingPlayer", RpcTarget::AllBufferedViaServer, bot.characterName,
                          bot.nickname, bot.skinNumber, bot.dogtagNumber, bot.rank, bot.wins, first + i, true))
            continue;
        announcedBotPlaces_.push_back(first + i);
        log().info("match", "Bot for place {} announced: {} as {} skin {}, rank {}, wins {}", first + i,
                   bot.nickname, bot.characterName, bot.skinNumber, bot.rank, bot.wins);
    }
}

void NetworkInitiate::StartIntroProcess() {
    if (auto* intro = gameObject().getComponent<IntroController>()) intro->StartIntro();
}

void NetworkInitiate::IntroBridge() {
    // The runner appears one second into the countdown, between the second step at 0.6 s and the
    // third at 1.2 s.
    startRoutine(StartCountdown());
    schedule<&NetworkInitiate::SpawnLocalPlayer>(1.0f);
}

// "3", "2", "1" 0.6 s apart, then the start word (Turkish and English have one), cleared 1.6 s
// later, and the race music. Each step waits for its time after the start.
dv::engine::Routine NetworkInitiate::StartCountdown() {
    std::string language = PrefKeys::text(world().prefs(), PrefKeys::Language);
    auto* texts = world().findSystem<dv::game::GameTexts>();
    // The three steps come from the table's common entries, which take no language. A missing
    // entry or a missing GameTexts gives an empty text.
    auto word = [texts](std::string_view key) {
        return texts ? std::string(texts->tables().common(kCountdownTable, key).value_or("")) : std::string();
    };
    // The reference is resolved again at each show, because the text object may be gone after a
    // wait. The lambda can capture this local by reference since it lives as long as the routine.
    dv::engine::Ref<dv::engine::Text> field = countdown;
    auto show = [&field](const std::string& text) {
        if (auto* t = field.get()) t->text = text;
    };
    if (auto* t = field.get())
        if (auto* animator = t->gameObject().getComponent<dv::engine::Animator>()) animator->playDefault();
    const double start = clock().gameTime();
    auto at = [this, start](float t) {
        // Waits for the rest of the time up to a fixed offset from the start, so delays do not add
        // up. If the first wait resumes at 0.65 s, the next one lasts 1.2 - 0.65 = 0.55 s instead
        // of 0.6 s.
        return dv::engine::wait(static_cast<float>(start + t - clock().gameTime()));
    };

    show(word("step3"));
    co_await at(0.6f);
    show(word("step2"));
    co_await at(1.2f);
    show(word("step1"));
    co_await at(1.8f);
    // In other languages the third step's text stays visible until the field is cleared at 3.4 s.
    if (language == "TR" || language == "ENG")
        if (texts)
            if (auto w = texts->text(kCountdownTable, "startWord", language)) show(std::string(*w));
    co_await at(3.4f);
    show("");
    if (world().find("AudioManager")) {
        auto& music = world().system<dv::engine::MusicManager>();
        music.play("Map1Normal", 1.0f);
        // Raises the volume again from the 0.4 set in onStart.
        music.setGlobalVolume(1.0f);
        // Must follow play, so that the newly started race music also obeys a "Music" preference
        // of "off".
        applyMusicSetting();
    }
}

void NetworkInitiate::spawnRunnerAt(int place) {
    if (place < 1 || place > kRoomPlaces) return;  // the spawn point keeps its last position
    // Moves this component's own object, which serves as the spawn point; callers read its
    // transform straight afterwards. Places count from 1, so place 2 takes kStartX[1], 2.751999.
    transform().setPosition({kStartX[static_cast<std::size_t>(place - 1)], kStartY, kStartZ});
}

// A missing or unregistered prefab costs only the runner. The canvas, the fade, the music stop and
// the bots are still handled, so the screen does not stay black.
void NetworkInitiate::SpawnLocalPlayer() {
    auto& n = network();
    dv::engine::SceneObject* runner = nullptr;
    if (playerPrefab.empty() || !n.hasTemplate(playerPrefab)) {
        log().error("match", "No PlayerPrefab defined in {}", kReceiver);
    } else {
        spawnRunnerAt(n.localActorNumber());
        runner = n.instantiate(playerPrefab, transform().position(), transform().rotation(), 0);
    }
    if (runner) {
        // Kept twice: the shared slot is for code that has only the world, such as the pause menu,
        // and localP is this match room's own reference.
        localPlayer(world()) = runner;
        localP = runner;
        if (auto* gm = world().find("Game Master"))
            if (auto* hud = gm->getComponent<InterfaceController>())
                hud->localPlayer = runner->getComponentInChildren<Player_Controller>();
        runner->setParent(nullptr);
        auto p = runner->transform.position();
        log().info("match", "Local runner spawned in place {} at ({:g}, {:g}, {:g})",
                   IntroController::placeOfSlot(n.localActorNumber()), p.x, p.y, p.z);
    }
    if (auto* canvas = mainCanvas.get()) canvas->setActive(true);
    if (auto* button = debugButton.get()) button->setActive(false);
    setShown(roomStatus.get(), false);
    if (auto* fade = blackFade.get()) fade->fadeTo(0.0f, 0.5f, 1.5f);
    if (world().find("AudioManager")) world().system<dv::engine::MusicManager>().stopAll(2.0f);
    // Both tests are needed: willSpawnBots is set where the bot countdown ran out, and mastership
    // may have changed since then.
    if (willSpawnBots && n.isMasterClient()) SpawnBotPlayer();
    // Announced only with a runner in the scene, so the milestone does not appear after a failed
    // spawn.
    if (runner) world().system<dv::engine::Milestones>().announce("race-start");
}

// Exactly the bots announced at the start: a place that a human left after the announcement
// stays empty (it has no identity to show), and the race goes on with the runners that are left.
void NetworkInitiate::SpawnBotPlayer() {
    auto& n = network();
    if (announcedBotPlaces_.empty() || playerPrefab.empty() || !n.hasTemplate(playerPrefab)) return;
    const auto* room = n.currentRoom();
    // Counted now, not at the announcement. If two humans and one bot were planned and one human
    // has left, 1 + 1 is below 3 and the log reports 3 - 1 - 1 = 1 empty place.
    int humans = room ? room->playerCount() : 0;
    int announced = static_cast<int>(announcedBotPlaces_.size());
    if (humans + announced < kRoomPlaces)
        log().info("match", "{} place(s) freed after the start stay empty", kRoomPlaces - humans - announced);
    for (int place : announcedBotPlaces_) {
        spawnRunnerAt(place);
        // Each bot is a network object made from the same template as the human runners; a failed
        // one is skipped and the remaining places are still tried.
        auto* bot = n.instantiate(playerPrefab, transform().position(), transform().rotation(), 0);
        if (!bot) continue;
        if (auto* assigner = bot->getComponent<PlayerModelAssigner>()) {
            // The flag and the number mark this runner as a bot. The number is the place sent with
            // RegisterIncomingPlayer, which ties the runner to its announced identity.
            assigner->isBot = true;
            assigner->botNumber = place;
        }
        bot->setParent(nullptr);
        auto p = bot->transform.position();
        log().info("match", "Bot spawned in place {} at ({:g}, {:g}, {:g})", place, p.x, p.y, p.z);
    }
}

void NetworkInitiate::DisableInspectorCamera() {
    if (auto* camera = world().find("InspectorCamera")) camera->setActive(false);
}
