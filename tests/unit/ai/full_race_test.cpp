// A whole race in the real race scene: one player alone in a room, two bots fill the free places
// and the boss comes on at its marker. The player never touches the screen; the bots change
// lanes, open boxes, fire at the player and the boss, the boss throws its bolts, and all three
// runners cross the finish line.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/milestones.h"
#include "game/enemy/boss_controller.h"
#include "game/interface/end_manager.h"
#include "game/networking/player_model_assigner.h"
#include "game/player/player_controller.h"
#include "game/player/runner_events.h"
#include "unit/match/match_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
struct BotWatch {
    std::set<int> lanes;
    bool heldSkill = false;
    int mostUltimates = 0;
    int lastSkill = 0;
};
}  // namespace

TEST(FullRace, OnePlayerAndTwoBotsRaceTheBossToTheFinish) {
    MatchCluster cl(5);
    PlayerSetup setup;
    setup.nickname = "Anka";
    setup.character = "igor";
    MatchClient& a = cl.add(setup);
    ASSERT_TRUE(cl.untilInRoom(a));

    auto bots = [&] {
        std::vector<Player_Controller*> out;
        for (auto* pc : a.world->findComponents<Player_Controller>())
            if (pc->isBot) out.push_back(pc);
        return out;
    };
    ASSERT_TRUE(cl.runUntil([&] { return Player_Controller::Shared(*a.world) && bots().size() == 2; }, 40))
        << "the countdown started the race with two bots";
    Player_Controller& human = *Player_Controller::Shared(*a.world);
    std::vector<Player_Controller*> botList = bots();
    std::map<Player_Controller*, BotWatch> watch;
    std::set<std::string> botNames;
    for (auto* b : botList) botNames.insert(b->profileName());

    double bossEnteredAt = -1, t = 0;
    float bossLowest = 1e9f;
    std::size_t bossAttacks = 0;
    auto* boss = a.match().Boss.get()->getComponent<BossController>();
    engine::Ref<BossController> bossRef(boss);
    auto& milestones = a.world->system<engine::Milestones>();
    auto allFinished = [&] {
        if (!human.hasFinished()) return false;
        for (auto* b : botList)
            if (!b->hasFinished()) return false;
        return true;
    };
    while (!allFinished() && t < 240) {
        cl.step();
        t += cl.dt;
        for (auto* b : botList) {
            auto& w = watch[b];
            w.lanes.insert(b->currentLaneNumber);
            w.heldSkill = w.heldSkill || b->skillInventory[0] != 0;
            w.mostUltimates = std::max(w.mostUltimates, b->specialCount);
            if (b->lastUsedSkill) w.lastSkill = b->lastUsedSkill;
        }
        if (auto* bc = bossRef.get()) {
            if (bossEnteredAt < 0 && bc->hasEntered()) bossEnteredAt = t;
            if (bc->hasEntered()) bossLowest = std::min(bossLowest, bc->bossHealth);
            bossAttacks = bc->attacksMade().size();
        }
    }
    ASSERT_TRUE(allFinished()) << "not every runner crossed the finish line in " << t << " s";
    cl.run(1.0);  // the last place announcement's way through the relay
    EXPECT_TRUE(milestones.reached("finish"));

    for (auto* b : botList) {
        const BotWatch& w = watch[b];
        EXPECT_GE(w.lanes.size(), 2u) << b->profileName() << " changed lanes";
        EXPECT_TRUE(w.heldSkill) << b->profileName() << " opened a mystery box";
        EXPECT_GT(w.mostUltimates, 0) << b->profileName() << " fired its ultimate";
    }
    // The player never fired: every hit it took from a rival, and every hit the boss took, came
    // from the bots.
    int hitsFromBots = 0;
    for (const auto& m : a.world->system<game::RunnerEvents>().actionMessages)
        hitsFromBots += botNames.count(m.profileName) > 0;
    EXPECT_GT(hitsFromBots, 0) << "the bots fired at the player";
    ASSERT_GE(bossEnteredAt, 0) << "the boss came on at its marker";
    EXPECT_LT(bossLowest, BossController::kRaceHealth) << "the bots hit the boss";
    EXPECT_GT(bossAttacks, 0u) << "the boss attacked";

    // Three places on the podium, and the boss's fate in the log.
    auto* end = EndManager::Shared(*a.world);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->placedCount(), 3);
    EXPECT_EQ(a.linesWith("takes place").size(), 3u);
    EXPECT_EQ(a.linesWith("The boss is defeated").size() + a.linesWith("The boss leaves the course").size(), 1u);
    EXPECT_TRUE(a.errors.empty()) << a.errors.front();
}
