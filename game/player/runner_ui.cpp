#include "game/player/runner_ui.h"

#include <string>

#include "engine/world.h"

namespace dv::game {

engine::SceneObject* findAnyObject(engine::World& world, std::string_view name) {
    for (auto& o : world.objects())
        if (!o->destroyed() && o->name() == name) return o.get();
    return nullptr;
}

namespace {
template <typename T>
T* componentOf(engine::World& world, std::string_view name) {
    auto* o = findAnyObject(world, name);
    return o ? o->getComponent<T>() : nullptr;
}
}  // namespace

RunnerButtons RunnerButtons::find(engine::World& world) {
    RunnerButtons b;
    b.commonSkill = componentOf<engine::Button>(world, hud::kCommonSkillButton);
    b.secondSkill = componentOf<engine::Button>(world, hud::kSecondSkillButton);
    b.ultimate = componentOf<engine::Button>(world, hud::kUltimateButton);
    b.ultimateGlow = findAnyObject(world, hud::kUltimateGlow);
    b.defence = componentOf<engine::Button>(world, hud::kDefenceButton);
    for (int i = 1;; ++i) {
        auto* t = componentOf<engine::Button>(world, std::string(hud::kTargetButtonPrefix) + std::to_string(i));
        if (!t) break;
        b.targets.emplace_back(t);
    }
    b.loadingFade = componentOf<engine::FadeGroup>(world, hud::kLoadingFade);
    return b;
}

}  // namespace dv::game
