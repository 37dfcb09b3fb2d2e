#pragma once
// RankManager: turns the current player's experience into ranks and reports the progress towards
// the next one. One per scene that shows a rank (the race's results and the main menu), published
// as Shared when created; in the race it answers the finish's CalculateRank (task_hooks.h).
//
// The need from rank R to R + 1 is 70 % of experienceFoundation × (R + 1) in integer arithmetic:
// base − base × 30 ÷ 100. Experience exactly equal to the need does not rank up.
#include "engine/component.h"
#include "engine/ref.h"

namespace dv::engine {
class FadeGroup;
class Image;
class Text;
}  // namespace dv::engine

class RankManager : public dv::engine::Component {
  public:
    static constexpr int kDefaultFoundation = 100;
    static constexpr float kPopUpDelay = 2.0f;
    static constexpr float kPopUpFade = 0.5f;

    int experienceFoundation = kDefaultFoundation;  // scene data: the scale of the rank curve
    // The results' parts (unset in the menu): the level-up pop-up with its rank text, the rank
    // bar's fill and the rank number.
    dv::engine::Ref<dv::engine::FadeGroup> levelUpPopUp;
    dv::engine::Ref<dv::engine::Text> levelUpRankText;
    dv::engine::Ref<dv::engine::Image> rankProgressImage;
    dv::engine::Ref<dv::engine::Text> rankText;

    static RankManager* Shared(dv::engine::World& world);
    void onCreate() override;
    void onDestroy() override;

    // After the race's experience was added: every rank it pays for, the pop-up and one LevelUp
    // task step when at least one was gained, then the results' bar and number.
    void CalculateRank();
    // True when `need` is strictly less than the player's experience.
    bool IsAbleToLevelUp(int need) const;
    // The share of the current rank's need gathered, in steps of 0.01; 0 for a need of 0.
    float CalculateRankProgress() const;
    // Experience needed to rise from `rank` to the next one.
    int experienceNeeded(int rank) const;
};
