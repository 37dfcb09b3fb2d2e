/*
 * Lays out the track through network calls once the room is joined. The master draws a template
 * number for each spawn point, and SpawnBlocks builds it from the receiving client's own
 * container, so the block order has to be the same on both sides. Boss triggers are likewise
 * activated by their number. Registration runs on a timer and repeats until a local player with a
 * network view is found.
 */
#include "game/track/block_master.h"

#include "engine/world.h"
#include "game/networking/game_network_view.h"
#include "game/track/block_container.h"
#include "game/track/course_pieces.h"
#include "services/net/network.h"

using dv::services::net::RpcTarget;

namespace {
// A scene without a container gives an empty list, so callers handle both cases with the same size
// check.
std::vector<std::shared_ptr<const dv::game::BlockData>> containerBlocks(dv::engine::World& world) {
    auto* container = BlockContainer::Shared(world);
    return container ? container->blockArray : std::vector<std::shared_ptr<const dv::game::BlockData>>{};
}
}  // namespace

void BlockMaster::onCreate() {
    world().system<dv::services::net::Network>().addCallbackTarget(*this, this);
    // These names must match the strings passed to RPC, and the handlers' int parameters the
    // arguments sent.
    receive<"SpawnBlocks", &BlockMaster::SpawnBlocks>();
    receive<"SpawnBossTrigger", &BlockMaster::SpawnBossTrigger>();
}

void BlockMaster::onJoinedRoom() {
    GenerateBlocks();
    GenerateBossSpawn();
    schedule<&BlockMaster::PlayerRegister>(kRegisterAfter);
}

void BlockMaster::GenerateBlocks() {
    // Without this check each client would send a layout of its own.
    if (!world().system<dv::services::net::Network>().isMasterClient()) return;
    blockTemplates = containerBlocks(world());
    spawnerNum = 0;
    blockNum = 0;
    auto* view = gameObject().getComponent<dv::game::GameNetworkView>();
    // With no templates there is no number to draw, so nothing is sent and both counters stay at
    // 0.
    if (blockTemplates.empty() || !view) return;
    for (std::size_t i = 0; i < blockSpawner.size(); ++i) {
        // Each draw is independent, so the same template can come up at several spawn points.
        blockNum = random().range(0, static_cast<int>(blockTemplates.size()));
        view->RPC("SpawnBlocks", RpcTarget::AllBufferedViaServer, spawnerNum, blockNum);
        ++spawnerNum;
    }
    log().info("track", "{} blocks chosen", spawnerNum);
}

void BlockMaster::GenerateBossSpawn() {
    if (bossSpawner.empty()) return;
    int index = random().range(0, static_cast<int>(bossSpawner.size()));
    if (auto* view = gameObject().getComponent<dv::game::GameNetworkView>())
        view->RPC("SpawnBossTrigger", RpcTarget::AllBufferedViaServer, index);
}

// The numbers come from another client: a spawn point or template this scene does not have
// builds nothing.
void BlockMaster::SpawnBlocks(int spawner, int block) {
    // Fetched again because GenerateBlocks fills the list only on the master; elsewhere it would
    // be empty and every block refused.
    blockTemplates = containerBlocks(world());
    if (spawner < 0 || spawner >= static_cast<int>(blockSpawner.size()) || block < 0 ||
        block >= static_cast<int>(blockTemplates.size()) || !blockSpawner[static_cast<std::size_t>(spawner)] ||
        !blockTemplates[static_cast<std::size_t>(block)]) {
        log().warning("track", "SpawnBlocks({}, {}) names no spawn point or block here", spawner, block);
        return;
    }
    auto& point = *blockSpawner[static_cast<std::size_t>(spawner)];
    spawnedBlocks.emplace_back(spawner, block);
    // The view base depends on the spawn point alone, not on the order of arrival: point 2 starts
    // at kBoxViewBase + 2 * kBoxesPerBlock on every client.
    dv::game::buildBlock(world(), *blockTemplates[static_cast<std::size_t>(block)], point,
                         dv::game::kBoxViewBase + spawner * dv::game::kBoxesPerBlock);
}

void BlockMaster::SpawnBossTrigger(int spawner) {
    if (spawner < 0 || spawner >= static_cast<int>(bossSpawner.size()) || !bossSpawner[static_cast<std::size_t>(spawner)]) {
        log().warning("track", "SpawnBossTrigger({}) names no boss trigger here", spawner);
        return;
    }
    bossSpawner[static_cast<std::size_t>(spawner)]->setActive(true);
}

void BlockMaster::PlayerRegister() {
    auto* local = world().findWithTag("LocalPlayer");
    auto* view = local ? local->getComponent<dv::game::GameNetworkView>() : nullptr;
    if (!view) {
        // The player may not exist yet, so this tries again every 0.5 seconds, with no limit on
        // attempts.
        schedule<&BlockMaster::PlayerRegister>(kRegisterRetry);
        return;
    }
    view->RPC("RegisterPlayer", RpcTarget::AllBuffered);
}

dv::engine::SceneObject* BlockMaster::blockAt(int spawner) const {
    if (spawner < 0 || spawner >= static_cast<int>(blockSpawner.size())) return nullptr;
    auto* point = blockSpawner[static_cast<std::size_t>(spawner)].get();
    if (!point) return nullptr;
    // Searching from position 0 matches the prefix only, and a block already destroyed but still
    // listed as a child is passed over.
    for (auto* child : point->children())
        if (!child->destroyed() && child->name().rfind("Block ", 0) == 0) return child;
    return nullptr;
}
