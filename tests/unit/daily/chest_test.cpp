// The countdown chest against a loopback time service whose answer the test sets.
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <thread>

#include "engine/ui/image.h"
#include "game/daily/daily_reward.h"
#include "unit/daily/daily_fixture.h"

namespace dv::testing {
namespace {

// A small HTTP server on its own thread. The test thread replaces the answer while the server
// thread reads it, so both go through the mutex.
class TimeService {
  public:
    TimeService() {
        server_.Get("/time", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // The body ends in a newline, so the code that reads the answer has to cope with one.
            res.set_content(answer_ + "\n", "text/plain");
        });
        // Binding happens here, before the thread starts, so that port_ is final by the time url()
        // is called. Any free port will do, which keeps parallel test runs apart.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~TimeService() {
        // listen_after_bind returns only once the server is stopped, so joining first would wait
        // forever.
        server_.stop();
        thread_.join();
    }
    void set(std::string answer) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/time"; }

  private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::string answer_ = "20-12-2026/10:00:00";
    int port_ = 0;
};

// Ticks the world until `done`, waiting real time for the time service's answers (at most 5 s).
bool settle(DailyFixture& f, const std::function<bool()>& done) {
    // Each round advances the world by 0.02 s and sleeps 10 ms, so 500 rounds are 10 s of world
    // time in about 5 s of real time.
    for (int i = 0; i < 500; ++i) {
        f.c.run(0.02);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(CountdownChest, ATwoHourIntervalFillsDownAndOpensAtItsEndOrOnTheNextDate) {
    DailyFixture f;
    TimeService time;
    // Must point at the loopback server before the first click or check asks for the time.
    f.time->_url = time.url();
    auto& o = f.w().createObject("Chest");
    auto& chest = o.addComponent<DailyReward>();
    chest.hours = 2;
    chest.timeLabel = &o.addComponent<engine::Text>();
    chest.timerButton = &f.w().createObject("ChestButton").addComponent<engine::Button>();
    chest._progress = &f.w().createObject("ChestFill").addComponent<engine::Image>();
    f.c.run(0.1);
    EXPECT_EQ(chest.timeLabel->text, "CLAIM REWARD") << "nothing collected yet";

    auto check = [&](const char* answer) {
        // The answer has to be in place before the routine starts. The wait then ends as soon as
        // the label leaves its "Checking the time" text.
        time.set(answer);
        chest.startRoutine(chest.CheckTime());
        EXPECT_TRUE(settle(f, [&] { return chest.timeLabel->text != "Checking the time"; })) << answer;
    };
    chest.RewardToEarn = 1;
    chest.rewardClicked();  // at 10:00
    // The claim time is stored as "_timer", and the two hours count from it.
    EXPECT_TRUE(settle(f, [&] { return f.w().prefs().getString("_timer") == "10:00:00"; }));
    EXPECT_EQ(chest.timeLabel->text, "NOT READY");

    check("20-12-2026/11:00:00");
    // One hour of two has passed, 3600 of 7200 seconds, so half of the fill is left.
    EXPECT_NEAR(chest._progress->fillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(chest.timeLabel->text, "NOT READY");
    EXPECT_FALSE(chest.timerButton->interactable);

    // Exactly 7200 seconds after the claim, so the end of the interval itself already counts as
    // open.
    check("20-12-2026/12:00:00");
    EXPECT_EQ(chest.timeLabel->text, "CLAIM REWARD");

    chest.rewardClicked();  // at 12:00 again; the next morning opens it whatever the hour
    EXPECT_TRUE(settle(f, [&] { return f.w().prefs().getString("_timer") == "12:00:00"; }));
    // 09:00 is earlier in the day than the stored 12:00, so the time of day alone would give minus
    // three hours; the later date has to decide.
    check("21-12-2026/09:00:00");
    EXPECT_EQ(chest.timeLabel->text, "CLAIM REWARD");
    EXPECT_TRUE(chest.timerButton->interactable);
}

TEST(CountdownChest, DateNumbersCompareAsCalendarDates) {
    // As plain integers 31122026 is larger than 1012027, so the order must look at the year first.
    // The first of January also loses its leading zero and has only seven digits.
    EXPECT_LT(DailyReward::calendarOrder(31122026), DailyReward::calendarOrder(1012027));
    EXPECT_LT(DailyReward::calendarOrder(20122026), DailyReward::calendarOrder(21122026));
    EXPECT_EQ(DailyReward::secondsOfDay("11:30:05"), 11 * 3600 + 30 * 60 + 5);
    // Text that is not a time gives -1, which cannot be confused with midnight, 0.
    EXPECT_EQ(DailyReward::secondsOfDay("Standby"), -1);
}

}  // namespace
}  // namespace dv::testing
