#include "game/interface/message_manager.h"

#include "engine/milestones.h"
#include "engine/ui/fade_group.h"
#include "engine/world.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/containers/gameplay_text_container.h"
#include "game/containers/preference_keys.h"
#include "game/interface/interface_controller.h"
#include "game/player/runner_ui.h"

namespace {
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
    playerLanguage = PrefKeys::text(world().prefs(), PrefKeys::Language);
}

void MessageManager::onDestroy() {
    world().system<dv::game::CombatMessages>().connect(nullptr);
}

std::string MessageManager::ReturnCharacterImage(std::string_view characterName) {
    return InterfaceController::CharacterIcon(characterName);
}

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
    logMessage(nameOf(actionType), profileName, characterName, skillNumber);
    bool obstacle = profileName == kObstacle;
    // An unknown language leaves the texts; the hit's who-text and icon change only with them.
    bool known = text("actionMessageGotHit") != nullptr;
    switch (actionType) {
        case ActionType::GotHit:
            if (!known) break;
            setText(actionText.get(), text("actionMessageGotHit"));
            if (obstacle) setText(actionPlayerText.get(), text("actionObstacleProfile"));
            else setText(actionPlayerText.get(), &profileName);
            setSprite(actionSkillImage.get(), obstacle ? kHitObstacleIcon : dv::game::hud::skillIcon(skillNumber));
            break;
        case ActionType::HitEnemy:
            setText(actionText.get(), text("actionMessageHitEnemy"));
            setText(actionPlayerText.get(), &profileName);
            setSprite(actionSkillImage.get(), dv::game::hud::skillIcon(skillNumber));
            break;
        case ActionType::GotShieldHit: {
            setText(actionText.get(), text("actionMessageGotShieldHit"));
            const std::string none;
            setText(actionPlayerText.get(), obstacle ? &none : &profileName);
            setSprite(actionSkillImage.get(), kShieldIcon);
            break;
        }
        case ActionType::EnemyShieldHit:
            setText(actionText.get(), text("actionMessageEnemyGotShieldHit"));
            setText(actionPlayerText.get(), &profileName);
            setSprite(actionSkillImage.get(), kShieldIcon);
            break;
    }
    setSprite(actionCharacterImage.get(), ReturnCharacterImage(characterName));
    startRoutine(OpenAndClose(actionAnimator, "message_action_open", "message_action_close"));
}

void MessageManager::DisplayEffectMessage(EffectType effectType, const std::string& profileName,
                                          const std::string& characterName, int skillNumber) {
    logMessage(nameOf(effectType), profileName, characterName, skillNumber);
    setText(actionText.get(), text(effectType == EffectType::Silence ? "actionSilence" : "actionSlow"));
    setText(actionPlayerText.get(), &profileName);
    setSprite(actionSkillImage.get(), dv::game::hud::skillIcon(skillNumber));
    setSprite(actionCharacterImage.get(), ReturnCharacterImage(characterName));
    startRoutine(OpenAndClose(actionAnimator, "message_action_open", "message_action_close"));
}

void MessageManager::DisplaySkillMessage(SkillType skillType, int skillNumber) {
    if (skillType == SkillType::AcquiredSkill) {
        const std::string* name = nullptr;
        if (auto* names = GameplayInterfaceContainer::Shared(world())) name = names->skillName(skillNumber, playerLanguage);
        const std::string none;
        setText(skillText.get(), name ? name : &none);
        setText(skillAltText.get(), text("skillMessageSuccess"));
        setSprite(skillIconImage.get(), dv::game::hud::skillIcon(skillNumber));
    } else {
        setText(skillText.get(), text("skillMessageError"));
        setText(skillAltText.get(), text("skillMessageErrorAlt"));
        setSprite(skillIconImage.get(), kSkillBlockIcon);
    }
    startRoutine(OpenAndClose(skillAnimator, "message_skill_open", "message_skill_close"));
}

dv::engine::Routine MessageManager::OpenAndClose(dv::engine::Ref<dv::engine::Animator> banner, std::string open,
                                                 std::string close) {
    // The banner's fade group (when it has one) is what a front end without the clips shows.
    auto fade = [&banner](bool shown) {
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
    co_await dv::engine::wait(kShowSeconds);
    if (auto* a = banner.get()) a->play(close);
    fade(false);
}
