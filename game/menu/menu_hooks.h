#pragma once
// What the main menu asks of the parts that plug into it later: the daily tasks
// (TaskManager.CheckDate, CollectReward), the watch-and-earn rewards (WatchRewardManager.CheckDate,
// SetRewardVisuals), the store (CustomizeManager's item grids, display character and dog tag) and
// the party (the race room its members meet in when the leader's search starts).
// The menu owns these slots; a manager that arrives connects its function. Every request is
// recorded in order ("TaskManager.CheckDate", "CustomizeManager.GenerateItemsUI character", ...),
// so tests and headless runs can read what the menu asked before anything answers it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system.h"

namespace dv::game {

class MenuHooks : public engine::WorldSystem {
  public:
    using WorldSystem::WorldSystem;

    // TaskManager (daily tasks).
    std::function<void()> taskCheckDate;
    std::function<void(int)> taskCollectReward;
    // WatchRewardManager (watch-and-earn).
    std::function<void()> watchRewardCheckDate;
    std::function<void()> watchRewardSetRewardVisuals;
    // CustomizeManager (the store).
    std::function<void(const std::string&)> customizeGenerateItemsUI;
    std::function<void()> customizeGenerateDogTagUI;
    std::function<void()> customizeSpawnSelectedCharacter;
    std::function<void()> customizeRemoveSpawnedCharacters;
    std::function<void()> customizeCleanCurrentItem;
    std::function<void()> customizeUpdateDogTag;
    // The party: the race room a search of the party goes to, and whether this player makes it
    // (the leader) or joins it (a member); an empty name: the search was cancelled.
    std::function<void(const std::string& roomName, bool leads)> partyRaceRoom;

    std::vector<std::string> requests;
    int count(std::string_view request) const;

    void TaskCheckDate();
    void TaskCollectReward(int taskNumber);
    void WatchRewardCheckDate();
    void WatchRewardSetRewardVisuals();
    void GenerateItemsUI(const std::string& type);
    void GenerateDogTagUI();
    void SpawnSelectedCharacter();
    void RemoveSpawnedCharacters();
    void CleanCurrentItem();
    void UpdateDogTag();
    void PartyRaceRoom(const std::string& roomName, bool leads);

  private:
    void run(std::string request, const std::function<void()>& slot);
};

}  // namespace dv::game
