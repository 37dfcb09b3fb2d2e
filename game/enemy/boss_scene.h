#pragma once
// The boss's animation graphs, shared by every race scene that has the boss: the mage's own
// states (what ChangeAnimation cross-fades to) and its parent's entrance and exit.
#include <memory>

#include "engine/animation/animator_data.h"

namespace dv::game {

// "Idle" (default), "Attack1" to "Attack4", "TakeDamage", "Exit", "Die".
std::shared_ptr<const engine::AnimatorData> bossAnimatorData();
// The boss's parent: "Dark_Mage_Idle" (default) and "Dark_Mage_Exit".
std::shared_ptr<const engine::AnimatorData> bossRootAnimatorData();

}  // namespace dv::game
