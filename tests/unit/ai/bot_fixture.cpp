/*
 * Builds a race on one client and steps the cluster until a controller drives each bot, so tests
 * start with bots already acting. Runner and bots are spawned first, then polled through the
 * assigner's sense trigger. The seed search lets a test fix a bot's next random decision.
 */
#include "bot_fixture.h"

#include <stdexcept>

#include "engine/random.h"
#include "game/networking/player_model_assigner.h"

namespace dv::testing {

// Without a human, places must not be empty, since the first bot is registered instead.
BotRace::BotRace(std::vector<int> places, bool withHuman, std::uint64_t seed) : cluster(seed) {
    FixtureOptions options;
    options.seed = seed;
    master = &cluster.add("Ada", options);
    if (withHuman) human = &cluster.spawnRunner(*master);
    for (int place : places) bots.push_back(&cluster.spawnRunner(*master, place));
    auto driving = [this] {
        for (auto* b : bots) {
            auto* assigner = b->gameObject().getComponentInParent<PlayerModelAssigner>();
            auto* sense = assigner ? assigner->senseTrigger() : nullptr;
            auto* controller = sense ? sense->getComponent<BotAIController>() : nullptr;
            // A link not there yet means keep waiting.
            if (!controller || !controller->isDriving()) return false;
        }
        return true;
    };
    if (!cluster.runUntil(driving, 5)) throw std::runtime_error("the bots are not driven");
    (human ? human : bots.front())->RegisterPlayer();
}

BotAIController& BotRace::ai(Player_Controller& bot) {
    auto* assigner = bot.gameObject().getComponentInParent<PlayerModelAssigner>();
    // Unchecked pointers: the constructor's wait has already found this chain for its bots.
    return *assigner->senseTrigger()->getComponent<BotAIController>();
}

void BotRace::standStill(Player_Controller& runner) {
    runner.player_State = "idle";
    runner.movementSpeed = 0;
}

std::uint64_t seedAnswering(LuckType luckType, bool yes) {
    // Loops forever if the table can never give this answer.
    for (std::uint64_t s = 1;; ++s) {
        engine::Random r(s);
        if (game::shouldPerform(luckType, r) == yes) return s;
    }
}

}  // namespace dv::testing
