#pragma once
// One client (the master) in the runner tests' small race scene with bots spawned as the match
// spawns them, each driven by its BotAIController once PlaceAI has run.
#include <vector>

#include "game/ai/bot_ai_controller.h"
#include "game/player/player_controller.h"
#include "unit/player/race_fixture.h"

namespace dv::testing {

struct BotRace {
    RaceCluster cluster;
    RaceClient* master = nullptr;
    Player_Controller* human = nullptr;
    std::vector<Player_Controller*> bots;

    // Bots in `places` (a place n starts in lane n - 1); with `withHuman` the master's own runner
    // runs in place 1 too. Places 1 to 3 of the match are registered.
    explicit BotRace(std::vector<int> places, bool withHuman = false, std::uint64_t seed = 1);

    static BotAIController& ai(Player_Controller& bot);
    // A runner that neither moves nor is moved: its owner's physics leaves it where it stands.
    static void standStill(Player_Controller& runner);
};

// The first seed whose first draw from a LuckType table answers `yes`.
std::uint64_t seedAnswering(LuckType luckType, bool yes);

}  // namespace dv::testing
