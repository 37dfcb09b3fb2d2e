/*
 * Turns calls from the combat messages into filled and animated banners. A Display call fetches
 * the scene's interface container, writes its text fields and sprites, then starts OpenAndClose, a
 * routine that outlives the call and does the timing. Texts are looked up by family name and
 * playerLanguage, so onStart has to run before the first message. A missing field or text reaches
 * the small setters as null, which they treat as "no change", so the banner keeps what it showed
 * before.
 */
#include "game/interface/message_manager.h"

#include "engine/milestones.h"
#include "engine/ui/fade_group.h"
#include "engine/world.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/containers/gameplay_text_container.h"
#include "game/containers/preference_keys.h"

namespace {
// Arrives in place of a profile name when an obstacle, not a player, caused the hit.
constexpr std::string_view kObstacle = "obstacle";
constexpr float kBannerFade = 0.2f;

std::string_view nameOf(ActionType t) {
    switch (t) {
        case ActionType::GotHit: return "GotHit";
        case ActionType::HitEnemy: return "HitEnemy";
        case ActionType::GotShieldHit: return "GotShieldHit";
        case ActionType::EnemyShieldHit: return "EnemyShieldHit";
    }
    return "";
}
std::string_view nameOf(EffectType t) { return t == EffectType::Silence ? "Silence" : "Slow"; }

// Null and empty differ here: a null value keeps the old text, an empty string clears it. Callers
// rely on both.
void setText(dv::engine::Text* field, const std::string* value) {
    if (field && value) field->text = *value;
}
void setSprite(dv::engine::Image* image, std::string_view sprite) {
    if (image) image->sprite = std::string(sprite);
}
}  // namespace

MessageManager* MessageManager::Shared(dv::engine::World& world) {
    return world.shared<MessageManager>().get();
}

void MessageManager::onCreate() {
    world().shared<MessageManager>() = this;
    world().system<dv::game::CombatMessages>().connect(this);
}

void MessageManager::onStart() {
    // Read once, so a language changed later has no effect on this manager until onStart runs
    // again.
    playerLanguage = PrefKeys::text(world().prefs(), PrefKeys::Language);
}

void MessageManager::onDestroy() {
    // The system was given a plain `this` in onCreate, so it has to be cleared before the
    // component goes away.
    world().system<dv::game::CombatMessages>().connect(nullptr);
}

GameplayInterfaceContainer* MessageManager::ui() const {
    return GameplayInterfaceContainer::Shared(world());
}

std::string MessageManager::ReturnCharacterImage(std::string_view characterName) const {
    auto* u = ui();
    return u ? u->characterIcon(characterName) : std::string();
}

// Null when the scene has no text container or the container returns no text for this family and
// language; the pointer can go straight to setText.
const std::string* MessageManager::text(std::string_view family) const {
    auto* texts = GameplayTextContainer::Shared(world());
    return texts ? texts->text(family, playerLanguage) : nullptr;
}

void MessageManager::logMessage(std::string_view kind, const std::string& profileName,
                                const std::string& characterName, int skillNumber) {
    log().info("message", "{}---{}---{}---{}", kind, profileName, characterName, skillNumber);
}

void MessageManager::DisplayActionMessage(ActionType actionType, const std::string& profileName,
                                          const std::string& characterName, int skillNumber) {
    // Logged before the container check, so the event leaves a trace even in a scene that cannot
    // show it.
    logMessage(nameOf(actionType), profileName, characterName, skillNumber);
    auto* u = ui();
    if (!u) return;
    auto* actionText = u->actionText.get();
    auto* actionPlayerText = u->actionPlayerText.get();
    auto* actionSkillImage = u->actionSkillImage.get();
    bool obstacle = profileName == kObstacle;
    // An unknown language leaves the texts; the hit's who-text and icon change only with them.
    bool known = text("actionMessageGotHit") != nullptr;
    switch (actionType) {
        case ActionType::GotHit:
            // Leaves only the switch: the character image is still set and the banner still opens,
            // with its previous texts and skill icon.
            if (!known) break;
            setText(actionText, text("actionMessageGotHit"));
            if (obstacle) setText(actionPlayerText, text("actionObstacleProfile"));
            else setText(actionPlayerText, &profileName);
            setSprite(actionSkillImage, obstacle ? u->HitObstacleIcon : u->skillIcon(skillNumber));
            break;
        case ActionType::HitEnemy:
            setText(actionText, text("actionMessageHitEnemy"));
            setText(actionPlayerText, &profileName);
            setSprite(actionSkillImage, u->skillIcon(skillNumber));
            break;
        // The braces give `none` its own scope; without them the jump to the next case label would
        // cross its initialisation, which C++ rejects.
        case ActionType::GotShieldHit: {
            setText(actionText, text("actionMessageGotShieldHit"));
            const std::string none;
            // An obstacle has no name to show. Passing null instead of the empty string would
            // leave the previous message's player name on the banner.
            setText(actionPlayerText, obstacle ? &none : &profileName);
            setSprite(actionSkillImage, u->ShieldIcon);
            break;
        }
        case ActionType::EnemyShieldHit:
            setText(actionText, text("actionMessageEnemyGotShieldHit"));
            setText(actionPlayerText, &profileName);
            setSprite(actionSkillImage, u->ShieldIcon);
            break;
    }
    setSprite(u->actionCharacterImage.get(), ReturnCharacterImage(characterName));
    // A running routine is not stopped here. With messages at 0 s and 1 s, the close clip plays at
    // 2 s and again at 3 s.
    startRoutine(OpenAndClose(u->actionAnimator, "message_action_open", "message_action_close"));
}

void MessageManager::DisplayEffectMessage(EffectType effectType, const std::string& profileName,
                                          const std::string& characterName, int skillNumber) {
    logMessage(nameOf(effectType), profileName, characterName, skillNumber);
    auto* u = ui();
    if (!u) return;
    setText(u->actionText.get(), text(effectType == EffectType::Silence ? "actionSilence" : "actionSlow"));
    setText(u->actionPlayerText.get(), &profileName);
    setSprite(u->actionSkillImage.get(), u->skillIcon(skillNumber));
    setSprite(u->actionCharacterImage.get(), ReturnCharacterImage(characterName));
    startRoutine(OpenAndClose(u->actionAnimator, "message_action_open", "message_action_close"));
}

// Any type other than AcquiredSkill takes the error branch, where skillNumber is not used.
void MessageManager::DisplaySkillMessage(SkillType skillType, int skillNumber) {
    auto* u = ui();
    if (!u) return;
    if (skillType == SkillType::AcquiredSkill) {
        const std::string* name = u->skillName(skillNumber, playerLanguage);
        const std::string none;
        // A skill without a name clears the field, so the previous skill's name never stands
        // beside the new icon.
        setText(u->skillText.get(), name ? name : &none);
        setText(u->skillAltText.get(), text("skillMessageSuccess"));
        setSprite(u->skillIconImage.get(), u->skillIcon(skillNumber));
    } else {
        setText(u->skillText.get(), text("skillMessageError"));
        setText(u->skillAltText.get(), text("skillMessageErrorAlt"));
        setSprite(u->skillIconImage.get(), u->skillBlockIcon);
    }
    startRoutine(OpenAndClose(u->skillAnimator, "message_skill_open", "message_skill_close"));
}

// The parameters are taken by value because a coroutine keeps its own copies across the wait;
// references to the caller's temporaries would dangle by the time `close` is used.
dv::engine::Routine MessageManager::OpenAndClose(dv::engine::Ref<dv::engine::Animator> banner, std::string open,
                                                 std::string close) {
    // The banner's fade group (when it has one) is what a front end without the clips shows.
    auto fade = [&banner](bool shown) {
        // Looked up anew on each call, since the banner may be destroyed between the opening and
        // the closing fade.
        auto* a = banner.get();
        auto* group = a ? a->gameObject().getComponent<dv::engine::FadeGroup>() : nullptr;
        if (!group) return;
        if (shown) group->show(kBannerFade);
        else group->hide(kBannerFade);
    };
    if (auto* a = banner.get()) a->play(open);
    fade(true);
    // A moment the client's --until and --at can name: "action-message" or "skill-message".
    world().system<dv::engine::Milestones>().announce(open == "message_skill_open" ? "skill-message" : "action-message");
    // Everything above runs without a pause; what follows runs kShowSeconds later and must not
    // assume that the banner still exists.
    co_await dv::engine::wait(kShowSeconds);
    if (auto* a = banner.get()) a->play(close);
    fade(false);
}
