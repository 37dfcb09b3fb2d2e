#pragma once
// BlockMaster: the track's block spawner (a scene object with a network view). When this client
// joins the match room, the master fills every spawn point with a random block template and
// every client activates one of the possible boss triggers, both as buffered calls, so every
// client (a late one too) races on the same layout. It also starts the runners' registration.
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "game/networking/catalogue_receiver.h"
#include "game/track/course_data.h"
#include "services/net/network_callbacks.h"

class BlockMaster : public dv::engine::Component,
                    public dv::services::net::NetworkCallbacks,
                    public dv::game::CatalogueReceiver<BlockMaster> {
public:
    static constexpr std::string_view kReceiver = "BlockMaster";
    static constexpr float kRegisterAfter = 1.0f;
    static constexpr float kRegisterRetry = 0.5f;

    std::vector<dv::engine::Ref<dv::engine::SceneObject>> blockSpawner;
    std::vector<dv::engine::Ref<dv::engine::SceneObject>> bossSpawner;
    std::vector<std::shared_ptr<const dv::game::BlockData>> blockTemplates;
    int spawnerNum = 0;
    int blockNum = 0;

    void onCreate() override;
    void onJoinedRoom() override;

    void GenerateBlocks();
    void GenerateBossSpawn();
    void SpawnBlocks(int spawner, int block);
    void SpawnBossTrigger(int spawner);
    void PlayerRegister();

    // The layout as built here: (spawn point, block template) in the order the calls arrived.
    std::vector<std::pair<int, int>> spawnedBlocks;
    // The block built at a spawn point, or null.
    dv::engine::SceneObject* blockAt(int spawner) const;
};
