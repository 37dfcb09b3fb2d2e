#pragma once
// The interface objects the runner switches: the HUD's skill buttons. The runner reaches them by
// their scene names (the HUD builds them; a missing one is skipped), so this file is the list of
// names both sides use. The tutorial's prompts are TutorialContainer's (game/containers).
#include <array>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"

namespace dv::engine {
class World;
class SceneObject;
}

namespace dv::game {

namespace hud {
inline constexpr std::string_view kCommonSkillButton = "CommonSkillUI1";
inline constexpr std::string_view kSecondSkillButton = "CommonSkillUI2";
inline constexpr std::string_view kUltimateButton = "UltimateButton";
inline constexpr std::string_view kUltimateGlow = "UltimateButtonEffect";
inline constexpr std::string_view kDefenceButton = "DefenceButton";
inline constexpr std::string_view kTargetButtonPrefix = "TargetButton";  // "TargetButton1", ...
inline constexpr std::string_view kLoadingFade = "GameplayLoadingFade";

// The skill icons by skill number (0: the empty slot). Sprite keys the front end draws.
inline constexpr std::array<std::string_view, 10> kSkillIcons = {
    "SkillIcon_Empty",   "SkillIcon_FireAll",   "SkillIcon_Fireball", "SkillIcon_FrostBolt",
    "SkillIcon_Speed",   "SkillIcon_Slow",      "SkillIcon_FrostAll", "SkillIcon_SlowAll",
    "SkillIcon_Silence", "SkillIcon_SilenceAll"};
// A number outside 0 to 9 shows the empty slot.
inline std::string_view skillIcon(int skillNumber) {
    return kSkillIcons[static_cast<std::size_t>(skillNumber >= 0 && skillNumber <= 9 ? skillNumber : 0)];
}
}  // namespace hud

// The HUD's skill buttons.
struct RunnerButtons {
    engine::Ref<engine::Button> commonSkill;
    engine::Ref<engine::Button> secondSkill;
    engine::Ref<engine::Button> ultimate;
    engine::Ref<engine::SceneObject> ultimateGlow;
    engine::Ref<engine::Button> defence;
    std::vector<engine::Ref<engine::Button>> targets;  // the ultimate's target menu
    engine::Ref<engine::FadeGroup> loadingFade;        // the HUD's loading cover

    // Looks the buttons up among every object of the world, active or not.
    static RunnerButtons find(engine::World& world);
};

// The first object of this name, active or not (creation order).
engine::SceneObject* findAnyObject(engine::World& world, std::string_view name);

}  // namespace dv::game
