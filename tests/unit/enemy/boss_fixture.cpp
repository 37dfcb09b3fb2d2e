/*
 * Builds a room of connected client worlds and hands tests the boss and runner in each. The
 * constructor joins the clients one by one, waits until every runner exists everywhere, then
 * stills and registers them. After that spawnBoss must run before boss or bossView, which throw
 * while a client has no boss. A step that times out throws as well, so a test ends instead of
 * going on with a half-built room.
 */
#include "boss_fixture.h"

#include <algorithm>
#include <stdexcept>

#include "engine/world.h"

namespace dv::testing {

PlayerSetup setup(const std::string& nickname, const std::string& language, const std::string& sound) {
    PlayerSetup p;
    p.nickname = nickname;
    p.language = language;
    p.sound = sound;
    return p;
}

BossRoom::BossRoom(std::vector<PlayerSetup> players, const std::string& scene, std::uint64_t seed) : cl(seed) {
    // Must be set before the first add, so that each client gets these match settings before it
    // starts.
    cl.beforeStart = [](MatchClient& c) {
        auto& m = c.match();
        m.autoSpawnPlayer = true;  // the runner comes out on joining
        m.spawnBotCountdown = 1e6f;
        m.playerToStart = 99;  // and the match never starts
    };
    for (auto& p : players) {
        clients.push_back(&cl.add(p, scene));
        if (!cl.untilInRoom(*clients.back())) throw std::runtime_error(p.nickname + " not in the room");
    }
    auto dressed = [this] {
        // Each world needs a runner for every client: with two clients, two in each world.
        for (auto* c : clients)
            if (c->world->findComponents<Player_Controller>().size() != clients.size()) return false;
        for (auto* c : clients)
            if (!Player_Controller::Shared(*c->world)) return false;
        return true;
    };
    if (!cl.runUntil(dressed, 10)) throw std::runtime_error("runners not out everywhere");
    for (auto* c : clients) {
        runner(*c).player_State = "idle";
        runner(*c).movementSpeed = 0;
    }
    cl.run(0.5);
    for (auto* c : clients) runner(*c).RegisterPlayer();
}

BossController& BossRoom::boss(const MatchClient& c) const {
    auto* mage = c.match().Boss.get();
    if (!mage) throw std::runtime_error("no boss in " + c.setup.nickname);
    return *mage->getComponent<BossController>();
}

game::GameNetworkView& BossRoom::bossView(const MatchClient& c) const {
    return *boss(c).gameObject().getComponent<game::GameNetworkView>();
}

void BossRoom::spawnBoss() {
    master().world->find("Network")->getComponent<game::GameNetworkView>()->RPC(
        "SpawnBoss", services::net::RpcTarget::AllBufferedViaServer);
    auto entered = [this] {
        for (auto* c : clients)
            if (!boss(*c).hasEntered()) return false;
        return true;
    };
    if (!cl.runUntil(entered, 5)) throw std::runtime_error("the boss did not enter everywhere");
}

int BossRoom::plays(const MatchClient& c, const std::vector<std::string>& clips) {
    int n = 0;
    // Counts every matching entry, so a clip played twice adds two; only what the log still holds
    // as recent is seen.
    for (const auto& p : c.world->system<engine::AudioLog>().recent())
        if (std::find(clips.begin(), clips.end(), p.clip) != clips.end()) ++n;
    return n;
}

}  // namespace dv::testing
