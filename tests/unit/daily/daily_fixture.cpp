/*
 * Sets up a client world with a registered player in which the daily rewards, the tasks and the
 * watch rewards can each be driven without a real menu scene. The constructor registers the player
 * with the backend, loads the daily tables and creates the clock and the shared UI container.
 * After that, calendar(), tasks() and watch() each build the UI objects for one manager, fill in
 * its lists and run the world past its delayed first check. The client's date and the server's
 * time are set together by setDate().
 */
#include "unit/daily/daily_fixture.h"

#include <gtest/gtest.h>

#include <ctime>

#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/containers/preference_keys.h"
#include "game/daily/daily_data.h"
#include "game/daily/scene_records.h"

namespace dv::testing {

namespace {
engine::SceneObject& element(engine::World& w, const std::string& name, engine::SceneObject* parent) {
    return engine::createUiObject(w, name, parent, {0, 0, 10, 10});
}
// The text sits on a child of the fading object, where infoText() finds it through
// getComponentInChildren. The fade starts at 0, so a window that shows later was opened by the
// code under test.
engine::Ref<engine::FadeGroup> infoFade(engine::World& w, const char* name) {
    auto& o = element(w, name, nullptr);
    auto& fade = o.addComponent<engine::FadeGroup>(0.0f);
    element(w, std::string(name) + "Text", &o).addComponent<engine::Text>();
    return &fade;
}
}  // namespace

DailyFixture::DailyFixture() {
    c.signIn->authenticated = true;
    auto answer =
        c.backend->call("LoginFacet", "Register",
                        Json{{"id", c.signIn->id}, {"nickname", "Daily"}, {"gameVer", w().app().version}},
                        "proof:" + c.signIn->id);
    EXPECT_TRUE(answer.ready() && answer.value().ok);
    player = &w().createObject("Player").addComponent<PlayerContainer>();
    // The profile is the one the backend returned for the registration, so client and server start
    // from the same player.
    player->playerProfile = *contract::gameInfoFromJson(answer.value().result)->playerInfo;
    PrefKeys::fillInEmpty(w().prefs(), "English");
    std::string error;
    EXPECT_TRUE(w().system<game::DailyData>().load(DV_DATA_DIR, error)) << error;
    time = &w().createObject("Clock").addComponent<TimeManager>();
    time->setEnabled(false);  // the test sets the network date; nothing fetches it
    ui = &w().createObject("MenuUI").addComponent<MainMenuUIContainer>();
    ui->dailyRewardsFade = &element(w(), "DailyRewardsFade", nullptr).addComponent<engine::FadeGroup>(1.0f);
    ui->dailyRewardsInfoFade = infoFade(w(), "DailyRewardsInfoFade");
    ui->tasksInfoFade = infoFade(w(), "TasksInfoFade");
    setDate("20-12-2026");
}

// Takes "DD-MM-YYYY" with two-digit day and month, as the parts are cut out at fixed positions. It
// only sets the clocks; the world has to run before a manager can notice the new date.
void DailyFixture::setDate(const std::string& date) {
    TimeManager::splitAnswer(date + "/10:00:00", time->_currentDate, time->_currentTime);
    // The server's own clock shows the same date.
    std::tm t{};
    // For "20-12-2026" this gives day 20, month 11 (counted from 0) and year 126 (counted from
    // 1900).
    t.tm_mday = std::stoi(date.substr(0, 2));
    t.tm_mon = std::stoi(date.substr(3, 2)) - 1;
    t.tm_year = std::stoi(date.substr(6, 4)) - 1900;
    t.tm_hour = 10;
    // timegm reads the fields as UTC, so the machine's time zone cannot shift the day.
    store->now = timegm(&t);
}

std::string DailyFixture::infoText(engine::Ref<engine::FadeGroup>& fade) {
    return fade->gameObject().getComponentInChildren<engine::Text>()->text;
}

DailyRewardManager& DailyFixture::calendar() {
    auto& panel = element(w(), "DailyRewardsContent", nullptr);
    for (int r = 0; r < DailyRewardContainer::kRows; ++r) {
        auto& row = element(w(), "Row", &panel);
        element(w(), "Date", &row).addComponent<engine::Text>();
        element(w(), "Icon", &element(w(), "IconFrame", &row)).addComponent<engine::Image>();
        element(w(), "Amount", &row).addComponent<engine::Text>();
        auto& button = element(w(), "Collect", &row);
        auto& b = button.addComponent<engine::Button>();
        // Starts disabled, so a button found enabled after the run was enabled by the game's code.
        b.interactable = false;
        element(w(), "Label", &button).addComponent<engine::Text>();
        element(w(), "Mark", &row).addComponent<engine::FadeGroup>(0.0f);
    }
    auto& o = w().createObject("DailyRewards");
    rows = &o.addComponent<DailyRewardContainer>();
    rows->contentContainer = &panel;
    rows->dates = game::dailyRewardDates(w());
    auto& manager = o.addComponent<DailyRewardManager>();
    manager.dailyRewardList = game::dailyRewardRows(w());
    c.run(1.2);  // start, then UpdateUIElements after 1 s
    return manager;
}

// A negative size keeps the whole catalogue, 0 empties it, and 2 leaves two tasks for the three
// slots built here. Index s in each UI list belongs to the same slot.
TaskManager& DailyFixture::tasks(int catalogueSize) {
    for (int s = 0; s < 3; ++s) {
        ui->uiTaskDescriptions.emplace_back(&element(w(), "Desc", nullptr).addComponent<engine::Text>());
        ui->uiTaskRewards.emplace_back(&element(w(), "Reward", nullptr).addComponent<engine::Text>());
        ui->uiTaskTrackerText.emplace_back(&element(w(), "Tracker", nullptr).addComponent<engine::Text>());
        ui->uiTaskTrackerImage.emplace_back(&element(w(), "Fill", nullptr).addComponent<engine::Image>());
        ui->uiCompletionImage.emplace_back(&element(w(), "Done", nullptr).addComponent<engine::Image>());
        auto& button = element(w(), "Collect", nullptr);
        auto& b = button.addComponent<engine::Button>();
        b.interactable = false;
        ui->uiCollectButton.emplace_back(&b);
        ui->uiCollectText.emplace_back(&element(w(), "CollectText", &button).addComponent<engine::Text>());
    }
    auto& manager = w().createObject("TaskManager").addComponent<TaskManager>();
    manager.taskList = game::taskCatalogue(w());
    // Cut before the run below, so the first CheckDate already sees the shortened list.
    if (catalogueSize >= 0) manager.taskList.resize(static_cast<std::size_t>(catalogueSize));
    c.run(0.6);  // CheckDate after 0.5 s
    return manager;
}

WatchRewardManager& DailyFixture::watch() {
    w().createObject("AdvertisingManager").addComponent<AdvertisingManager>();
    auto& manager = w().createObject("WatchRewardManager").addComponent<WatchRewardManager>();
    for (const auto& e : w().system<game::DailyData>().tables.watchRewards) {
        auto& b = element(w(), "Watch", nullptr).addComponent<engine::Button>();
        b.interactable = false;
        // The rewards, images and descriptions are parallel lists: entry i of each belongs to the
        // same row of the loaded table.
        manager.rewards.push_back({e.rewardType, e.rewardCount, e.icon, &b});
        manager.rewardImages.emplace_back(&element(w(), "Icon", nullptr).addComponent<engine::Image>());
        manager.rewardDescs.emplace_back(&element(w(), "Desc", nullptr).addComponent<engine::Text>());
    }
    manager.infoWindow = infoFade(w(), "WatchRewardInfo");
    c.run(0.6);  // CheckDate after 0.5 s; the stand-in has its ads ready
    return manager;
}

}  // namespace dv::testing
