/*
 * Drives the countdown chest from two saved preferences and the TimeManager's clock. A start with
 * a saved timer, a click and an expired countdown all lead to CheckTime, which locks the button,
 * waits for the time and lets updateTime choose between opening the chest and configureTimer's
 * countdown. onFrame merely runs that countdown on local frame time and hands the decision back to
 * CheckTime at the end. A click must store "Standby" before CheckTime runs, as that marker makes
 * updateTime begin a new interval.
 */
#include "game/daily/daily_reward.h"

#include <cstdio>

#include "engine/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/account/time_manager.h"

namespace {
constexpr const char* kTimerKey = "_timer";
constexpr const char* kDateKey = "_date";
constexpr const char* kStandby = "Standby";

TimeManager* timeManager(dv::engine::World& world) {
    return world.shared<TimeManager>("sharedInstance").get();
}
}  // namespace

int DailyReward::secondsOfDay(const std::string& time) {
    int h = 0, m = 0, s = 0;
    char end = 0;
    // The trailing %c matches only if something follows the seconds: "01:02:03" fills three fields
    // and gives 3723, "01:02:03x" fills four and gives -1, as an empty string does.
    if (std::sscanf(time.c_str(), "%d:%d:%d%c", &h, &m, &s, &end) != 3) return -1;
    return h * 3600 + m * 60 + s;
}

int DailyReward::calendarOrder(int n) {
    // 21031996 gives 19960000 + 300 + 21 = 19960321. The month needs two digits, the day may have
    // one: 5032024 gives 20240305. An unset date, 0, stays 0 and sorts before real dates.
    return (n % 10000) * 10000 + ((n / 10000) % 100) * 100 + n / 1000000;
}

void DailyReward::onStart() {
    if (world().prefs().getString(kTimerKey).empty()) {
        enableButton();
    } else {
        disableButton();
        startRoutine(CheckTime());
    }
}

void DailyReward::enableButton() {
    if (auto* b = timerButton.get()) {
        b->interactable = true;
        if (auto* image = b->gameObject().getComponent<dv::engine::Image>()) image->sprite = _openTresr;
    }
    if (auto* t = timeLabel.get()) t->text = "CLAIM REWARD";
}

void DailyReward::disableButton() {
    if (auto* b = timerButton.get()) {
        b->interactable = false;
        if (auto* image = b->gameObject().getComponent<dv::engine::Image>()) image->sprite = _closeTresr;
    }
    if (auto* t = timeLabel.get()) t->text = "NOT READY";
}

dv::engine::Routine DailyReward::CheckTime() {
    disableButton();
    if (auto* t = timeLabel.get()) t->text = "Checking the time";
    if (auto* time = timeManager(world())) co_await time->getTime();
    updateTime();
}

void DailyReward::updateTime() {
    auto& prefs = world().prefs();
    auto* time = timeManager(world());
    if (!time) return;
    const std::string timer = prefs.getString(kTimerKey);
    if (timer == kStandby || timer.empty()) {
        if (timer == kStandby) {
            prefs.setString(kTimerKey, time->getCurrentTimeNow());
            prefs.setInt(kDateKey, time->getCurrentDateNow());
        }
        log().info("chest", "Day had passed - configuring now");
        configureTimer();
        return;
    }
    const int stored = calendarOrder(prefs.getInt(kDateKey));
    const int today = calendarOrder(time->getCurrentDateNow());
    if (stored < today) {
        log().info("chest", "Day has passed");
        enableButton();
    } else if (stored > today) {
        // With a stored date later than today the chest stays locked, as CheckTime left it.
        log().info("chest", "error with date");
    } else {
        log().info("chest", "Same Day - configuring now");
        configureTimer();
    }
}

void DailyReward::configureTimer() {
    auto* time = timeManager(world());
    _startTime = secondsOfDay(world().prefs().getString(kTimerKey));
    _endTime = intervalSeconds();
    // For a 4-hour interval begun at 10:00:00, at 11:00:00 elapsed is 3600, _remainingTime 10800
    // and _value 0.75. updateTime has already handled a later date, so the subtraction need not
    // cross midnight.
    const double elapsed = (time ? secondsOfDay(time->getCurrentTimeNow()) : 0) - _startTime;
    _remainingTime = _endTime - elapsed;
    _value = _endTime > 0 ? static_cast<float>(_remainingTime / _endTime) : 0.0f;
    if (auto* fill = _progress.get()) fill->setFillAmount(_value);
    if (elapsed >= _endTime) {
        _timerComplete = true;
        enableButton();
    } else {
        _timerComplete = false;
        disableButton();
        _timerIsReady = true;
    }
}

void DailyReward::onFrame() {
    if (!_timerIsReady || _timerComplete || world().prefs().getString(kTimerKey).empty()) return;
    const double interval = intervalSeconds();
    _value -= interval > 0 ? static_cast<float>(clock().deltaTime() / interval) : 1.0f;
    if (auto* fill = _progress.get()) fill->setFillAmount(_value);
    if (_value <= 0) {
        // Set before the routine starts, so the next frames do not start another; configureTimer
        // clears it if time is left.
        _timerComplete = true;
        startRoutine(CheckTime());  // the network time decides
    }
}

void DailyReward::claimReward(int amount) {
    log().info("chest", "YOU EARN {} REWARDS", amount);
}

void DailyReward::rewardClicked() {
    claimReward(RewardToEarn);
    world().prefs().setString(kTimerKey, kStandby);
    startRoutine(CheckTime());
}
