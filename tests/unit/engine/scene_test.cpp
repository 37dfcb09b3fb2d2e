// Scenes, asynchronous loading and keep-across-scenes objects.
#include <gtest/gtest.h>

#include "engine/world.h"

using namespace dv::engine;

namespace {
// The first instance in a world claims the shared slot and is kept across scenes. A later one
// finds the slot taken and destroys its own object, leaving the slot as it was.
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

// The order of the add calls matters: it sets the build index, so First is 0 and Second is 1.
void registerScenes(World& w) {
    w.scenes().add("First", [](World& world) {
        world.createObject("first-object");
        world.createObject("Manager").addComponent<Single>();
    });
    w.scenes().add("Second", [](World& world) { world.createObject("second-object"); });
}
}  // namespace

TEST(Scenes, AsynchronousLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    World w;
    registerScenes(w);
    w.scenes().load("First");
    EXPECT_EQ(w.scenes().activeScene(), "First");
    auto op = w.scenes().loadAsync("Second");
    op->allowSceneActivation = false;
    // Many more ticks than the load needs, to show that it waits for the flag and not for time.
    for (int i = 0; i < 20; ++i) w.tick(0.02);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(w.scenes().activeScene(), "First");
    op->allowSceneActivation = true;
    w.tick(0.02);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(w.scenes().activeScene(), "Second");
    // The switch removes the first scene's own objects; the Manager stays because Single marked
    // it.
    EXPECT_EQ(w.find("first-object"), nullptr);
    EXPECT_NE(w.find("second-object"), nullptr);
    EXPECT_NE(w.find("Manager"), nullptr);  // kept across scenes
}

TEST(Scenes, ASecondSingleInstanceRemovesItself) {
    World w;
    registerScenes(w);
    w.scenes().load("First");
    Single* first = w.shared<Single>().get();
    w.scenes().load("Second");
    // The first Manager is still alive from the earlier load, so the new one must give way.
    w.scenes().load("First");  // builds another Manager
    EXPECT_EQ(w.shared<Single>().get(), first);
    int managers = 0;
    // Skips objects already marked destroyed, as the list may still hold them.
    for (auto& o : w.objects())
        if (o->name() == "Manager" && !o->destroyed()) ++managers;
    EXPECT_EQ(managers, 1);
}

TEST(Scenes, BuildIndexAndUnknownNames) {
    World w;
    registerScenes(w);
    EXPECT_EQ(w.scenes().buildIndex("Second"), 1);
    EXPECT_EQ(w.scenes().buildIndex("Nope"), -1);
    w.scenes().load("First");
    // Loading an unknown name must leave the current scene active.
    w.scenes().load("Nope");
    EXPECT_EQ(w.scenes().activeScene(), "First");
}
