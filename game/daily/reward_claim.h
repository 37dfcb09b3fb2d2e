#pragma once
// One collected reward through the backend's AddReward, as the calendar, the tasks and the
// watched advertisements all collect theirs: the two values go out, and only an answer Ok with a
// player counts. That player becomes the current one and the coin counters follow. The caller
// marks the reward taken only when `done` hears true, so a failed call leaves it open.
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/world.h"

namespace dv::engine {
class Component;
class FadeGroup;
class World;
}  // namespace dv::engine

namespace dv::game {

// "silverCoin" / "premiumCoin" for a table's currency value 0 / 1; empty for any other.
std::string rewardTypeName(int currency);

engine::Routine claimReward(engine::World& world, std::string tag, std::string rewardType, int rewardCount,
                            std::function<void(bool ok)> done);

// Today's day number from the shared time manager; 0 while there is none.
int todayNumber(engine::World& world);

// True when the day stored under preference `key` is unset or is not today: a panel's daily reset.
bool dayPassed(engine::World& world, const char* key);

// The store and reward message table's text `family` ("rewardGranted") in the current language;
// empty for a code outside the seven.
std::string rewardMessage(engine::World& world, const char* family);

// The first manager of its kind in the world is published as its Shared and kept across scenes;
// a later copy (a scene opened again) removes its own object. True for the one that stays.
template <typename T>
bool keepFirstInstance(T& component, engine::World& world);

// One reward call at a time for a panel: a press while its call is pending sends nothing. The
// call runs as a routine of `owner` (so it stops with it) and `done` hears whether it was granted.
class ClaimGate {
  public:
    bool pending() const { return pending_; }
    // False (and a log line) when a call is already under way.
    bool send(engine::Component& owner, const char* tag, std::string rewardType, int rewardCount,
              std::function<void(bool ok)> done);

  private:
    bool pending_ = false;
};

// The panel's notice: the reward-granted or reward-failed text, shown 0.4 s in, held, and faded
// out over 0.4 s from 1.4 s on.
inline constexpr float kNoticeFade = 0.4f;
inline constexpr float kNoticeHold = 1.4f;
void showRewardNotice(engine::World& world, engine::FadeGroup* notice, bool isSuccessful);

template <typename T>
bool keepFirstInstance(T& component, engine::World& world) {
    auto& shared = world.shared<T>();
    if (shared && shared.get() != &component) {
        world.destroy(component.gameObject());
        return false;
    }
    shared = &component;
    component.gameObject().setKeepAcrossScenes(true);
    return true;
}

}  // namespace dv::game
