// A scene started directly signs in first; its deadline for the sign-in's answer runs on the
// machine's clock. Mended fault: it counted game seconds, so a run with the 20x cap lifted gave
// up within a millisecond of real time.
#include <gtest/gtest.h>

#include "game/client/scene_bootstrap.h"
#include "game/store/store_catalogue.h"
#include "unit/account/account_fixture.h"

using namespace dv;
using namespace dv::testing;

TEST(SignInDeadline, CountsTheMachinesSecondsNotGameSeconds) {
    ClientWorld client(newStore());
    engine::World& w = client.w();
    std::vector<std::string> errors;
    w.log().subscribe([&](const log::Line& l) {
        if (l.level == log::Level::Error) errors.push_back(l.text);
    });
    std::string error;
    ASSERT_TRUE(w.system<game::StoreData>().load(std::filesystem::path(DV_DATA_DIR), error))
        << error;  // the menu's
    double wall = 0;
    w.setWallClock([&wall] { return wall; });
    client.signIn->completeAtOnce = false;  // the sign-in's answer is still on its way
    game::startWithSignIn(w, "Menu");

    client.run(600);  // ten game minutes in no time at all: still waiting
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(w.app().quitRequested());

    wall = game::SceneBootstrap::kSignInTimeout - 1;
    client.signIn->finish(true);  // answered within the deadline: the start goes on
    EXPECT_TRUE(client.runUntil([&] { return w.scenes().activeScene() == "Menu"; }, 5));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(SignInDeadline, GivesUpOnceTheMachinesSecondsHavePassed) {
    ClientWorld client(newStore());
    engine::World& w = client.w();
    double wall = 0;
    w.setWallClock([&wall] { return wall; });
    client.signIn->completeAtOnce = false;
    game::startWithSignIn(w, "Menu");
    client.run(1);
    EXPECT_FALSE(w.app().quitRequested());
    wall = game::SceneBootstrap::kSignInTimeout + 1;
    client.run(1.0 / 30);
    EXPECT_TRUE(w.app().quitRequested());
}
