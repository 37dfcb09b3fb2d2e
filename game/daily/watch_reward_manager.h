#pragma once
// Watch-and-earn: four coin rewards a network date, each paid for by one rewarded advertisement,
// in a chain (taking reward i opens reward i + 1). A completed advertisement credits its reward
// through AddReward; the reward is marked taken, and the granted text shown, only when the server
// answers Ok; a failure shows the failed text and leaves the reward open.
// AdvertisingManager is the game's one bridge to the advertising service, kept across scenes; it
// also shows the interstitial the results screen asks for after every race.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "game/daily/reward_claim.h"

namespace dv::engine {
class Button;
class FadeGroup;
class Image;
class Text;
}  // namespace dv::engine

struct RewardData {
    std::string rewardType;  // "silverCoin" or "premiumCoin"
    int rewardCount = 0;
    std::string rewardIcon;
    dv::engine::Ref<dv::engine::Button> rewardButton;
};

class WatchRewardManager : public dv::engine::Component {
  public:
    static constexpr int kNonePending = 99;
    static constexpr float kCheckDelay = 0.5f;

    std::vector<RewardData> rewards;
    std::vector<dv::engine::Ref<dv::engine::Image>> rewardImages;
    std::vector<dv::engine::Ref<dv::engine::Text>> rewardDescs;
    dv::engine::Ref<dv::engine::Image> rewardFillImage;  // not driven
    int currentReward = kNonePending;
    dv::engine::Ref<dv::engine::FadeGroup> infoWindow;

    static WatchRewardManager* Shared(dv::engine::World& world);
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void SetRewardVisuals();
    void CheckDate();
    bool CheckIfDayPassed() const;
    void EnableAllRewards();
    void CheckIfRewardUsed();
    void SetCurrentDate();
    void StartRewardedAd(int rewardIndex);
    void GetReward();
    void RewardFailed();
    void GrantReward(std::string rewardType, int rewardCount);
    void OpenInfoWindow(bool isSuccessful);

    bool grantPending() const { return claim_.pending(); }

  private:
    void granted(int index);
    void setInteractable(std::size_t index, bool on);
    dv::game::ClaimGate claim_;
};

class AdvertisingManager : public dv::engine::Component {
  public:
    static AdvertisingManager* Shared(dv::engine::World& world);
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void ShowRewardedAd();
    void ShowInterstitialAd();
    void Deneme() { ShowInterstitialAd(); }

  private:
    bool isShared() const;
    bool listening_ = false;
};
