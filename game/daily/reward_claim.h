#pragma once
// One collected reward through the backend's AddReward, as the calendar, the tasks and the
// watched advertisements all collect theirs: the two values go out, and only an answer Ok with a
// player counts. That player becomes the current one and the coin counters follow. The caller
// marks the reward taken only when `done` hears true, so a failed call leaves it open.
#include <functional>
#include <string>

#include "engine/routine.h"

namespace dv::engine {
class World;
}

namespace dv::game {

// "silverCoin" / "premiumCoin" for a table's currency value 0 / 1; empty for any other.
std::string rewardTypeName(int currency);

engine::Routine claimReward(engine::World& world, std::string tag, std::string rewardType, int rewardCount,
                            std::function<void(bool ok)> done);

// The store and reward message table's text `family` ("rewardGranted") in the current language;
// empty for a code outside the seven.
std::string rewardMessage(engine::World& world, const char* family);

}  // namespace dv::game
