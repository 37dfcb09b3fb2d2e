// Three clients run the whole race course with scripted input against the relay core: every
// client builds the same blocks, each owner's runner reaches the finish line, and every client's
// copies show the state names their owners stream. On the way the runners pick up skills from
// the boxes and fire them and their ultimates at each other: stuns and scores agree on every
// client, and the finish gives places 1 to 3 with their bonuses in every profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/input/input_system.h"
#include "engine/milestones.h"
#include "game/containers/player_container.h"
#include "game/interface/end_manager.h"
#include "game/manager/task_hooks.h"
#include "game/player/combat_messages.h"
#include "game/track/block_master.h"
#include "unit/player/race_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
// Calls to a boss that has no behaviour yet are dropped by the relay layer with an error line.
const std::vector<std::string> kBossCalls = {"StableBossY", "DeStableBossY"};

struct Held {
    std::string state;
    double since = 0;
};
}  // namespace

TEST(CourseRun, ThreeClientsRaceTheCourseToTheFinishOnTheSameBlocks) {
    RaceCluster cluster(7);
    FixtureOptions o;
    o.course = true;
    const char* names[] = {"Ada", "Bea", "Cem"};
    std::vector<RaceClient*> clients;
    for (auto* n : names) clients.push_back(&cluster.add(n, o));
    cluster.run(0.5);

    auto layout = [](RaceClient& c) { return c.find("BlockSpawner").getComponent<BlockMaster>()->spawnedBlocks; };
    ASSERT_EQ(layout(*clients[0]).size(), 12u);
    for (auto* c : clients) EXPECT_EQ(layout(*c), layout(*clients[0])) << c->name;

    std::vector<Player_Controller*> owners;
    for (auto* c : clients) owners.push_back(&cluster.spawnRunner(*c));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(owners[i]->currentLaneNumber, static_cast<int>(i)) << "start lane by actor number";
        EXPECT_EQ(std::to_string(owners[i]->viewId()).front(), static_cast<char>('1' + i));
    }

    // Scripted input: each player presses an arrow every 2.5 s, each on its own beat.
    const engine::Key script[] = {engine::Key::Up, engine::Key::Right, engine::Key::Down, engine::Key::Left,
                                  engine::Key::Up, engine::Key::Left, engine::Key::Down, engine::Key::Right};
    std::map<int, Held> held;  // owner view id → its state and since when
    int matches = 0, mismatches = 0;
    double t = 0;
    auto allFinished = [&] {
        for (auto* r : owners)
            if (!r->hasFinished()) return false;
        return true;
    };
    // Each player fires the skill it holds on a beat of its own, and its ultimate at the next
    // rival (in turn) whenever it is ready.
    std::vector<int> ultimatesFired(3, 0);
    auto fight = [&](std::size_t i) {
        Player_Controller& me = *owners[i];
        if (me.hasFinished()) return;
        if (me.skillInventory[0] != 0) me.StartCommonSkill();
        if (me.isSpecialReady) {
            std::size_t rival = (i + 1 + static_cast<std::size_t>(ultimatesFired[i]++ % 2)) % 3;
            me.StartSpecialSkill(owners[rival]->viewId());
        }
    };
    while (!allFinished() && t < 240) {
        for (std::size_t i = 0; i < 3; ++i) {
            double beat = t - 1.0 - 0.8 * static_cast<double>(i);
            if (beat >= 0 && std::fmod(beat, 2.5) < cluster.dt - 1e-9) {
                auto& input = clients[i]->world->system<engine::InputSystem>();
                auto k = script[static_cast<std::size_t>(beat / 2.5) % std::size(script)];
                input.keyDown(k);
                input.keyUp(k);
            }
            double skillBeat = beat - 1.2;
            if (skillBeat >= 0 && std::fmod(skillBeat, 2.5) < cluster.dt - 1e-9) fight(i);
        }
        cluster.step();
        t += cluster.dt;
        // A state the owner has held for half a second shows on every copy of its runner.
        for (auto* owner : owners) {
            auto& h = held[owner->viewId()];
            if (h.state != owner->player_State) h = {owner->player_State, t};
            if (t - h.since < 0.5 || Player_Controller::isHitState(h.state)) continue;
            for (auto* c : clients) {
                if (c->world.get() == &owner->world()) continue;
                auto* copy = c->runnerWithView(owner->viewId());
                ASSERT_TRUE(copy) << c->name;
                (copy->player_State == h.state ? matches : mismatches)++;
            }
        }
    }
    ASSERT_TRUE(allFinished()) << "not every runner crossed the finish line in " << t << " s";
    EXPECT_GT(t, 60.0);
    EXPECT_LT(t, 200.0);
    EXPECT_GT(matches, 1000);
    EXPECT_LE(mismatches * 20, matches) << "copies follow the streamed state";

    cluster.run(1.0);  // the last announcements and scores arrive

    // Combat happened: boxes opened, skills and ultimates fired, runners stunned.
    int pickups = 0, skillsFired = 0, stuns = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        RaceClient& c = *clients[i];
        using Kind = game::CombatMessages::Message::Kind;
        pickups += c.world->system<game::CombatMessages>().count(Kind::Skill, static_cast<int>(SkillType::AcquiredSkill));
        skillsFired += c.world->system<game::ManagerHooks>().count(TaskMetric::SkillUsed);
        EXPECT_GE(c.world->system<game::ManagerHooks>().count(TaskMetric::UltimateSkillUsed), 2) << c.name;
        stuns += owners[i]->faintedCount;
    }
    EXPECT_GT(pickups, 0);
    EXPECT_GT(skillsFired, 0);
    EXPECT_GT(stuns, 0);

    // One podium on every client; each owner took its place's bonus on top of what every copy shows.
    std::vector<std::string> podium;
    for (auto& slot : EndManager::Shared(*clients[0]->world)->finalList) {
        ASSERT_TRUE(slot);
        podium.push_back(slot->playerNickname);
    }
    const int bonus[] = {1000, 750, 500};
    int wins = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        RaceClient& c = *clients[i];
        auto* end = EndManager::Shared(*c.world);
        for (std::size_t place = 0; place < 3; ++place)
            EXPECT_EQ(end->finalList[place]->playerNickname, podium[place]) << c.name << " place " << place + 1;
        auto place = static_cast<std::size_t>(std::find(podium.begin(), podium.end(), c.name) - podium.begin());
        ASSERT_LT(place, 3u) << c.name;
        Player_Controller& owner = *owners[i];
        for (auto* other : clients) {
            if (other == &c) continue;
            auto* copy = other->runnerWithView(owner.viewId());
            ASSERT_TRUE(copy) << other->name;
            EXPECT_EQ(copy->playerScore + bonus[place], owner.playerScore) << c.name << " on " << other->name;
            EXPECT_EQ(copy->faintedCount, owner.faintedCount) << c.name << " on " << other->name;
        }
        auto& profile = PlayerContainer::Shared(*c.world)->playerProfile;
        EXPECT_EQ(profile.playerExperience, owner.playerScore) << c.name;
        EXPECT_EQ(profile.inGameMoney, owner.playerScore / 2) << c.name;
        wins += profile.playerData["total_wins"];
    }
    EXPECT_EQ(wins, 1);

    for (std::size_t i = 0; i < 3; ++i) {
        RaceClient& c = *clients[i];
        EXPECT_TRUE(c.world->system<engine::Milestones>().reached("finish")) << c.name;
        ASSERT_EQ(c.events().finishes.size(), 1u) << c.name << ": only its own runner finishes here";
        EXPECT_EQ(c.events().finishes[0].viewId, owners[i]->viewId());
        // Every client put the three runners in their places.
        for (int place = 1; place <= 3; ++place) {
            auto& slot = place == 1 ? c.match().Player1 : place == 2 ? c.match().Player2 : c.match().Player3;
            ASSERT_TRUE(slot) << c.name << " place " << place;
            EXPECT_EQ(slot->getComponent<Player_Controller>()->viewId(), owners[static_cast<std::size_t>(place - 1)]->viewId());
        }
        auto errors = c.errorsExcept(kBossCalls);
        EXPECT_TRUE(errors.empty()) << c.name << ": " << errors.front();
    }
}
