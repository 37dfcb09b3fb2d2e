#pragma once
// One client world with a registered player, the network date a test sets, the shipped daily
// tables and texts, the menu's info and panel fades, and either the calendar (28 rows built the
// way the panel lays them out) or the task rows.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/text.h"
#include "game/account/time_manager.h"
#include "game/containers/player_container.h"
#include "game/daily/daily_reward_manager.h"
#include "game/daily/task_manager.h"
#include "game/daily/watch_reward_manager.h"
#include "game/menu/main_menu_ui_container.h"
#include "unit/account/account_fixture.h"

namespace dv::testing {

struct DailyFixture {
    DailyFixture();
    std::shared_ptr<MemoryStore> store = newStore();
    ClientWorld c{store};
    PlayerContainer* player = nullptr;
    TimeManager* time = nullptr;
    MainMenuUIContainer* ui = nullptr;

    engine::World& w() { return c.w(); }
    // The network date "DD-MM-YYYY" (time of day 10:00:00).
    void setDate(const std::string& date);
    int serverCoins() { return store->byId(c.signIn->id)->inGameMoney; }
    int serverPremium() { return store->byId(c.signIn->id)->premiumMoney; }

    // The calendar: builds its rows and manager, runs its start.
    DailyRewardManager& calendar();
    DailyRewardContainer* rows = nullptr;
    engine::Button& rowButton(int r) { return *rows->uiDailyRewardCollectButton[r]; }
    std::string rowText(int r) { return rows->uiDailyRewardButtonText[r]->text; }
    std::string infoText(engine::Ref<engine::FadeGroup>& fade);

    // The tasks: the manager with the shipped catalogue (or `catalogueSize` first tasks).
    TaskManager& tasks(int catalogueSize = -1);

    // Watch-and-earn: the manager with the shipped four rewards, their buttons (locked as the
    // scene sets them) and texts, and the advertising manager over the ad stand-in.
    WatchRewardManager& watch();
    bool open(WatchRewardManager& m, int i) {
        return m.rewards[static_cast<std::size_t>(i)].rewardButton->interactable;
    }
};

}  // namespace dv::testing
