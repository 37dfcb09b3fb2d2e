#pragma once
// Client worlds in the real race scene, in one room, each with its runner out; the match's own
// start is held back so the boss can be driven alone. The first client is the master.
#include <string>
#include <vector>

#include "engine/audio/audio_log.h"
#include "game/enemy/boss_controller.h"
#include "game/networking/game_network_view.h"
#include "game/player/player_controller.h"
#include "unit/match/match_fixture.h"

namespace dv::testing {

struct BossRoom {
    MatchCluster cl;
    std::vector<MatchClient*> clients;

    // Players in the race scene (or "Tutorial", a room of one); their runners stand idle at the
    // start, so no marker of the course is crossed unless a test moves them.
    explicit BossRoom(std::vector<PlayerSetup> players, const std::string& scene = "SampleScene1",
                      std::uint64_t seed = 1);

    MatchClient& master() const { return *clients.front(); }
    BossController& boss(const MatchClient& c) const;
    game::GameNetworkView& bossView(const MatchClient& c) const;
    Player_Controller& runner(const MatchClient& c) const { return *Player_Controller::Shared(*c.world); }
    // SpawnBoss from the master, until every client's boss has entered.
    void spawnBoss();
    // Clips of the world's audio log that are in `clips`.
    static int plays(const MatchClient& c, const std::vector<std::string>& clips);
};

PlayerSetup setup(const std::string& nickname, const std::string& language = "ENG", const std::string& sound = "on");

}  // namespace dv::testing
