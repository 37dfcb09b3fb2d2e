/*
 * Fills the daily panels of an already built menu: it builds each page's layout under its panel
 * body, looks the widgets up by name and hands them to the component that runs the page. Control
 * then comes back through button clicks, which carry a row index to a manager or to the menu's
 * bridge. That index is the shared key, so widget lists, table entries and click arguments have to
 * stay in the same row order. Reward values, tasks and chest times come from the world's daily
 * data, not from the layouts.
 */
#include "game/scenes/daily_pages.h"

#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/daily/daily_data.h"
#include "game/daily/daily_reward.h"
#include "game/daily/daily_reward_manager.h"
#include "game/daily/scene_records.h"
#include "game/daily/task_manager.h"
#include "game/daily/watch_reward_manager.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/menu/main_scene_ui.h"
#include "game/scenes/layouts/daily_layouts.h"

namespace dv::game {

namespace {
using layout::Built;

// The component pointer goes back unchecked and several callers use it at once, so a layout row
// has to carry the widget type asked for under that name.
template <typename T>
T* part(const Built& ui, const std::string& name) {
    return ui[name].getComponent<T>();
}

// Binds a row's index to a one-argument method. The handler holds a Ref instead of the raw
// pointer, so a click that comes after the manager is gone does nothing.
template <typename Manager, typename... Args>
void onClick(engine::Button* button, Manager* manager, void (Manager::*method)(Args...), int argument) {
    engine::Ref<Manager> ref(manager);
    button->onClick.add([ref, method, argument] {
        if (auto* m = ref.get()) (m->*method)(argument);
    });
}

void calendarPage(engine::World& world, const Built& menu, MainMenuUIContainer& c) {
    auto ui = layout::buildLayout(world, layout::dailyRewardsLayout(), "DailyRewards",
                                  layout::LabelLanguage::Preference, &menu["DailyRewardsPanelBody"]);
    c.dailyRewardsInfoFade = part<engine::FadeGroup>(ui, "DailyRewardsInfoFade");
    auto& o = world.createObject("DailyRewardManager");
    auto& rows = o.addComponent<DailyRewardContainer>();
    rows.contentContainer = &ui["DailyRewardsContent"];
    rows.dates = dailyRewardDates(world);
    auto& manager = o.addComponent<DailyRewardManager>();
    manager.dailyRewardList = dailyRewardRows(world);
    for (int r = 0; r < DailyRewardContainer::kRows; ++r)
        onClick(part<engine::Button>(ui, layout::dailyRowName(r, "Collect")), &manager,
                &DailyRewardManager::CollectReward, r);
}

void tasksPage(engine::World& world, const Built& menu, MainMenuUIContainer& c, MainSceneUI& menuUI) {
    auto ui = layout::buildLayout(world, layout::tasksLayout(), "DailyTasks",
                                  layout::LabelLanguage::Preference, &menu["TasksPanelBody"]);
    const auto& tables = world.system<DailyData>().tables;
    c.tasksInfoFade = part<engine::FadeGroup>(ui, "TasksInfoFade");
    // Stops at the smaller of the table's count and the rows the layout has: with a count of 5 and
    // 3 rows, s runs from 0 to 2.
    for (int s = 0; s < tables.tasksToCreate && ui.find(layout::taskRowName(s)); ++s) {
        auto name = [s](const char* p) { return layout::taskRowName(s, p); };
        c.uiTaskIcons.emplace_back(part<engine::Image>(ui, name("Icon")));
        c.uiTaskDescriptions.emplace_back(part<engine::Text>(ui, name("Description")));
        c.uiTaskRewards.emplace_back(part<engine::Text>(ui, name("Reward")));
        c.uiTaskTrackerText.emplace_back(part<engine::Text>(ui, name("Tracker")));
        c.uiTaskTrackerImage.emplace_back(part<engine::Image>(ui, name("Fill")));
        c.uiCompletionImage.emplace_back(part<engine::Image>(ui, name("Done")));
        auto* button = part<engine::Button>(ui, name("Collect"));
        // Starts locked; nothing on this page unlocks it.
        button->interactable = false;
        c.uiCollectButton.emplace_back(button);
        c.uiCollectText.emplace_back(part<engine::Text>(ui, name("Collect") + "/Label"));
        onClick(button, &menuUI, &MainSceneUI::TaskCollectBridge, s);
    }
    // Tested only after the rows are bound, so a new menu still gets its widgets and click
    // handlers while the surviving manager keeps its task list.
    if (TaskManager::Shared(world)) return;  // kept from an earlier visit
    auto& tasks = world.createObject("TaskManager").addComponent<TaskManager>();
    tasks.tasksToCreate = tables.tasksToCreate;
    tasks.taskList = taskCatalogue(world);
}

// The countdown chest on the main page, with the interval and reward of data/daily.json.
void chest(engine::World& world, const Built& menu) {
    const auto& data = world.system<DailyData>().tables.chest;
    auto& chest = world.createObject("DailyReward").addComponent<DailyReward>();
    chest.timeLabel = part<engine::Text>(menu, "ChestLabel");
    chest.timerButton = part<engine::Button>(menu, "ChestButton");
    chest._progress = part<engine::Image>(menu, "ChestFill");
    chest._closeTresr = kClosedChest;
    chest._openTresr = kOpenChest;
    chest.hours = data.hours;
    chest.minutes = data.minutes;
    chest.seconds = data.seconds;
    chest.RewardToEarn = data.RewardToEarn;
    engine::Ref<DailyReward> ref(&chest);
    // Bound by hand because rewardClicked takes no row index, which onClick would require.
    chest.timerButton->onClick.add([ref] {
        if (auto* c = ref.get()) c->rewardClicked();
    });
}

void watchPage(engine::World& world, const Built& menu) {
    auto ui = layout::buildLayout(world, layout::watchRewardsLayout(), "WatchRewards",
                                  layout::LabelLanguage::Preference, &menu["WatchRewardPanelBody"]);
    addAdvertisingManager(world);
    auto& manager = world.createObject("WatchRewardManager").addComponent<WatchRewardManager>();
    const auto& rewards = world.system<DailyData>().tables.watchRewards;
    // The layout sets the number of rows here, not the reward table.
    for (int i = 0; ui.find(layout::watchRewardName(i)); ++i) {
        auto name = [i](const char* p) { return layout::watchRewardName(i, p); };
        auto* button = part<engine::Button>(ui, name("Watch"));
        button->interactable = false;  // locked until the chain reaches it
        onClick(button, &manager, &WatchRewardManager::StartRewardedAd, i);
        // Rows beyond the table stay visible but locked and enter none of the manager's lists.
        // With 5 rows and 3 rewards, rows 3 and 4 are skipped, and entry i of each list still
        // belongs to row i.
        if (static_cast<std::size_t>(i) >= rewards.size()) continue;  // a world without the tables
        const auto& r = rewards[static_cast<std::size_t>(i)];
        manager.rewards.push_back({r.rewardType, r.rewardCount, r.icon, button});
        manager.rewardImages.emplace_back(part<engine::Image>(ui, name("Icon")));
        manager.rewardDescs.emplace_back(part<engine::Text>(ui, name("Desc")));
    }
    manager.infoWindow = part<engine::FadeGroup>(ui, "WatchRewardInfoFade");
}
}  // namespace

// Can be called repeatedly: a world that already has the manager keeps it.
void addAdvertisingManager(engine::World& world) {
    if (!AdvertisingManager::Shared(world))
        world.createObject("AdvertisingManager").addComponent<AdvertisingManager>();
}

// Needs a container whose task lists are empty, since rows are appended: a second build into the
// same one would put its row 0 behind the old rows while its button still sends 0.
void buildDailyPages(engine::World& world, const Built& menu, MainMenuUIContainer& container,
                     MainSceneUI& menuUI) {
    calendarPage(world, menu, container);
    chest(world, menu);
    tasksPage(world, menu, container, menuUI);
    watchPage(world, menu);
}

}  // namespace dv::game
