// The animator: cross-fades, exits back to the default state, triggers and flags, by World::tick.
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/world.h"

using namespace dv::engine;

namespace {

// A runner-like graph: "Run" is home; one-shot moves fade back to it after their clip.
// "Active"/"Active_Inversed" triggers flip a halo; the "isDead" flag sends any state to "Die".
std::shared_ptr<const AnimatorData> graph() {
    auto d = std::make_shared<AnimatorData>();
    d->layers.push_back({"Base",
                         "Run",
                         {
                             {"Run", 0.8f, false, 0},
                             {"Jump", 1.3f, true, 0.2f},
                             {"Land_Hit", 1.0f, true, 0.3f},
                             {"Halo_On", 0.5f, false, 0},
                             {"Die", 2.0f, false, 0},
                         }});
    d->transitions = {
        AnimTransition::onTrigger("Run", "Active", "Halo_On", 0.1f),
        AnimTransition::onTrigger("Halo_On", "Active_Inversed", "Run", 0.1f),
        AnimTransition::onBool("", "isDead", true, "Die", 0.3f),
    };
    return d;
}

struct Rig {
    World w;
    Animator& anim = w.createObject("runner").addComponent<Animator>(graph());
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.02) w.tick(0.02);
    }
};

}  // namespace

TEST(Animator, CrossFadeIsInTransitionThenInTheNewState) {
    Rig r;
    r.w.tick(0.02);
    ASSERT_EQ(r.anim.currentState(), "Run");
    ASSERT_TRUE(r.anim.crossFade("Land_Hit", 0.3f));
    EXPECT_TRUE(r.anim.isInTransition());
    EXPECT_EQ(r.anim.currentState(), "Run");
    EXPECT_EQ(r.anim.nextState(), "Land_Hit");
    r.run(0.28);
    EXPECT_TRUE(r.anim.isInTransition());
    EXPECT_NEAR(r.anim.transitionProgress(), 0.28f / 0.3f, 1e-3);
    r.run(0.04);
    EXPECT_FALSE(r.anim.isInTransition());
    EXPECT_EQ(r.anim.currentState(), "Land_Hit");
    EXPECT_EQ(r.anim.nextState(), "");
    // The state's time started with the fade.
    EXPECT_NEAR(r.anim.normalizedTime(), 0.32f / 1.0f, 1e-3);

    // Fading into the state it is in changes nothing; an unknown state is refused.
    EXPECT_TRUE(r.anim.crossFade("Land_Hit", 0.3f));
    EXPECT_FALSE(r.anim.isInTransition());
    EXPECT_FALSE(r.anim.crossFade("Fly", 0.3f));
    EXPECT_EQ(r.anim.currentState(), "Land_Hit");
}

TEST(Animator, OneShotStatesExitToTheDefaultAfterTheirClip) {
    // Jump: clip 1.3 s, then a 0.2 s fade back to Run; the whole thing in frames or in one tick.
    struct Case {
        const char* name;
        double frame;
    };
    const Case cases[] = {{"frames of 0.02 s", 0.02}, {"one long tick", 0}};
    for (const auto& c : cases) {
        Rig r;
        r.anim.crossFade("Jump", 0.3f);
        if (c.frame > 0) {
            r.run(1.28);
            EXPECT_EQ(r.anim.currentState(), "Jump") << c.name;
            EXPECT_FALSE(r.anim.isInTransition()) << c.name;
            r.run(0.04);
            EXPECT_TRUE(r.anim.isInTransition()) << c.name << ": the clip has played";
            EXPECT_EQ(r.anim.nextState(), "Run") << c.name;
            r.run(0.28);
        } else {
            r.w.tick(1.6);
        }
        EXPECT_FALSE(r.anim.isInTransition()) << c.name;
        EXPECT_EQ(r.anim.currentState(), "Run") << c.name;
        // Run has been playing since 1.3 s: 0.3 s of its 0.8 s clip (give or take a frame).
        EXPECT_NEAR(r.anim.normalizedTime(), (1.6 - 1.3) / 0.8, 0.03) << c.name;
        ASSERT_GE(r.anim.history().size(), 2u);
        EXPECT_EQ(r.anim.history().back().state, "Run") << c.name;
    }
}

TEST(Animator, TriggersFireTheirTransitionsAndWaitUntilConsumed) {
    Rig r;
    r.anim.setTrigger("Active_Inversed");  // no transition from Run uses it: it stays set
    r.run(0.1);
    EXPECT_EQ(r.anim.currentState(), "Run");
    EXPECT_TRUE(r.anim.isTriggerSet("Active_Inversed"));

    r.anim.setTrigger("Active");
    r.w.tick(0.02);
    EXPECT_FALSE(r.anim.isTriggerSet("Active")) << "consumed by Run -> Halo_On";
    EXPECT_EQ(r.anim.nextState(), "Halo_On");
    r.run(0.1);
    // Once in Halo_On the waiting trigger takes it straight back.
    EXPECT_EQ(r.anim.nextState(), "Run");
    EXPECT_FALSE(r.anim.isTriggerSet("Active_Inversed"));
    r.run(0.2);
    EXPECT_EQ(r.anim.currentState(), "Run");

    // A reset trigger fires nothing.
    r.anim.setTrigger("Active");
    r.anim.resetTrigger("Active");
    r.run(0.1);
    EXPECT_EQ(r.anim.currentState(), "Run");
    EXPECT_FALSE(r.anim.isInTransition());
}

TEST(Animator, BoolFlagsDriveAnyStateTransitionsOnce) {
    Rig r;
    EXPECT_FALSE(r.anim.getBool("isDead"));
    r.anim.crossFade("Jump", 0.1f);
    r.run(0.2);
    r.anim.setBool("isDead", true);
    EXPECT_TRUE(r.anim.getBool("isDead"));
    r.w.tick(0.02);
    EXPECT_EQ(r.anim.nextState(), "Die");
    r.run(3.0);  // the flag stays set; Die is not entered again and again
    EXPECT_EQ(r.anim.currentState(), "Die");
    EXPECT_FALSE(r.anim.isInTransition());
    EXPECT_GT(r.anim.normalizedTime(), 1.4f);
    int dies = 0;
    for (const auto& e : r.anim.history()) dies += e.state == "Die";
    EXPECT_EQ(dies, 1);
}

TEST(Animator, PlaySwitchesAtOnceAndAnInactiveAnimatorHolds) {
    Rig r;
    r.anim.crossFade("Jump", 0.3f);
    ASSERT_TRUE(r.anim.play("Land_Hit"));
    EXPECT_FALSE(r.anim.isInTransition());
    EXPECT_EQ(r.anim.currentState(), "Land_Hit");
    r.anim.gameObject().setActive(false);
    r.run(2.0);
    EXPECT_EQ(r.anim.currentState(), "Land_Hit") << "no time passes for an inactive animator";
    r.anim.gameObject().setActive(true);
    r.run(1.1);  // its 1 s clip, then the fade home
    EXPECT_TRUE(r.anim.isInTransition());
    EXPECT_EQ(r.anim.nextState(), "Run");
}
