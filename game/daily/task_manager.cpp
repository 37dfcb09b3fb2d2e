/*
 * Runs the daily tasks from draw to payout, with the preferences as the lasting copy of their
 * state. For slot s, "task{s}" holds the catalogue position, the suffix "_c" the progress and "_t"
 * whether the reward was taken; one date covers the whole set. CheckDate draws a new set or
 * rebuilds the stored one, then refreshes the rows. Metrics reported through the hook raise the
 * progress, and a granted claim sets the taken flag and rebuilds the slots. taskList must be
 * filled before the first CheckDate, since stored positions are looked up in it.
 */
#include "game/daily/task_manager.h"

#include <fmt/format.h>

#include "engine/object.h"
#include "engine/random.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/containers/language_fields.h"
#include "game/containers/preference_keys.h"
#include "game/daily/reward_claim.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/menu/menu_hooks.h"

namespace {
constexpr const char* kDateKey = "lastTaskDate";
std::string slotKey(std::size_t s, const char* suffix = "") {
    return fmt::format("task{}{}", s, suffix);
}

// Null for a slot with no entry in the scene's list, so a panel with fewer rows than tasks is
// filled as far as it goes.
template <typename T>
T* at(const std::vector<dv::engine::Ref<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
}  // namespace

const std::string* DailyTasks::TranslateData::pick(const std::string& code) const {
    const std::string* all[] = {&descriptionTR,  &descriptionENG, &descriptionFR, &descriptionGER,
                                &descriptionITA, &descriptionSPA, &descriptionPT};
    // The array above must follow the order of languageIndex. An unknown code gives null, and
    // UpdateUIElements then leaves the description as it was.
    int i = dv::game::languageIndex(code);
    return i < 0 ? nullptr : all[i];
}

TaskManager* TaskManager::Shared(dv::engine::World& world) {
    return world.shared<TaskManager>().get();
}

bool TaskManager::isShared() const {
    return Shared(world()) == this;
}

// The first manager stays for the whole session; a later scene's copy removes itself.
void TaskManager::onCreate() {
    if (!dv::game::keepFirstInstance(*this, world())) return;
    // The hooks live in the world's systems, outside this object, so each holds a Ref and tests it
    // before calling in.
    dv::engine::Ref<TaskManager> self(this);
    world().system<dv::game::ManagerHooks>().taskManager = [self](TaskMetric m) {
        if (auto* me = self.get()) me->RecordTaskProgress(m);
    };
    auto& menu = world().system<dv::game::MenuHooks>();
    menu.taskCheckDate = [self] {
        if (auto* me = self.get()) me->CheckDate();
    };
    menu.taskCollectReward = [self](int n) {
        if (auto* me = self.get()) me->CollectReward(n);
    };
}

void TaskManager::onStart() {
    if (isShared()) schedule(&TaskManager::CheckDate, kCheckDelay, "CheckDate");
}

void TaskManager::onDestroy() {
    // A copy that was turned away must not clear the hooks, which belong to the manager that
    // stayed; otherwise its removal would stop progress from being recorded.
    if (!isShared()) return;
    world().system<dv::game::ManagerHooks>().taskManager = nullptr;
    auto& menu = world().system<dv::game::MenuHooks>();
    menu.taskCheckDate = nullptr;
    menu.taskCollectReward = nullptr;
}

bool TaskManager::CheckIfDayPassed() const {
    return dv::game::dayPassed(world(), kDateKey);
}

void TaskManager::CheckDate() {
    if (CheckIfDayPassed())
        AssignNewTasks();
    else
        GetAlreadyAssignedTasks();
    UpdateUIElements();
}

bool TaskManager::IsTaskBeingUsed(int taskNumber) const {
    // An unfilled slot still carries the default number 0 and is told apart by its empty name.
    // Without that test task 0 would count as used before it was drawn.
    for (const auto& slot : currentTaskList)
        if (slot.taskName.size() && slot.taskNumber == taskNumber) return true;
    return false;
}

void TaskManager::AssignNewTasks() {
    currentTaskList.assign(static_cast<std::size_t>(tasksToCreate), TaskData{});
    auto& prefs = world().prefs();
    const int size = static_cast<int>(taskList.size());
    for (std::size_t s = 0; s < currentTaskList.size() && size > 0; ++s) {
        // Draws again until the position is free, so the slots hold different tasks; the catalogue
        // needs at least tasksToCreate entries for that. With tasks 4 and 1 placed, a draw of 4 is
        // thrown away and a draw of 2 is kept. The test compares task numbers with positions, so
        // the two must be equal.
        int p = random().range(0, size);
        while (IsTaskBeingUsed(p)) p = random().range(0, size);
        log().info("tasks", "{}", p);
        currentTaskList[s] = taskList[static_cast<std::size_t>(p)];
        currentTaskList[s].completionData.currentAchieved = 0;
        currentTaskList[s].completionData.isTaskCompleted = false;
        prefs.setInt(slotKey(s), currentTaskList[s].taskNumber);
        prefs.setInt(slotKey(s, "_c"), 0);
        prefs.setInt(slotKey(s, "_t"), 0);
    }
    SetCurrentDate();
}

void TaskManager::GetAlreadyAssignedTasks() {
    currentTaskList.assign(static_cast<std::size_t>(tasksToCreate), TaskData{});
    auto& prefs = world().prefs();
    for (std::size_t s = 0; s < currentTaskList.size(); ++s) {
        int n = prefs.getInt(slotKey(s));
        // A stored position outside the catalogue leaves the slot blank instead of reading past
        // the end.
        if (n < 0 || n >= static_cast<int>(taskList.size())) continue;
        currentTaskList[s] = taskList[static_cast<std::size_t>(n)];
        currentTaskList[s].completionData.currentAchieved =
            static_cast<float>(prefs.getInt(slotKey(s, "_c")));
        currentTaskList[s].completionData.isTaskCompleted = prefs.getInt(slotKey(s, "_t")) == 1;
    }
}

void TaskManager::SetCurrentDate() {
    world().prefs().setInt(kDateKey, dv::game::todayNumber(world()));
}

void TaskManager::RecordTaskProgress(TaskMetric taskMetric) {
    for (std::size_t s = 0; s < currentTaskList.size(); ++s) {
        auto& slot = currentTaskList[s];
        auto& done = slot.completionData;
        // Counting stops at the goal, so further reports cannot push a finished task past the
        // equality test in UpdateUIElements. With a goal of 3, the fourth report changes nothing.
        // Slots that share a metric all advance on one report.
        if (slot.taskMetric != taskMetric || done.currentAchieved >= done.goalAchivementCount) continue;
        done.currentAchieved += 1;
        world().prefs().setInt(slotKey(s, "_c"), static_cast<int>(done.currentAchieved));
    }
}

void TaskManager::UpdateUIElements() {
    auto* ui = MainMenuUIContainer::Shared(world());
    if (!ui) return;
    const std::string code = PrefKeys::text(world().prefs(), PrefKeys::Language);
    std::string coinName;  // a code outside the seven keeps the previous row's
    for (std::size_t s = 0; s < currentTaskList.size(); ++s) {
        const auto& slot = currentTaskList[s];
        const auto& done = slot.completionData;
        if (auto* d = at(ui->uiTaskDescriptions, s))
            if (const auto* text = slot.descriptionData.pick(code)) d->text = *text;
        if (dv::game::languageIndex(code) >= 0)
            coinName = dv::game::rewardMessage(
                world(), slot.taskReward == TaskReward::PremiumCoin ? "premiumCoin" : "silverCoin");
        if (auto* r = at(ui->uiTaskRewards, s)) r->text = fmt::format("{} {}", slot.rewardCount, coinName);
        if (auto* icon = at(ui->uiTaskIcons, s)) icon->sprite = slot.taskIcon;
        if (auto* t = at(ui->uiTaskTrackerText, s))
            t->text = fmt::format("{:.0f} / {:.0f}", done.currentAchieved, done.goalAchivementCount);
        // 2 of 5 fills 0.4 of the bar; a goal of 0 gives an empty bar instead of a division by
        // zero.
        if (auto* fill = at(ui->uiTaskTrackerImage, s))
            fill->setFillAmount(done.goalAchivementCount > 0 ? done.currentAchieved / done.goalAchivementCount
                                                             : 0);
        auto* button = at(ui->uiCollectButton, s);
        auto* label = at(ui->uiCollectText, s);
        auto* mark = at(ui->uiCompletionImage, s);
        // Comparing floats exactly works here because progress moves in steps of 1 and the
        // catalogue's goals are made from whole numbers.
        const bool ready = done.currentAchieved == done.goalAchivementCount;
        // A task still under way shows no collect button at all: an empty, dead button reads as broken.
        if (button) {
            button->interactable = ready && !done.isTaskCompleted;
            button->gameObject().setActive(ready && !done.isTaskCompleted);
        }
        if (label) label->gameObject().setActive(ready && !done.isTaskCompleted);
        if (mark) mark->gameObject().setActive(done.isTaskCompleted);
    }
}

void TaskManager::CollectReward(int taskNumber) {
    if (taskNumber < 0 || taskNumber >= static_cast<int>(currentTaskList.size())) return;
    const auto& slot = currentTaskList[static_cast<std::size_t>(taskNumber)];
    if (slot.completionData.isTaskCompleted) return;
    // The callback keeps the slot's index and not a reference, because CheckDate can rebuild
    // currentTaskList before the answer arrives.
    claim_.send(*this, "tasks", dv::game::rewardTypeName(static_cast<int>(slot.taskReward)), slot.rewardCount,
                [this, taskNumber](bool ok) {
                    if (!ok) return OpenInfoWindow(false);
                    // Written before the rebuild, which reads the flag back from the preferences;
                    // in the other order the collect button would show again.
                    world().prefs().setInt(slotKey(static_cast<std::size_t>(taskNumber), "_t"), 1);
                    GetAlreadyAssignedTasks();
                    UpdateUIElements();
                    OpenInfoWindow(true);
                });
}

void TaskManager::OpenInfoWindow(bool isSuccessful) {
    auto* ui = MainMenuUIContainer::Shared(world());
    if (ui) dv::game::showRewardNotice(world(), ui->tasksInfoFade.get(), isSuccessful);
}
