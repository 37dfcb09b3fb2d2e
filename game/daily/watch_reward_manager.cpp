/*
 * Pays coins for watched advertisements and opens the reward buttons one after another. A press
 * notes its reward in currentReward and asks AdvertisingManager for an advertisement; the
 * service's event returns through that manager's listener to GetReward or RewardFailed, and
 * GetReward sends the claim. A granted claim stores the date and the used flag, and
 * CheckIfRewardUsed derives the buttons from the flags. A newly created reward manager replaces
 * the one before it, while the first advertising manager is kept across scenes.
 */
#include "game/daily/watch_reward_manager.h"

#include <fmt/format.h>

#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/containers/language_fields.h"
#include "game/containers/preference_keys.h"
#include "game/daily/reward_claim.h"
#include "game/manager/task_hooks.h"
#include "game/menu/menu_hooks.h"
#include "services/ads/ad_stand_in.h"

namespace {
constexpr const char* kDateKey = "lastRewardDate";
std::string usedKey(std::size_t i) {
    return fmt::format("reward{}", i);
}
}  // namespace

// --- WatchRewardManager ---

WatchRewardManager* WatchRewardManager::Shared(dv::engine::World& world) {
    return world.shared<WatchRewardManager>().get();
}

void WatchRewardManager::onCreate() {
    // No keepFirstInstance here: the newest manager takes over the Shared place and, below, the
    // hooks.
    world().shared<WatchRewardManager>() = this;
    dv::engine::Ref<WatchRewardManager> self(this);
    auto& menu = world().system<dv::game::MenuHooks>();
    menu.watchRewardCheckDate = [self] {
        if (auto* me = self.get()) me->CheckDate();
    };
    menu.watchRewardSetRewardVisuals = [self] {
        if (auto* me = self.get()) me->SetRewardVisuals();
    };
}

void WatchRewardManager::onDestroy() {
    // If a newer manager already holds the Shared place, the hooks are its own and must stay.
    if (Shared(world()) != this && Shared(world()) != nullptr) return;
    auto& menu = world().system<dv::game::MenuHooks>();
    menu.watchRewardCheckDate = nullptr;
    menu.watchRewardSetRewardVisuals = nullptr;
}

void WatchRewardManager::onStart() {
    SetRewardVisuals();
    schedule(&WatchRewardManager::CheckDate, kCheckDelay, "CheckDate");
}

void WatchRewardManager::SetRewardVisuals() {
    const std::string code = PrefKeys::text(world().prefs(), PrefKeys::Language);
    const bool known = dv::game::languageIndex(code) >= 0;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const auto& r = rewards[i];
        if (i < rewardImages.size())
            if (auto* image = rewardImages[i].get()) image->sprite = r.rewardIcon;
        // The icon needs no language, but the text does: an unknown language or reward type leaves
        // the description as it was.
        if (!known || (r.rewardType != "silverCoin" && r.rewardType != "premiumCoin")) continue;
        if (i < rewardDescs.size())
            if (auto* text = rewardDescs[i].get())
                text->text = fmt::format("{} {}", r.rewardCount,
                                         dv::game::rewardMessage(world(), r.rewardType.c_str()));
    }
}

bool WatchRewardManager::CheckIfDayPassed() const {
    return dv::game::dayPassed(world(), kDateKey);
}

void WatchRewardManager::CheckDate() {
    // The stored date moves on only when a reward is granted, so until the day's first grant each
    // check takes this branch and clears flags that are already 0.
    if (CheckIfDayPassed()) EnableAllRewards();
    CheckIfRewardUsed();
}

void WatchRewardManager::setInteractable(std::size_t index, bool on) {
    if (index < rewards.size())
        if (auto* b = rewards[index].rewardButton.get()) b->interactable = on;
}

void WatchRewardManager::EnableAllRewards() {
    // Only the first button is opened, because the chain starts there; the later ones open through
    // CheckIfRewardUsed as rewards are taken.
    setInteractable(0, true);
    for (std::size_t i = 0; i < rewards.size(); ++i) world().prefs().setInt(usedKey(i), 0);
}

void WatchRewardManager::CheckIfRewardUsed() {
    auto& prefs = world().prefs();
    // The subtraction would wrap round for an empty list. The last reward has no successor to
    // open.
    const std::size_t last = rewards.empty() ? 0 : rewards.size() - 1;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const bool used = prefs.getInt(usedKey(i)) == 1;
        // With the flags 1, 1, 0, 0, reward 0 finds its successor used and only closes itself,
        // while reward 1 opens button 2 and closes its own. Button 3 is not touched and keeps its
        // state.
        if (used && i != last && prefs.getInt(usedKey(i + 1)) == 0) setInteractable(i + 1, true);
        if (used) setInteractable(i, false);
        if (i == 0 && !used) setInteractable(0, true);
    }
}

void WatchRewardManager::SetCurrentDate() {
    world().prefs().setInt(kDateKey, dv::game::todayNumber(world()));
}

void WatchRewardManager::StartRewardedAd(int rewardIndex) {
    // An advertisement shown now would earn nothing, since GetReward refuses while a claim is
    // pending and that claim's callback resets currentReward.
    if (claim_.pending()) {
        log().info("ads", "reward {} pressed while a reward is on its way; nothing shown", rewardIndex);
        return;
    }
    // Set before the advertisement is requested, because GetReward knows only from this field
    // which reward was earned.
    currentReward = rewardIndex;
    if (auto* ads = AdvertisingManager::Shared(world())) ads->ShowRewardedAd();
}

void WatchRewardManager::GetReward() {
    // kNonePending is 99, outside a list of up to 99 rewards, so the range test also turns away a
    // completion that no press asked for. A repeated completion is stopped by the pending claim
    // and, after the answer, by the reset field.
    if (currentReward < 0 || currentReward >= static_cast<int>(rewards.size()) || claim_.pending()) {
        log().info("ads", "a rewarded ad completed with no reward pending; nothing granted");
        return;
    }
    const auto& r = rewards[static_cast<std::size_t>(currentReward)];
    GrantReward(r.rewardType, r.rewardCount);
}

void WatchRewardManager::RewardFailed() {
    OpenInfoWindow(false);
    log().info("ads", "Rewarded ad was skipped. The user should NOT be rewarded.");
    currentReward = kNonePending;
}

// The reward is taken and the next one opened only once the server granted it.
void WatchRewardManager::GrantReward(std::string rewardType, int rewardCount) {
    // Copied because the callback resets currentReward before it uses the index. The reset also
    // follows a failed claim, so another try starts with a new press.
    const int index = currentReward;
    claim_.send(*this, "ads", std::move(rewardType), rewardCount, [this, index](bool ok) {
        currentReward = kNonePending;
        if (ok)
            granted(index);
        else
            OpenInfoWindow(false);
    });
}

void WatchRewardManager::granted(int index) {
    // The date must be stored along with the flag: with an old date the next CheckDate would see a
    // new day and clear the flag again. CheckIfRewardUsed runs after the flag is set, as it reads
    // it to open the next button.
    SetCurrentDate();
    setInteractable(static_cast<std::size_t>(index), false);
    world().prefs().setInt(usedKey(static_cast<std::size_t>(index)), 1);
    CheckIfRewardUsed();
    OpenInfoWindow(true);
}

void WatchRewardManager::OpenInfoWindow(bool isSuccessful) {
    dv::game::showRewardNotice(world(), infoWindow.get(), isSuccessful);
}

// --- AdvertisingManager ---

AdvertisingManager* AdvertisingManager::Shared(dv::engine::World& world) {
    return world.shared<AdvertisingManager>().get();
}

bool AdvertisingManager::isShared() const {
    return Shared(world()) == this;
}

void AdvertisingManager::onCreate() {
    if (!dv::game::keepFirstInstance(*this, world())) return;
    dv::engine::Ref<AdvertisingManager> self(this);
    world().system<dv::game::ManagerHooks>().advertisingManager = [self] {
        if (auto* me = self.get()) me->ShowInterstitialAd();
    };
}

void AdvertisingManager::onDestroy() {
    // A copy that was turned away leaves the kept manager's hook in place.
    if (isShared()) world().system<dv::game::ManagerHooks>().advertisingManager = nullptr;
}

// The stand-in needs no initialising; listening starts once, for the manager's whole life, and
// events heard while it is disabled are let go.
void AdvertisingManager::onStart() {
    if (!isShared() || listening_) return;
    listening_ = true;
    auto& ads = world().system<dv::services::AdStandIn>();
    ads.load(dv::services::AdKind::Interstitial);
    ads.load(dv::services::AdKind::Rewarded);
    dv::engine::Ref<AdvertisingManager> self(this);
    ads.listen([self](dv::services::AdKind kind, dv::services::AdEvent event) {
        auto* me = self.get();
        if (!me || !me->isActiveAndEnabled()) return;
        using dv::services::AdEvent;
        using dv::services::AdKind;
        if (kind == AdKind::Interstitial && event == AdEvent::Completed) {
            me->log().info("ads", "Interstitial ad has been closed.");
            return;
        }
        if (kind != AdKind::Rewarded) return;
        // Looked up at each event, since this manager outlives scenes and the reward manager may
        // have been replaced or be gone.
        auto* watch = WatchRewardManager::Shared(me->world());
        if (event == AdEvent::Completed && watch) watch->GetReward();
        if (event == AdEvent::Skipped && watch) watch->RewardFailed();
    });
}

void AdvertisingManager::ShowRewardedAd() {
    auto& ads = world().system<dv::services::AdStandIn>();
    // With no advertisement ready, the press only asks for one to be loaded.
    if (ads.isReady(dv::services::AdKind::Rewarded))
        ads.show(dv::services::AdKind::Rewarded);
    else
        ads.load(dv::services::AdKind::Rewarded);
}

void AdvertisingManager::ShowInterstitialAd() {
    auto& ads = world().system<dv::services::AdStandIn>();
    if (ads.isReady(dv::services::AdKind::Interstitial)) log().info("ads", "deneme");
    ads.show(dv::services::AdKind::Interstitial);
}
