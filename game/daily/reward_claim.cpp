/*
 * Asks the backend to add a reward and applies its answer, with small helpers for dates and
 * notices. ClaimGate::send lets one claim through at a time and starts claimReward as a routine of
 * the calling component. On success the routine replaces the player's profile with the one in the
 * answer, refreshes the currency display and reports true; a failed call, an answer that grants
 * nothing and a missing backend are logged and reported as false. All these paths reach the
 * callback, which reopens the gate.
 */
#include "game/daily/reward_claim.h"

#include "contract/records.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/account/account_services.h"
#include "game/account/time_manager.h"
#include "game/containers/game_texts.h"
#include "game/containers/player_container.h"
#include "game/containers/preference_keys.h"
#include "game/store/customize_manager.h"

namespace dv::game {

// The numbers match DailyRewardType, and the names are sent to the backend as "rewardType".
std::string rewardTypeName(int currency) {
    if (currency == 0) return "silverCoin";
    if (currency == 1) return "premiumCoin";
    return "";
}

int todayNumber(engine::World& world) {
    auto* time = world.shared<TimeManager>("sharedInstance").get();
    return time ? time->getCurrentDateNow() : 0;
}

bool dayPassed(engine::World& world, const char* key) {
    int stored = world.prefs().getInt(key);
    // Tests for a different date rather than a larger number, because the day comes first:
    // 31012024 is larger than 1022024 but earlier. 0 means no date was stored.
    return stored == 0 || stored != todayNumber(world);
}

// The strings and the callback are taken by value, since the routine outlives the caller's
// arguments while it waits.
engine::Routine claimReward(engine::World& world, std::string tag, std::string rewardType, int rewardCount,
                            std::function<void(bool ok)> done) {
    auto& log = world.log();
    auto backend = world.system<AccountServices>().backend;
    bool ok = false;
    if (backend) {
        contract::Json args{{"rewardType", rewardType}, {"rewardCount", rewardCount}};
        auto answer = co_await backend->call("RewardAddFacet", "AddReward", std::move(args));
        auto record = answer.ok ? contract::buyResponseFromJson(answer.result) : std::nullopt;
        if (!answer.ok) {
            log.error(tag, "AddReward {} {} failed: {}", rewardType, rewardCount, describeFailure(answer));
        } else if (!record || record->response != contract::PremiumBuyResponse::Ok || !record->player) {
            // An Ok answer without a player also ends here, as it brings no profile to apply.
            log.error(tag, "AddReward {} {} was not granted", rewardType, rewardCount);
        } else {
            if (auto* player = PlayerContainer::Shared(world))
                player->playerProfile = std::move(*record->player);
            if (auto* store = CustomizeManager::Shared(world)) store->UpdateCurrencyVisual();
            ok = true;
        }
    } else {
        log.error(tag, "AddReward {} {}: no backend", rewardType, rewardCount);
    }
    if (done) done(ok);
}

bool ClaimGate::send(engine::Component& owner, const char* tag, std::string rewardType, int rewardCount,
                     std::function<void(bool ok)> done) {
    if (pending_) {
        owner.log().info(tag, "pressed while a reward is on its way; nothing sent");
        return false;
    }
    // Set before the routine starts: without a backend claimReward has nothing to wait for and may
    // finish inside startRoutine, and a flag set afterwards would then keep the gate shut.
    pending_ = true;
    owner.startRoutine(claimReward(owner.world(), tag, std::move(rewardType), rewardCount,
                                   [this, done = std::move(done)](bool ok) {
                                       // Cleared before the callback, so that done may send
                                       // another claim itself.
                                       pending_ = false;
                                       if (done) done(ok);
                                   }));
    return true;
}

void showRewardNotice(engine::World& world, engine::FadeGroup* notice, bool isSuccessful) {
    if (!notice) return;
    if (auto* text = notice->gameObject().getComponentInChildren<engine::Text>())
        text->text = rewardMessage(world, isSuccessful ? "rewardGranted" : "rewardFailed");
    notice->fadeTo(1.0f, kNoticeFade);
    notice->fadeTo(0.0f, kNoticeFade, kNoticeHold);
}

std::string rewardMessage(engine::World& world, const char* family) {
    auto code = PrefKeys::text(world.prefs(), PrefKeys::Language);
    auto text = world.system<GameTexts>().text("StoreMessages", family, code);
    // A missing text gives an empty message, and the notice still fades in and out.
    return text ? std::string(*text) : std::string();
}

}  // namespace dv::game
