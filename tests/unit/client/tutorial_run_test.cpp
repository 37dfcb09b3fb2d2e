// A new player's first start on the autopilot, headless and in process: the opening scene
// (sign-up, nickname) against a backend over the real operation sets, then the whole tutorial
// against the real relay core - its three cards, every marker of the course in order, the closing
// card - and back to the menu through the loading scene. The pilots act only through input.
#include <gtest/gtest.h>

#include "game/store/store_catalogue.h"
#include "game/client/autopilot.h"
#include "game/client/opening_pilot.h"
#include "game/client/tutorial_pilot.h"
#include "game/containers/player_container.h"
#include "game/networking/match_data.h"
#include "game/player/player_controller.h"
#include "game/scenes/scenes.h"
#include "game/track/course_data.h"
#include "protocol/sim_network.h"
#include "server/relay/in_process.h"
#include "services/net/network.h"
#include "unit/account/account_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
const std::filesystem::path kData = std::filesystem::path(DV_SOURCE_DIR) / "data";

std::vector<std::string> linesWith(const std::vector<std::string>& lines, const std::string& text) {
    std::vector<std::string> out;
    for (auto& l : lines)
        if (l.find(text) != std::string::npos) out.push_back(l);
    return out;
}
}  // namespace

TEST(TutorialRun, ANewPlayerPlaysTheTutorialOnTheAutopilotFromTheOpeningSceneToTheMenu) {
    protocol::SimNetwork sim(7);
    server::relay::InProcessRelay relay(sim);
    ClientWorld client(newStore());
    engine::World& w = client.w();
    std::string error;
    ASSERT_TRUE(w.system<game::MatchData>().load(kData, error)) << error;
    ASSERT_TRUE(w.system<game::CourseData>().load(kData / "course", error)) << error;
    ASSERT_TRUE(w.system<game::StoreData>().load(kData, error)) << error;  // the menu's store

    std::vector<std::string> lines, errors, scenes;
    w.log().subscribe([&](const log::Line& l) {
        lines.push_back(l.tag + ": " + l.text);
        if (l.level == log::Level::Error) errors.push_back(l.text);
    });
    // The relay admits the player by the nickname it chose, as the backend's ticket would.
    auto& net = w.system<services::net::Network>();
    net.setTransportFactory([&sim] { return sim.openClient(); });
    w.scenes().onActivated([&](const std::string& name) {
        scenes.push_back(name);
        auto* player = PlayerContainer::Shared(w);
        if (name != game::kTutorialScene || !player) return;
        const std::string& nick = player->playerProfile.nickname;
        net.setSettings({relay.address(), "", nick, nick, relay.ticketFor(nick, nick), 10, ""});
    });
    auto& autopilot = w.system<game::Autopilot>();
    autopilot.enable();
    game::addOpeningScenePilot(autopilot, 5);
    game::addTutorialPilot(autopilot);
    w.scenes().load(game::kOpeningScene);

    constexpr double kFrame = 1.0 / 60.0;
    for (double t = 0; t < 400 && w.scenes().activeScene() != game::kMenuScene; t += kFrame) {
        sim.step(kFrame);
        w.tick(kFrame);
    }
    ASSERT_EQ(w.scenes().activeScene(), game::kMenuScene) << (lines.empty() ? "" : lines.back());
    EXPECT_EQ(scenes,
              (std::vector<std::string>{game::kOpeningScene, game::kLoadingScene, game::kTutorialScene,
                                        game::kLoadingScene, game::kMenuScene}));

    // Told as it went: the cards, then every marker of the course in its order, then the end.
    auto told = linesWith(lines, "tutorial: ");
    std::vector<std::string> expected = {"card 1 of 3: welcome", "card 2 of 3: goal", "card 3 of 3: enemies",
                                         "introduction over"};
    for (const char* marker : {"up", "down", "right", "left", "wallLeft", "tap", "ultTap", "boss", "defTap"})
        expected.push_back("marker \"" + std::string(marker) + "\"");
    expected.push_back("the closing card");
    expected.push_back("tutorial finished");
    ASSERT_EQ(told.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(told[i].find(expected[i]), std::string::npos) << told[i] << " for " << expected[i];
    // Each card and prompt was answered once, by the pilot's own taps and swipes.
    EXPECT_EQ(linesWith(lines, "autopilot: tutorial ").size(), 3u + 9u + 1u)
        << "3 cards, 9 markers, the target";
    EXPECT_TRUE(errors.empty()) << errors.front();
}
