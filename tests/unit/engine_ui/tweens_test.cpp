// Fades and value tweens against the world's clock.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "engine/world.h"

using namespace dv::engine;

namespace {

// Ticks in frames of `frame` seconds until the world's real time reaches `t`.
void runTo(World& w, double t, double frame = 0.1) {
    while (w.clock().realTime() + 1e-9 < t) w.tick(std::min(frame, t - w.clock().realTime()));
}

FadeGroup& makeGroup(World& w, float alpha, const char* name = "group") {
    return w.createObject(name).addComponent<FadeGroup>(alpha, false, false);
}

}  // namespace

TEST(Fade, DelayedFadeHoldsThenMovesLinearlyAndEndsExactlyOpen) {
    World w;
    auto& g = makeGroup(w, 0);
    // The arguments are duration, then delay: nothing moves until 0.5 s, then alpha climbs from 0
    // to 1 and arrives at 1.5 s. At 1.0 s it is therefore halfway, at 0.5.
    g.show(1.0f, 0.5f);
    EXPECT_TRUE(g.interactable);  // flags at once, long before the opacity moves
    EXPECT_TRUE(g.blocksInput);

    runTo(w, 0.4);
    EXPECT_EQ(g.alpha(), 0.0f);
    runTo(w, 1.0);
    EXPECT_NEAR(g.alpha(), 0.5f, 0.02f);
    EXPECT_FALSE(g.isOpen());
    runTo(w, 1.5);
    // Compared exactly, unlike the halfway value: the finished fade must land on its target
    // itself, not on a rounded neighbour, in the same frame in which isOpen() turns true.
    EXPECT_EQ(g.alpha(), 1.0f);
    EXPECT_TRUE(g.isOpen());
}

TEST(Fade, HideClearsBothFlagsAtOnce) {
    World w;
    auto& g = makeGroup(w, 1);
    // Raises both flags first, so the two checks after hide() can pass only if hide() itself
    // clears them.
    g.setFlags(true);
    // Fades for 0.4 s after a 1 s delay, so the flags drop now while alpha stays at 1 until the
    // delay is over and reaches 0 at 1.4 s.
    g.hide(0.4f, 1.0f);
    EXPECT_FALSE(g.interactable);
    EXPECT_FALSE(g.blocksInput);
    EXPECT_EQ(g.alpha(), 1.0f);
    runTo(w, 1.4);
    EXPECT_EQ(g.alpha(), 0.0f);
}

TEST(Fade, ANewFadeReplacesTheRunningOneFromWhereItStands) {
    World w;
    auto& g = makeGroup(w, 0);
    bool firstCompleted = false;
    g.show(1.0f).onComplete([&] { firstCompleted = true; });
    runTo(w, 0.5);
    EXPECT_NEAR(g.alpha(), 0.5f, 0.02f);
    g.hide(1.0f);
    // Half of the one-second hide has passed, which started at 0.5: 0.5 * (1 - 0.5) = 0.25.
    runTo(w, 1.0);
    EXPECT_NEAR(g.alpha(), 0.25f, 0.02f);  // from 0.5 down, not from 1 or 0
    // Runs past 1.0 s, where the replaced show would have ended, and past 1.5 s, where the hide
    // ends, so a late callback from the first fade would be noticed.
    runTo(w, 3.0);
    EXPECT_EQ(g.alpha(), 0.0f);
    EXPECT_FALSE(firstCompleted);
}

TEST(Fade, AFadeWaitingForItsDelayIsNotReplacedByAnEarlierOne) {
    // "Fade in over 0.8 s and back out over 1 s after 1.2 s", issued together.
    World w;
    auto& g = makeGroup(w, 0);
    g.fadeTo(1, 0.8f);
    // Both fades drive the same alpha. The second waits until 1.2 s and must leave the first
    // running meanwhile; it then takes over from 1 and ends at 2.2 s, passing 0.5 at 1.7 s.
    g.fadeTo(0, 1.0f, 1.2f);
    runTo(w, 0.8);
    EXPECT_EQ(g.alpha(), 1.0f);
    runTo(w, 1.2);
    EXPECT_EQ(g.alpha(), 1.0f);
    runTo(w, 1.7);
    EXPECT_NEAR(g.alpha(), 0.5f, 0.02f);
    runTo(w, 2.2);
    EXPECT_EQ(g.alpha(), 0.0f);
}

TEST(Fade, GameTimeFadesHoldWhileTimeStandsStillRealTimeFadesDoNot) {
    World w;
    auto& game = makeGroup(w, 0, "game");
    auto& real = makeGroup(w, 0, "real");
    game.fadeTo(1, 1.0f);
    real.fadeTo(1, 1.0f).realTime();
    // Set before the first tick, so the game-time fade sees no time at all. runTo counts real time
    // and therefore still finishes with the scale at 0.
    w.clock().setTimeScale(0);
    runTo(w, 0.5);
    EXPECT_EQ(game.alpha(), 0.0f);
    EXPECT_NEAR(real.alpha(), 0.5f, 0.02f);
    w.clock().setTimeScale(1);
    runTo(w, 1.5);
    EXPECT_EQ(game.alpha(), 1.0f);  // the second of game time ran after the pause
    EXPECT_EQ(real.alpha(), 1.0f);
}

TEST(Fade, CompletionKillAndDestruction) {
    World w;
    auto& a = makeGroup(w, 0, "a");
    auto& b = makeGroup(w, 0, "b");
    auto& c = makeGroup(w, 0, "c");
    std::vector<std::string> done;
    a.fadeTo(1, 0.2f).onComplete([&] { done.push_back("a"); });
    b.fadeTo(1, 1.0f).onComplete([&] { done.push_back("b"); });
    c.fadeTo(1, 1.0f).onComplete([&] { done.push_back("c"); });
    auto& tweens = w.system<Tweens>();

    // By 0.3 s only a, 0.2 s long, has ended; b and c are still under way, so each kill below
    // finds exactly one tween to end.
    runTo(w, 0.3);
    EXPECT_EQ(done, std::vector<std::string>{"a"});
    EXPECT_EQ(tweens.kill(b), 1);        // killed: stays where it was, no callback
    EXPECT_EQ(tweens.kill(c, true), 1);  // completed: end value and callback at once
    EXPECT_EQ(c.alpha(), 1.0f);
    EXPECT_EQ(done, (std::vector<std::string>{"a", "c"}));
    float bHeld = b.alpha();
    // Goes well past 1.0 s, where b's fade would have ended, to show that the killed tween writes
    // nothing more.
    runTo(w, 2.0);
    EXPECT_EQ(b.alpha(), bHeld);

    auto& d = makeGroup(w, 0, "d");
    bool dDone = false;
    // Starts at 2.0 s and would end at 3.0 s. Its object is destroyed after one frame, so running
    // to 3.5 s shows that the tween goes with its target and its callback stays silent.
    d.fadeTo(1, 1.0f).onComplete([&] { dDone = true; });
    w.tick(0.1);
    w.destroy(d.gameObject());
    runTo(w, 3.5);
    EXPECT_FALSE(dDone);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST(Fade, ACompletionCallbackCanChainTheNextFade) {
    World w;
    auto& g = makeGroup(w, 0);
    int finished = 0;
    g.fadeTo(1, 0.2f).onComplete([&] {
        ++finished;
        // Started from inside the first fade's callback, so the tween system has to accept a new
        // tween while it is completing another one.
        g.fadeTo(0, 0.2f).onComplete([&] { ++finished; });
    });
    // The first fade ends on this frame and the chained one begins, but alpha still reads 1: the
    // new fade gets none of the frame that started it. At 0.3 s it has run 0.1 of its 0.2 s.
    runTo(w, 0.2);
    EXPECT_EQ(g.alpha(), 1.0f);
    runTo(w, 0.3);
    EXPECT_NEAR(g.alpha(), 0.5f, 0.02f);  // timed from the moment the first one ended
    runTo(w, 1.0);
    EXPECT_EQ(g.alpha(), 0.0f);
    EXPECT_EQ(finished, 2);
}

TEST(ValueTween, ImageFillMovesAndUnnamedPropertiesDoNotReplaceEachOther) {
    World w;
    auto& obj = w.createObject("bar");
    auto& img = obj.addComponent<Image>("bar");
    img.filled = true;
    img.setFillAmount(0);
    img.fillTo(1, 1.0f);
    float x = 0, y = 0;
    auto& tweens = w.system<Tweens>();
    // Both value tweens share img as owner with the fill tween. At 0.5 s the three stand at 0.5, 5
    // of 10 and 10 of 20; had one replaced another, the replaced value would have stopped short.
    tweens.value(
        img, "", [&] { return x; }, [&](float v) { x = v; }, 10, 1.0f);
    tweens.value(
        img, "", [&] { return y; }, [&](float v) { y = v; }, 20, 1.0f);
    runTo(w, 0.5);
    EXPECT_NEAR(img.fillAmount(), 0.5f, 0.02f);
    EXPECT_NEAR(x, 5.0f, 0.2f);
    EXPECT_NEAR(y, 10.0f, 0.4f);
    runTo(w, 1.0);
    EXPECT_EQ(img.fillAmount(), 1.0f);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 20.0f);
}
