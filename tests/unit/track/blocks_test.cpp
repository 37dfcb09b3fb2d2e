// Track generation: the master's blocks, the joiners' boss triggers, the same layout on every
// client (late ones too), and the runners' registration.
#include <gtest/gtest.h>

#include "game/networking/game_network_view.h"
#include "game/track/block_master.h"
#include "game/track/course_data.h"
#include "unit/player/race_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
FixtureOptions withCourse() {
    FixtureOptions o;
    o.course = true;
    return o;
}
BlockMaster& blocks(RaceClient& c) { return *c.find("BlockSpawner").getComponent<BlockMaster>(); }
// Returns the indexes of the boss triggers active on this client, as text and in ascending order,
// so the lists of two clients can be compared directly.
std::vector<std::string> activeTriggers(RaceClient& c) {
    std::vector<std::string> out;
    auto& m = blocks(c);
    for (std::size_t i = 0; i < m.bossSpawner.size(); ++i)
        if (m.bossSpawner[i]->activeSelf()) out.push_back(std::to_string(i));
    return out;
}
// The box view ids of a client's track, in creation order.
std::vector<int> boxViews(RaceClient& c) {
    std::vector<int> ids;
    // Destroyed objects can still be in the world's list, so they are skipped before their
    // components are read.
    for (auto& o : c.world->objects())
        if (!o->destroyed() && o->name() == "MysteryBox") ids.push_back(o->getComponent<game::GameNetworkView>()->viewId);
    return ids;
}
}  // namespace

TEST(BlockMaster, TheMasterFillsTwelveSpawnPointsInOrder) {
    RaceCluster cluster;
    RaceClient& a = cluster.add("Ada", withCourse());
    cluster.run(0.2);
    auto& m = blocks(a);
    ASSERT_EQ(m.blockSpawner.size(), 12u);
    ASSERT_EQ(m.spawnedBlocks.size(), 12u);
    auto templates = a.world->system<game::CourseData>().blocks.size();
    // Each entry pairs a spawn point's index with a template's. The first must equal the position,
    // which proves the order; the second must lie within the catalogue of templates.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(m.spawnedBlocks[static_cast<std::size_t>(i)].first, i);
        EXPECT_LT(m.spawnedBlocks[static_cast<std::size_t>(i)].second, static_cast<int>(templates));
        auto* block = m.blockAt(i);
        ASSERT_TRUE(block) << i;
        EXPECT_FLOAT_EQ(block->transform.position().z, m.blockSpawner[static_cast<std::size_t>(i)]->transform.position().z);
    }
    EXPECT_EQ(m.spawnerNum, 12);
    EXPECT_EQ(activeTriggers(a).size(), 1u) << "its own pick of the boss triggers";
    // The streamed message is evaluated only when the check fails, that is when there is an error,
    // so front() is not reached on an empty list.
    EXPECT_TRUE(a.errors.empty()) << a.errors.front();
}

TEST(BlockMaster, ALateJoinerBuildsTheSameLayout) {
    RaceCluster cluster;
    RaceClient& a = cluster.add("Ada", withCourse());
    cluster.run(0.5);
    RaceClient& b = cluster.add("Bea", withCourse());
    cluster.run(0.5);
    EXPECT_EQ(blocks(b).spawnedBlocks, blocks(a).spawnedBlocks);
    // A joiner that also filled the points itself would hold 24 entries, the 12 it received and 12
    // of its own.
    EXPECT_EQ(blocks(b).spawnedBlocks.size(), 12u) << "the joiner is no master: nothing twice";
    EXPECT_EQ(activeTriggers(a), activeTriggers(b));
    // Clients pick triggers separately and may pick the same one, so the number is only bounded
    // from below.
    EXPECT_GE(activeTriggers(a).size(), 1u);
    EXPECT_EQ(boxViews(a), boxViews(b));
    EXPECT_FALSE(boxViews(a).empty());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(blocks(b).blockAt(i)->name(), blocks(a).blockAt(i)->name());
    EXPECT_TRUE(b.errors.empty()) << b.errors.front();
}

TEST(BlockMaster, CallsNamingNoSpawnPointOrTemplateBuildNothing) {
    RaceCluster cluster;
    RaceClient& a = cluster.add("Ada", withCourse());
    cluster.run(0.2);
    auto& m = blocks(a);
    auto before = m.spawnedBlocks.size();
    // Valid spawn points are 0 to 11, so 12 and -1 lie just outside either end; 99 does the same
    // for the templates.
    m.SpawnBlocks(12, 0);
    m.SpawnBlocks(0, 99);
    m.SpawnBlocks(-1, 0);
    m.SpawnBossTrigger(3);
    EXPECT_EQ(m.spawnedBlocks.size(), before);
    EXPECT_EQ(activeTriggers(a).size(), 1u);
}

TEST(BlockMaster, PlayerRegisterWaitsForTheLocalRunnerThenRegistersIt) {
    RaceCluster cluster;
    RaceClient& a = cluster.add("Ada", withCourse());
    // No runner has been spawned yet, so after two seconds the registration must still be pending.
    cluster.run(2.0);
    EXPECT_GE(blocks(a).pendingScheduled("PlayerRegister"), 1) << "still retrying";
    EXPECT_FALSE(a.match().Player1);
    Player_Controller& r = cluster.spawnRunner(a);
    // Long enough for the pending retry to come round; having found the runner, it must not
    // schedule itself again.
    cluster.run(0.6);
    EXPECT_EQ(a.match().Player1.get(), &r.gameObject());
    EXPECT_EQ(blocks(a).pendingScheduled("PlayerRegister"), 0);
}
