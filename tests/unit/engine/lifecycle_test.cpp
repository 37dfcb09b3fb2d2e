// Component callbacks, lookups and the order of a tick.
#include <gtest/gtest.h>

#include "engine/world.h"

using namespace dv::engine;

namespace {
// Writes each callback to a shared log as "id:callback". Several recorders given the same vector
// show the order across objects; the vector must outlive the world's objects, since destruction
// writes to it as well.
struct Recorder : Component {
    std::vector<std::string>* out;
    std::string id;
    Recorder(std::vector<std::string>* o, std::string i) : out(o), id(std::move(i)) {}
    void onCreate() override { out->push_back(id + ":create"); }
    void onEnable() override { out->push_back(id + ":enable"); }
    void onStart() override { out->push_back(id + ":start"); }
    void onPhysicsStep() override { out->push_back(id + ":step"); }
    void onFrame() override { out->push_back(id + ":frame"); }
    void onDisable() override { out->push_back(id + ":disable"); }
    void onDestroy() override { out->push_back(id + ":destroy"); }
};
int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}
}  // namespace

// Compares a component on an active object with one under an inactive parent, which gets its
// callbacks only once the parent is activated.
TEST(Lifecycle, StartRunsOnceBeforeTheFirstStepAndOnlyWhenActive) {
    World w;
    std::vector<std::string> log;
    auto& active = w.createObject("a");
    active.addComponent<Recorder>(&log, "a");
    auto& parent = w.createObject("p");
    // Deactivated before the child exists, so the child's component is added to an object that is
    // already inactive through its parent.
    parent.setActive(false);
    auto& child = w.createObject("c", &parent);
    child.addComponent<Recorder>(&log, "c");

    // Create and enable run inside addComponent, before any tick; start waits for the first tick.
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable"}));
    w.tick(0.02);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[2], "a:start");
    EXPECT_EQ(log[3], "a:step");
    EXPECT_EQ(count(log, "c:create"), 0);  // inactive: no callbacks at all
    EXPECT_EQ(count(log, "c:start"), 0);

    parent.setActive(true);
    w.tick(0.02);
    w.tick(0.02);
    EXPECT_EQ(count(log, "a:start"), 1);
    EXPECT_EQ(count(log, "c:create"), 1);
    EXPECT_EQ(count(log, "c:start"), 1);

    // Switching off and on again repeats enable but not create or start, so c ends with two
    // enables and one start.
    parent.setActive(false);
    parent.setActive(true);
    w.tick(0.02);
    EXPECT_EQ(count(log, "c:start"), 1);  // activation again does not restart
    EXPECT_EQ(count(log, "c:enable"), 2);
}

TEST(Lifecycle, TickRunsStepsThenFrame) {
    World w;
    std::vector<std::string> log;
    w.createObject("a").addComponent<Recorder>(&log, "a");
    w.tick(0.02);
    // Drops create, enable and start. The first tick used up its 0.02 in one whole step, so
    // nothing is carried into the next.
    log.clear();
    w.tick(0.05);  // two whole steps of 0.02, remainder carried
    EXPECT_EQ(log, (std::vector<std::string>{"a:step", "a:step", "a:frame"}));
    log.clear();
    w.tick(0.01);  // 0.01 carried + 0.01 = one step
    EXPECT_EQ(log, (std::vector<std::string>{"a:step", "a:frame"}));
}

TEST(Lifecycle, DestroyRunsCallbacksAtTheEndOfTheTick) {
    World w;
    std::vector<std::string> log;
    auto& o = w.createObject("o");
    o.addComponent<Recorder>(&log, "o");
    w.createObject("child", &o).addComponent<Recorder>(&log, "child");
    w.tick(0.02);
    log.clear();
    w.destroy(o);
    // No tick lies between destroy and this check, so the callbacks have already run when destroy
    // returns. The parent's pair comes first, then the child's.
    EXPECT_EQ(log, (std::vector<std::string>{"o:disable", "o:destroy", "child:disable", "child:destroy"}));
    EXPECT_EQ(w.find("o"), nullptr);
    EXPECT_EQ(w.find("child"), nullptr);
}

TEST(Lookup, ByNameAndTagInCreationOrderActiveOnly) {
    World w;
    auto& a = w.createObject("runner");
    a.setTag("Player");
    auto& b = w.createObject("boss");
    b.setTag("Boss");
    auto& c = w.createObject("runner");
    c.setTag("Player");
    auto& d = w.createObject("runner");
    d.setTag("Player");
    // The third runner shares name and tag but is inactive, so the list below leaves it out.
    d.setActive(false);

    EXPECT_EQ(w.find("runner"), &a);
    EXPECT_EQ(w.findWithTag("Player"), &a);
    EXPECT_EQ(w.findAllWithTag("Player"), (std::vector<SceneObject*>{&a, &c}));
    // With the first runner inactive, the lookup moves on to the next active one in creation
    // order.
    a.setActive(false);
    EXPECT_EQ(w.find("runner"), &c);
    EXPECT_EQ(w.findWithTag("Missing"), nullptr);
}

TEST(Transform, ChildFollowsParent) {
    World w;
    auto& p = w.createObject("p");
    p.transform.localPosition = {1, 0, 10};
    auto& c = w.createObject("c", &p);
    c.transform.localPosition = {0, 2, 0};
    EXPECT_EQ(c.transform.position(), (Vec3{1, 2, 10}));
    // A turn of 90 degrees about y takes the child's local (0, 0, 1) to (1, 0, 0); added to the
    // parent's (1, 0, 10), this gives (2, 0, 10).
    p.transform.localRotation = Quat::euler(0, 90, 0);
    c.transform.localPosition = {0, 0, 1};
    Vec3 pos = c.transform.position();
    EXPECT_NEAR(pos.x, 2, 1e-5);
    EXPECT_NEAR(pos.z, 10, 1e-5);
    // Takes a world position, so it has to be converted through the turned parent for position()
    // to return the same point.
    c.transform.setPosition({5, 5, 5});
    EXPECT_NEAR(c.transform.position().y, 5, 1e-5);
}

namespace {
// Keeps one instance per world: the first claims the shared slot and survives scene changes, and a
// later one destroys its own object and returns before touching the slot.
struct Single : Component {
    void onCreate() override {
        auto& shared = world().shared<Single>();
        if (shared && shared.get() != this) {
            world().destroy(gameObject());
            return;
        }
        shared = this;
        gameObject().setKeepAcrossScenes(true);
    }
};
}  // namespace

TEST(Worlds, EachWorldHasItsOwnSharedClockAndPreferences) {
    World one({.name = "one", .seed = 1, .profileDir = {}, .deviceLanguage = "English"});
    World two({.name = "two", .seed = 2, .profileDir = {}, .deviceLanguage = "English"});
    auto& s1 = one.createObject("m").addComponent<Single>();
    auto& s2 = two.createObject("m").addComponent<Single>();
    EXPECT_EQ(one.shared<Single>().get(), &s1);
    EXPECT_EQ(two.shared<Single>().get(), &s2);
    one.prefs().setString("Language", "TR");
    EXPECT_EQ(two.prefs().getString("Language"), "");
    // Only the first world is ticked, so any time or frame appearing in the second would mean
    // shared state.
    one.tick(1.0);
    EXPECT_NEAR(one.clock().gameTime(), 1.0, 1e-9);
    EXPECT_EQ(two.clock().gameTime(), 0.0);
    EXPECT_EQ(two.clock().frameCount(), 0);
}

#include "engine/main_loop.h"

TEST(MainLoop, HeadlessFixedFramesStopOnTheEventOrTheTimeLimit) {
    World w;
    MainLoop loop(w, {.frameSeconds = 0.05, .pace = false});
    // 40 frames of 0.05 s make 2 s. The 1e-9 absorbs rounding in the sum, which could otherwise
    // cost a 41st frame.
    bool stopped = loop.runUntil([&] { return w.clock().gameTime() >= 2.0 - 1e-9; }, 60.0);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(loop.frames(), 40);
    // The predicate never holds, so the 1 s limit ends the loop after 20 more frames: 60 in all
    // and 3 s on the clock.
    EXPECT_FALSE(loop.runUntil([] { return false; }, 1.0));
    EXPECT_NEAR(w.clock().realTime(), 3.0, 1e-6);
    w.quit();
    EXPECT_FALSE(loop.runUntil([] { return false; }, 100.0));
    EXPECT_EQ(loop.frames(), 60);  // quit ends the loop before another frame
}
