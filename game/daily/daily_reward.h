#pragma once
// DailyReward: the countdown chest. One reward that opens again after its interval (hours,
// minutes, seconds, set with the scene) or on a later network date. "_timer" keeps the network
// time of day the interval began ("Standby" right after a collection, empty before the first),
// "_date" that day's date number. Collecting credits nothing: it only logs the reward.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace dv::engine {
class Button;
class Image;
class Text;
}  // namespace dv::engine

// The pictures of the closed and the open chest (sprite keys the front end draws as a chest).
inline constexpr const char* kClosedChest = "chest_closed";
inline constexpr const char* kOpenChest = "chest_open";

class DailyReward : public dv::engine::Component {
  public:
    dv::engine::Ref<dv::engine::Text> timeLabel;
    dv::engine::Ref<dv::engine::Button> timerButton;
    dv::engine::Ref<dv::engine::Image> _progress;
    std::string _closeTresr, _openTresr;  // the closed and open chest pictures
    int hours = 0, minutes = 0, seconds = 0;
    bool _timerComplete = false;
    bool _timerIsReady = false;
    double _startTime = 0, _endTime = 0, _remainingTime = 0;  // seconds of the day / of the interval
    float _value = 1.0f;
    int RewardToEarn = 0;

    void onStart() override;
    void onFrame() override;

    dv::engine::Routine CheckTime();
    void updateTime();
    void rewardClicked();
    void claimReward(int amount);

    // "HH:MM:SS" → seconds of the day; -1 when it is not a time.
    static int secondsOfDay(const std::string& time);
    // A date number (day, month and year digits joined) as yyyymmdd, comparable in order.
    static int calendarOrder(int dateNumber);

  private:
    void enableButton();
    void disableButton();
    void configureTimer();
    double intervalSeconds() const { return hours * 3600.0 + minutes * 60.0 + seconds; }
};
