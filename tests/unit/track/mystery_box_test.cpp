// Mystery boxes: who may open one, what it gives, the opening on every client and the removal.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "game/track/course_pieces.h"
#include "game/track/mystery_box_controller.h"
#include "game/track/renderer.h"
#include "unit/player/race_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
// Grows for the whole run of the program and is not reset between tests, so two calls of boxAhead
// never hand out the same view id.
int nextView = 500;

// A box in front of the runner on every client (boxes are track data, the same everywhere).
std::vector<MysteryBoxController*> boxAhead(RaceCluster& cluster, Player_Controller& runner, float ahead = 0.3f) {
    game::CoursePiece piece;
    piece.kind = game::CoursePiece::Kind::MysteryBox;
    piece.name = "MysteryBox";
    // The position is read once, from the runner passed in, so the boxes stand at one spot in all
    // worlds even where a copy of the runner lags behind.
    auto p = runner.transform().position();
    piece.position = {p.x, 1.0f, p.z + ahead};
    piece.size = game::defaultSizeOf(piece);
    std::vector<MysteryBoxController*> boxes;
    for (auto& c : cluster.clients) {
        // A copy for each client: with two clients both boxes get 500, and the counter moves to
        // 501 once the loop is done. Incrementing inside the loop would give one box different ids
        // on different clients.
        int view = nextView;
        // The result follows the order of cluster.clients, so index 0 is the box in the world of
        // the client added first.
        boxes.push_back(game::buildPiece(*c->world, piece, nullptr, view).getComponent<MysteryBoxController>());
    }
    ++nextView;
    return boxes;
}

// One client with its own runner. The pointers lead into the cluster, so they are good for as long
// as the Solo lives.
struct Solo {
    RaceCluster cluster;
    RaceClient* client;
    Player_Controller* runner;
    explicit Solo(bool tutorial = false) {
        FixtureOptions o;
        o.tutorial = tutorial;
        client = &cluster.add("Ada", o);
        runner = &cluster.spawnRunner(*client);
    }
    Player_Controller& r() { return *runner; }
    std::vector<game::RunnerEvents::SkillMessage>& skills() { return client->events().skillMessages; }
};
}  // namespace

TEST(MysteryBox, ARunnerWithOneSkillOpensABoxAndHoldsTwo) {
    Solo s;
    Player_Controller& r = s.r();
    // 0 marks an empty slot. With 3 in the first, the pick has to land in the second and leave the
    // first alone.
    r.skillInventory = {3, 0};
    auto* box = boxAhead(s.cluster, r)[0];
    s.cluster.run(0.1);
    EXPECT_EQ(r.skillInventory[0], 3);
    EXPECT_GE(r.skillInventory[1], 1);
    EXPECT_LE(r.skillInventory[1], 9);
    EXPECT_TRUE(box->isCollected);
    ASSERT_FALSE(s.skills().empty());
    EXPECT_EQ(s.skills().back().type, SkillType::AcquiredSkill);
    EXPECT_EQ(s.skills().back().skillNumber, r.skillInventory[1]);
    auto* animator = box->gameObject().getComponent<engine::Animator>();
    // The change of animation may still be blending or already be done after 0.1 s, so either
    // state counts.
    EXPECT_TRUE(animator->nextState() == "Lucky_Box_Open" || animator->currentState() == "Lucky_Box_Open");
    // The Ref turns false when the object is destroyed, whereas the raw box pointer would dangle.
    // After the removal only ref may be looked at.
    engine::Ref<engine::SceneObject> ref(&box->gameObject());
    // The box opened within the first 0.1 s. At 5.4 s in all it must still be there, and at 5.7 s
    // the 5.5 s are over for certain.
    s.cluster.run(5.3);
    EXPECT_TRUE(ref) << "open for 5.5 s";
    s.cluster.run(0.3);
    EXPECT_FALSE(ref) << "removed";
}

TEST(MysteryBox, WithBothSlotsFullTheRunnerIsToldAndTheBoxStays) {
    Solo s;
    Player_Controller& r = s.r();
    r.skillInventory = {2, 5};
    auto* box = boxAhead(s.cluster, r)[0];
    s.cluster.run(0.1);
    EXPECT_FALSE(box->isCollected);
    // Several ticks pass beside the shut box, yet the message comes once and not on each tick.
    ASSERT_EQ(s.skills().size(), 1u);
    EXPECT_EQ(s.skills()[0].type, SkillType::SkillListFull);
    EXPECT_EQ(s.skills()[0].skillNumber, 0);
    EXPECT_EQ(r.skillInventory, (std::array<int, 2>{2, 5}));
}

TEST(MysteryBox, WithinASecondOfAPickUpASecondBoxStaysShut) {
    Solo s;
    Player_Controller& r = s.r();
    boxAhead(s.cluster, r);
    s.cluster.run(0.1);
    ASSERT_NE(r.skillInventory[0], 0);
    EXPECT_FALSE(r.canPlayerCollectLucky);
    auto* second = boxAhead(s.cluster, r)[0];
    s.cluster.run(0.1);
    EXPECT_FALSE(second->isCollected);
    EXPECT_EQ(r.skillInventory[1], 0);
    // The pick-up fell somewhere in the first 0.1 s, so by now between 1.0 and 1.1 s have gone by
    // and the lock must have lifted.
    s.cluster.run(0.9);
    EXPECT_TRUE(r.canPlayerCollectLucky);
    auto* third = boxAhead(s.cluster, r)[0];
    s.cluster.run(0.1);
    EXPECT_TRUE(third->isCollected);
    EXPECT_NE(r.skillInventory[1], 0);
}

TEST(MysteryBox, TheTutorialAlwaysGivesSkillOne) {
    Solo s(true);
    Player_Controller& r = s.r();
    for (int i = 0; i < 2; ++i) {
        boxAhead(s.cluster, r);
        // Longer than the one second lock after a pick-up; with a shorter wait the second box
        // would stay shut and the second slot empty.
        s.cluster.run(1.1);
    }
    EXPECT_EQ(r.skillInventory, (std::array<int, 2>{1, 1}));
}

TEST(MysteryBox, EachBoxFadesOnItsOwnMaterial) {
    Solo s;
    // Nothing is stepped after the box is built, so the materials are looked at as buildPiece left
    // them, before any opening.
    auto* box = boxAhead(s.cluster, s.r(), 20)[0];
    ASSERT_EQ(box->matToInstance.size(), 2u);
    auto* a = box->matToInstance[0]->getComponent<game::Renderer>()->material();
    auto* b = box->matToInstance[1]->getComponent<game::Renderer>()->material();
    // Both parts of a box share one instance, so one fade covers them together. That instance must
    // differ from the source material and from the next box's, or fading one box would fade
    // others.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name, "Dissolve Material");
    EXPECT_NE(a, box->matToClone.get());
    auto* other = boxAhead(s.cluster, s.r(), 30)[0];
    EXPECT_NE(other->matToInstance[0]->getComponent<game::Renderer>()->material(), a);
}

TEST(MysteryBox, AHumansCopyOpensNothingButABotOpensTheBoxOnEveryClient) {
    RaceCluster cluster;
    RaceClient& a = cluster.add("Ada");
    RaceClient& b = cluster.add("Bea");
    Player_Controller& ada = cluster.spawnRunner(a);
    cluster.run(0.3);
    // Ada's copy on Bea's client meets a box that only Bea's world has.
    Player_Controller* copy = b.runnerWithView(ada.viewId());
    ASSERT_TRUE(copy);
    // Built by hand because boxAhead would also put the box in Ada's world, where her own runner
    // could open it.
    game::CoursePiece piece;
    piece.kind = game::CoursePiece::Kind::MysteryBox;
    piece.name = "MysteryBox";
    piece.position = copy->transform().position() + engine::Vec3{0, 1, 0.2f};
    piece.size = game::defaultSizeOf(piece);
    int view = 700;
    auto* onlyB = game::buildPiece(*b.world, piece, nullptr, view).getComponent<MysteryBoxController>();
    cluster.run(0.2);
    EXPECT_FALSE(onlyB->isCollected);
    EXPECT_EQ(copy->skillInventory[0], 0);

    // The bot belongs to Ada's client. Unlike the human's copy above, its copy on Bea's client has
    // to open the box there, so both entries of boxes are checked.
    Player_Controller& bot = cluster.spawnRunner(a, 2);
    Player_Controller* botCopy = b.runnerWithView(bot.viewId());
    ASSERT_TRUE(botCopy && botCopy->isBot);
    auto boxes = boxAhead(cluster, bot, 1.0f);
    cluster.run(0.3);
    EXPECT_TRUE(boxes[0]->isCollected);
    EXPECT_TRUE(boxes[1]->isCollected);
    EXPECT_NE(bot.skillInventory[0], 0) << "the master's bot uses its own pick";
    EXPECT_TRUE(a.events().skillMessages.empty()) << "bots show no messages";
}
