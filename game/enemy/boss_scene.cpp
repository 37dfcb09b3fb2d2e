/*
 * Builds the boss's two animation graphs, one for the mage and one for its parent, each in a
 * static filled on the first call, so later callers share the same read-only data. BossController
 * cross-fades by these state names, so a rename here must be matched there.
 */
#include "game/enemy/boss_scene.h"

namespace dv::game {

std::shared_ptr<const engine::AnimatorData> bossAnimatorData() {
    static const std::shared_ptr<const engine::AnimatorData> kData = [] {
        auto data = std::make_shared<engine::AnimatorData>();
        engine::AnimLayer base{"Base", "Idle", {}};
        // The controller itself brings attack and hit poses back to "Idle" after four seconds.
        struct Clip {
            const char* name;
            float seconds;
        };
        // Each attack and hit clip is shorter than the controller's four-second return; Attack2,
        // the longest at 2.4 s, leaves 1.6 s before "Idle".
        const Clip clips[] = {{"Idle", 2.0f},   {"Attack1", 2.0f},    {"Attack2", 2.4f}, {"Attack3", 1.2f},
                              {"Attack4", 2.0f}, {"TakeDamage", 1.0f}, {"Exit", 2.0f},    {"Die", 2.0f}};
        for (const auto& c : clips) base.states.push_back({c.name, c.seconds, false, 0.25f});
        data->layers.push_back(std::move(base));
        return data;
    }();
    return kData;
}

std::shared_ptr<const engine::AnimatorData> bossRootAnimatorData() {
    static const std::shared_ptr<const engine::AnimatorData> kData = [] {
        auto data = std::make_shared<engine::AnimatorData>();
        engine::AnimLayer base{"Base", "Dark_Mage_Idle", {}};
        base.states.push_back({"Dark_Mage_Idle", 1.0f, false, 0.25f});
        base.states.push_back({"Dark_Mage_Exit", 1.5f, false, 0.25f});
        data->layers.push_back(std::move(base));
        return data;
    }();
    return kData;
}

}  // namespace dv::game
