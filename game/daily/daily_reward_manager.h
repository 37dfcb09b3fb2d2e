#pragma once
// The daily reward calendar: 28 rows, one collectable per network date, strictly in order.
// DailyRewardManager runs it (one per menu scene), DailyRewardContainer holds the panel's rows.
// A row is taken only when the backend's AddReward answers Ok; while that call is pending a
// second press sends nothing.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "game/daily/reward_claim.h"

namespace dv::engine {
class Button;
class FadeGroup;
class Image;
class SceneObject;
class Text;
}  // namespace dv::engine

enum class DailyRewardType : int { SilverCoin = 0, PremiumCoin = 1 };

namespace DailyRewards {
// The calendar's button texts: available, claimed and unavailable, each in TR ... PT.
struct TranslateData {
    std::string availableTR, availableENG, availableFR, availableGER, availableITA, availableSPA, availablePT;
    std::string claimedTR, claimedENG, claimedFR, claimedGER, claimedITA, claimedSPA, claimedPT;
    std::string unavailableTR, unavailableENG, unavailableFR, unavailableGER, unavailableITA, unavailableSPA,
        unavailablePT;
    // The family's text for `code`; null for a code outside the seven.
    const std::string* pick(const char* family, const std::string& code) const;
};
}  // namespace DailyRewards

struct DailyRewardData {
    int rewardAmount = 0;
    std::string rewardIcon;
    bool dailyRewardClaimed = false;
    DailyRewardType dailyReward = DailyRewardType::SilverCoin;
    DailyRewards::TranslateData translateData;
};

class DailyRewardContainer : public dv::engine::Component {
  public:
    template <typename T>
    using Ref = dv::engine::Ref<T>;
    struct Dates {
        std::string dayTR, dayENG, dayFR, dayGER, dayITA, daySPA, dayPT;
    };
    static constexpr int kRows = 28;

    Ref<dv::engine::SceneObject> contentContainer;
    std::vector<Ref<dv::engine::SceneObject>> rewards;
    Dates dates;
    std::vector<Ref<dv::engine::Text>> uiDailyRewardDateText;
    std::vector<Ref<dv::engine::Image>> uiDailyRewardIcons;
    std::vector<Ref<dv::engine::Text>> uiDailyRewardAmountText;
    std::vector<Ref<dv::engine::Button>> uiDailyRewardCollectButton;
    std::vector<Ref<dv::engine::Text>> uiDailyRewardButtonText;
    std::vector<Ref<dv::engine::FadeGroup>> uiDailyRewardClaimedImage;

    static DailyRewardContainer* Shared(dv::engine::World& world);
    void onCreate() override;
    void onStart() override;
    // Row r is child r of contentContainer: date text, icon (child 1's child 0), amount text,
    // collect button (its child 0 the button text), collected mark.
    void GatherRewardUIElements();
};

class DailyRewardManager : public dv::engine::Component {
  public:
    static constexpr float kUpdateDelay = 1.0f;
    static constexpr float kMarkFade = 0.4f;
    static constexpr float kPanelBack = 1.8f;

    std::vector<DailyRewardData> dailyRewardList;
    std::vector<DailyRewardData> currentDailyRewardList;
    bool lastIndexFound = false;

    void onStart() override;

    void CollectReward(int rewardNumber);
    void UpdateUIElements();
    void RenameDates();
    void LoadDailyRewardList();
    void LoadDailyRewardProgress();
    void RecordDailyRewardProgress();
    void SetLastClaimDate();
    bool CompareClaimDateWithToday() const;
    void OpenInfoWindow(bool isSuccessful);
    dv::engine::Routine DailyRewardsInteractibility(bool state, float delay);

    // True while a row's AddReward is under way.
    bool claimPending() const { return claim_.pending(); }

  private:
    void collected(int rewardNumber);
    dv::game::ClaimGate claim_;
};
