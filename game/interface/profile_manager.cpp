/*
 * Builds a runner's name plate and fills it from two independent sources. SetUsername runs once,
 * after a delay from onStart, and picks the text by who controls the runner; SetDogtag runs when
 * its message is received and sets only the sprite. Either may come first, as they write different
 * elements. The plateName and plateDogtag getters read the live elements and keep no copy.
 */
#include "game/interface/profile_manager.h"

#include "engine/world.h"
#include "game/interface/dogtag_sprites.h"
#include "game/networking/game_network_view.h"
#include "game/networking/intro_player_info.h"
#include "game/networking/player_model_assigner.h"

namespace {
// Over the runner's head.
constexpr dv::engine::Vec3 kPlateOffset{0, 2.4f, 0};
}  // namespace

ProfileManager& ProfileManager::addTo(dv::engine::SceneObject& runner) {
    auto& world = runner.world();
    auto& plate = world.createObject("NamePlate", &runner);
    plate.transform.localPosition = kPlateOffset;
    // plateText takes the first text element found under the runner, so no other text may come
    // before this one.
    plate.addComponent<dv::engine::Text>();
    auto& tag = world.createObject("Dogtag", &plate);
    auto& profile = runner.addComponent<ProfileManager>();
    profile.dogtagImage = &tag.addComponent<dv::engine::Image>();
    return profile;
}

void ProfileManager::onCreate() {
    receive<"SetDogtag", &ProfileManager::SetDogtag>();
}

void ProfileManager::onStart() {
    schedule<&ProfileManager::SetUsername>(kUsernameDelay);
}

dv::engine::Text* ProfileManager::plateText() const {
    return gameObject().getComponentInChildren<dv::engine::Text>();
}

std::string ProfileManager::plateName() const {
    auto* text = plateText();
    return text ? text->text : std::string();
}

// An image that is hidden, itself or through a parent, counts as no dog tag even though its sprite
// is still set.
std::string ProfileManager::plateDogtag() const {
    auto* image = dogtagImage.get();
    return image && image->gameObject().activeInHierarchy() ? image->sprite : std::string();
}

void ProfileManager::SetUsername() {
    auto* assigner = gameObject().getComponentInParent<PlayerModelAssigner>();
    auto* view = gameObject().getComponent<dv::game::GameNetworkView>();
    auto* text = plateText();
    // Tested before ownership, so a bot whose view is local still gets its name and keeps its dog
    // tag.
    if (assigner && assigner->isBot) {
        // The bot's intro data; a bot without one (started outside the match's start) keeps
        // the nickname its assigner carries.
        auto* holder = world().find("BotNumber" + std::to_string(assigner->botNumber));
        auto* info = holder ? holder->getComponent<IntroPlayerInfo>() : nullptr;
        botName = info ? info->playerNickname : assigner->characterNickname;
        if (text) text->text = botName;
        return;
    }
    if (view && view->isMine()) {  // the player's own runner: no dog tag over it
        if (auto* image = dogtagImage.get()) image->gameObject().setActive(false);
        return;
    }
    const auto* owner = view ? view->owner() : nullptr;
    // Without a view or an owner the plate keeps its current text.
    if (text && owner) text->text = owner->nickname;
}

void ProfileManager::SetDogtag(int dogtagNumber) {
    std::string sprite = dv::game::dogtagSprite(world(), dogtagNumber);
    // The sprite is stored even if SetUsername has hidden the image, and an empty one replaces the
    // earlier tag.
    if (auto* image = dogtagImage.get()) image->sprite = sprite;
    auto* view = gameObject().getComponent<dv::game::GameNetworkView>();
    log().info("profile", "runner {} shows dog tag {} ({})", view ? view->viewId : 0, dogtagNumber,
               sprite.empty() ? "none" : sprite);
}
