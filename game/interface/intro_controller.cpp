/*
 * Collects contestants as they are announced and later plays a timed introduction of them and the
 * boss. RegisterIncomingPlayer keeps each accepted contestant's data in an IntroPlayerInfo on an
 * object of its own and links it into playerList if its slot names a place. StartIntro reads those
 * links once to fill the models and labels, so an announcement arriving later does not change what
 * is shown. It then starts IntroAdditional, which steers boss, fade, match room and camera from
 * the recorded start time.
 */
#include "game/interface/intro_controller.h"

#include "engine/milestones.h"
#include "engine/ui/fade_group.h"
#include "engine/world.h"
#include "game/containers/dogtag_container.h"
#include "game/containers/preference_keys.h"
#include "game/containers/voice_over_container.h"
#include "game/networking/intro_player_info.h"
#include "game/interface/placeholder_character_container.h"
#include "game/interface/dogtag_sprites.h"
#include "game/networking/match_room.h"
#include "services/net/network.h"

IntroController* IntroController::Shared(dv::engine::World& world) {
    return world.shared<IntroController>().get();
}

void IntroController::onCreate() {
    world().shared<IntroController>() = this;
    receive<"RegisterIncomingPlayer", &IntroController::RegisterIncomingPlayer>();
}

void IntroController::onStart() {
    // Only the exact value "off" mutes the listed sources. The setting is read once at start, so a
    // later change does not reach them.
    if (PrefKeys::text(world().prefs(), PrefKeys::Sound) != "off") return;
    for (auto& s : soundAudioSources)
        if (auto* source = s.get()) source->mute = true;
}

int IntroController::placeOfSlot(int slotNumber) {
    // Zero and negative numbers are sorted out first, which leaves the loop a positive number to
    // shorten. 203 becomes 20 and then 2, so it names place 2; 47 becomes 4, which is no place and
    // gives 0.
    if (slotNumber <= 0) return 0;
    while (slotNumber >= 10) slotNumber /= 10;
    return slotNumber <= 3 ? slotNumber : 0;
}

// Humans announce themselves with their own actor number; bots come from the master. An
// announcement that claims another's place is not taken.
void IntroController::RegisterIncomingPlayer(std::string cName, std::string pName, int cNumber, int dNumber,
                                             int rNumber, int mNumber, int slotNumber, bool isBot) {
    auto& net = world().system<dv::services::net::Network>();
    int sender = net.currentRpcSender();
    const auto* room = net.currentRoom();
    if (sender != 0 && room) {
        // A bot has to be announced by the room's master, a human by the actor whose number equals
        // the slot. Actor 2 announcing slot 3 as a human is refused. The check needs a nonzero
        // sender and a current room; otherwise the announcement goes on unchecked.
        bool ok = isBot ? room->masterClientId == sender : slotNumber == sender;
        if (!ok) {
            log().warning("intro", "announcement of slot {} from actor {} refused", slotNumber, sender);
            return;
        }
    }
    std::string name =
        isBot ? "BotNumber" + std::to_string(slotNumber) : "Contestant" + std::to_string(slotNumber);
    auto& holder = world().createObject(std::move(name));
    auto& info = holder.addComponent<IntroPlayerInfo>();
    info.characterName = std::move(cName);
    info.playerNickname = std::move(pName);
    info.costumeNumber = cNumber;
    info.dogtagNumber = dNumber;
    info.rankNumber = rNumber;
    info.matchWonNumber = mNumber;
    // A contestant whose slot names no place still gets its object and a log line, but is not
    // linked and so does not appear in the intro.
    int place = placeOfSlot(slotNumber);
    log().info("intro", "contestant {} ({}{}): {} as {} skin {}", slotNumber, place ? "place " : "no place",
               place ? std::to_string(place) : "", info.playerNickname, info.characterName,
               info.costumeNumber);
    // Slots that share a first digit share a place, and the latest announcement wins the link. The
    // earlier contestant's object is not removed here.
    if (place) playerList[static_cast<std::size_t>(place - 1)] = &info;
}

void IntroController::StartIntro() {
    introStarted_ = true;
    // Must be set before IntroAdditional starts, since that routine takes its zero point from
    // here.
    introStartTime_ = clock().gameTime();
    auto* models = PlaceholderCharacterContainer::Shared(world());
    for (std::size_t i = 0; i < playerList.size(); ++i) {
        IntroPlayerInfo* info = playerList[i].get();
        // An empty place is skipped whole, so its labels keep what the scene gave them.
        if (!info) continue;
        auto* spot = placeholderTransform[i].get();
        // A character without a model list is passed over without a warning; the warning below is
        // for a listed character whose costume yields no model. The labels are filled in either
        // case.
        if (models && spot && models->listFor(info->characterName)) {
            if (!models->instantiate(info->characterName, info->costumeNumber, spot->transform.position(),
                                     spot->transform.rotation()))
                log().warning("intro", "no display model of {} skin {}", info->characterName,
                              info->costumeNumber);
        }
        if (auto* t = playerName[i].get()) t->text = info->playerNickname;
        if (auto* t = rankNumber[i].get()) t->text = std::to_string(info->rankNumber);
        if (auto* t = matchNumber[i].get()) t->text = std::to_string(info->matchWonNumber);
        // An unknown tag number gives an empty key, and this assignment writes it, so the image
        // does not keep an earlier sprite.
        if (auto* image = dogtagImage[i].get()) image->sprite = dv::game::dogtagSprite(world(), info->dogtagNumber);
        log().info("intro", "intro place {}: {} as {} skin {}, dog tag {}, rank {}, wins {}", i + 1,
                   info->playerNickname, info->characterName, info->costumeNumber, info->dogtagNumber,
                   info->rankNumber, info->matchWonNumber);
    }
    startRoutine(IntroAdditional());
    if (auto* camera = introCamera.get()) camera->setActive(true);
    world().system<dv::engine::Milestones>().announce("intro");
}

// Each step waits for its time after the start, so frame lengths do not add up along the way.
dv::engine::Routine IntroController::IntroAdditional() {
    const double start = introStartTime_;
    auto at = [this, start](float t) {
        // Turns a time on the timeline into the wait still left. If the 7.4 s step wakes at 7.45
        // s, the 9.4 s step waits 1.95 s and the lateness is not carried on.
        return dv::engine::wait(static_cast<float>(start + t - clock().gameTime()));
    };

    co_await at(kBossVoiceAt);
    std::string language = PrefKeys::text(world().prefs(), PrefKeys::Language);
    // Turkish hears the Turkish line; every other language the English one.
    if (auto* voices = VoiceOverContainer::Shared(world()))
        if (auto clip = voices->pick("BossStarting", language == "TR" ? "TR" : "ENG", random()))
            startRoutine(PlayAudioWithDelay(0, clip->clip));

    co_await at(kBossShownAt);
    if (auto* boss = bossObject.get()) boss->setActive(true);

    // The fade starts at 12.4 s and lasts 1 s, so the screen is fully black at 13.4 s, just when
    // IntroBridge takes over. Changing one of these times means adjusting the other.
    co_await at(kBlackFadeAt);
    auto* match = dv::game::MatchRoom::Shared(world());
    if (match)
        if (auto* fade = match->blackFade.get()) fade->fadeTo(1.0f, 1.0f);

    co_await at(kBridgeAt);
    if (match) match->IntroBridge();

    // The intro camera stays on for 1.1 s after the bridge.
    co_await at(kCameraOffAt);
    if (auto* camera = introCamera.get()) camera->setActive(false);
}

dv::engine::Routine IntroController::PlayAudioWithDelay(float delayTime, std::string audioToSpawn) {
    // A delay of 0 starts the clip without suspending. The sound setting is read after the wait,
    // so switching it during the delay still counts, and any value other than "on" keeps the voice
    // silent.
    if (delayTime > 0) co_await dv::engine::wait(delayTime);
    if (PrefKeys::text(world().prefs(), PrefKeys::Sound) != "on") co_return;
    auto* camera = introCamera.get();
    auto& voice = world().createObject("IntroVoice", camera);
    auto& source = voice.addComponent<dv::engine::AudioSource>(audioToSpawn);
    source.play();
    log().info("intro", "voice {}", audioToSpawn);
}
