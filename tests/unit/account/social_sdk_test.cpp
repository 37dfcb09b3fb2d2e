// SocialSdkBootstrap over the SDK stand-in: activation after initialisation, the failure line,
// and the game's clock standing while the SDK covers it.
#include "services/social/social_sdk.h"

#include <gtest/gtest.h>

#include "engine/world.h"
#include "game/account/social_sdk_bootstrap.h"

namespace dv::testing {
namespace {

// Runs act and returns the text of each log line written meanwhile, whatever its level.
std::vector<std::string> lines(engine::World& w, std::function<void()> act) {
    std::vector<std::string> out;
    int id = w.log().subscribe([&](const log::Line& l) { out.push_back(l.text); });
    act();
    // The subscriber holds a reference to the local out, so it has to be gone before the function
    // returns.
    w.log().unsubscribe(id);
    return out;
}

TEST(SocialSdkBootstrap, InitialisesThenReportsTheActivation) {
    engine::World w;
    auto& sdk = w.system<services::SocialSdk>();
    auto said = lines(w, [&] {
        w.createObject("Social").addComponent<SocialSdkBootstrap>();
        EXPECT_EQ(sdk.activations(), 0);  // initialisation answers later
        // Ticked inside the callback so that lines logged by the initialisation's answer are
        // collected too; the size check below then covers creation and activation together.
        w.tick(0.02);
    });
    EXPECT_TRUE(sdk.isInitialized());
    EXPECT_EQ(sdk.activations(), 1);
    EXPECT_EQ(said.size(), 1u);
    // Already initialised (the scene again): activation at once.
    w.createObject("Social again").addComponent<SocialSdkBootstrap>();
    EXPECT_EQ(sdk.activations(), 2);
}

TEST(SocialSdkBootstrap, AFailedInitialisationIsLoggedAndNotActivated) {
    engine::World w;
    auto& sdk = w.system<services::SocialSdk>();
    // Armed before the component is added, since adding it is what starts the initialisation.
    sdk.failNextInit();
    std::vector<log::Line> errors;
    w.log().subscribe([&](const log::Line& l) {
        // Keeps errors only, so other log lines cannot disturb the count of one below.
        if (l.level == log::Level::Error) errors.push_back(l);
    });
    w.createObject("Social").addComponent<SocialSdkBootstrap>();
    w.tick(0.02);
    EXPECT_FALSE(sdk.isInitialized());
    EXPECT_EQ(sdk.activations(), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Failed to Initialize the Social SDK");
}

TEST(SocialSdkBootstrap, TheClockStandsWhileTheSdkHidesTheGame) {
    engine::World w;
    auto& sdk = w.system<services::SocialSdk>();
    w.createObject("Social").addComponent<SocialSdkBootstrap>();
    // Lets the initialisation finish before the SDK covers the game.
    w.tick(0.02);
    sdk.setGameShown(false);
    EXPECT_FLOAT_EQ(w.clock().timeScale(), 0.0f);
    double before = w.clock().gameTime();
    // At time scale 0, half a second of real time adds 0.5 * 0 = 0 to the game time, hence the
    // exact comparison.
    w.tick(0.5);
    EXPECT_DOUBLE_EQ(w.clock().gameTime(), before);
    sdk.setGameShown(true);
    EXPECT_FLOAT_EQ(w.clock().timeScale(), 1.0f);
}

}  // namespace
}  // namespace dv::testing
