/*
 * Turns each request of the menu into a text entry and then calls the function connected for it,
 * if there is one. The entry is written first, so a request made from inside a slot is listed
 * after the one that caused it. A request nobody answers still leaves its entry, and the list only
 * grows here.
 */
#include "game/menu/menu_hooks.h"

#include <algorithm>

namespace dv::game {

// Compares whole entries, argument included: after TaskCollectReward(3),
// "TaskManager.CollectReward 3" counts 1 and "TaskManager.CollectReward" counts 0.
int MenuHooks::count(std::string_view request) const {
    return static_cast<int>(std::count(requests.begin(), requests.end(), request));
}

void MenuHooks::run(std::string request, const std::function<void()>& slot) {
    requests.push_back(std::move(request));
    // Calling an empty std::function throws, so an unconnected slot is skipped.
    if (slot) slot();
}

void MenuHooks::TaskCheckDate() {
    run("TaskManager.CheckDate", taskCheckDate);
}

void MenuHooks::TaskCollectReward(int taskNumber) {
    requests.push_back("TaskManager.CollectReward " + std::to_string(taskNumber));
    if (taskCollectReward) taskCollectReward(taskNumber);
}

void MenuHooks::WatchRewardCheckDate() {
    run("WatchRewardManager.CheckDate", watchRewardCheckDate);
}

void MenuHooks::WatchRewardSetRewardVisuals() {
    run("WatchRewardManager.SetRewardVisuals", watchRewardSetRewardVisuals);
}

void MenuHooks::GenerateItemsUI(const std::string& type) {
    requests.push_back("CustomizeManager.GenerateItemsUI " + type);
    if (customizeGenerateItemsUI) customizeGenerateItemsUI(type);
}

void MenuHooks::GenerateDogTagUI() {
    run("CustomizeManager.GenerateDogTagUI", customizeGenerateDogTagUI);
}

void MenuHooks::SpawnSelectedCharacter() {
    run("CustomizeManager.SpawnSelectedCharacter", customizeSpawnSelectedCharacter);
}

void MenuHooks::RemoveSpawnedCharacters() {
    run("CustomizeManager.RemoveSpawnedCharacters", customizeRemoveSpawnedCharacters);
}

void MenuHooks::CleanCurrentItem() {
    run("CustomizeManager.CleanCurrentItem", customizeCleanCurrentItem);
}

void MenuHooks::UpdateDogTag() {
    run("CustomizeManager.UpdateDogTag", customizeUpdateDogTag);
}

void MenuHooks::PartyRaceRoom(const std::string& roomName, bool leads) {
    // Only the entry says "cancelled"; the slot receives the empty name itself. The leads flag is
    // not recorded.
    requests.push_back("PartyRace " + (roomName.empty() ? std::string("cancelled") : roomName));
    if (partyRaceRoom) partyRaceRoom(roomName, leads);
}

}  // namespace dv::game
