// The match data files and the runner template built from them.
#include "game/networking/match_data.h"

#include <gtest/gtest.h>

#include "engine/world.h"
#include "game/networking/game_network_view.h"
#include "game/networking/player_model_assigner.h"
#include "game/player/player_sync.h"
#include "game/match/runner_template.h"
#include "game/networking/skin_controller.h"
#include "game/player/player_controller.h"
#include "protocol/relay_messages.h"
#include "services/net/transform_sync.h"

using namespace dv;

namespace {
// A small valid catalogue for the parse cases below. The accepted case uses it too, so the
// refusals come from the match text and not from here.
const char* kCatalogue = R"({"characters": [
  {"characterName": "igor", "characterSkins": [{"skinName": "igor_0", "skinNumber": 0}, {"skinName": "igor_1", "skinNumber": 1}]},
  {"characterName": "eva", "characterSkins": [{"skinName": "eva_0", "skinNumber": 0}]},
  {"characterName": "taiga", "characterSkins": [{"skinName": "taiga_0", "skinNumber": 0}]},
  {"characterName": "dwayne", "characterSkins": [{"skinName": "dwayne_0", "skinNumber": 0}]},
  {"characterName": "mary", "characterSkins": [{"skinName": "mary_0", "skinNumber": 0}]},
  {"characterName": "lily", "characterSkins": [{"skinName": "lily_0", "skinNumber": 0}]}],
  "dogtags": [{"dogtagName": "standard", "dogtagIndex": 0}, {"dogtagName": "gold", "dogtagIndex": 1}]})";
}  // namespace

TEST(MatchData, TheShippedFilesReadAndBadFilesAreRefusedWithTheReason) {
    engine::World world;
    auto& data = world.system<game::MatchData>();
    std::string error;
    ASSERT_TRUE(data.load(std::filesystem::path(DV_SOURCE_DIR) / "data", error)) << error;
    EXPECT_FLOAT_EQ(data.spawnBotCountdown, 15.0f);
    EXPECT_EQ(data.characters.size(), 6u);
    // The position matters as well as the key: the runner template builds its models in this
    // order.
    EXPECT_EQ(data.characters[2].key, "taiga");
    EXPECT_EQ(data.skinCount("igor"), 3);
    EXPECT_EQ(data.dogtags.front(), "standard");
    EXPECT_GE(data.botUsername.size(), 20u);

    struct Case {
        const char* match;
        const char* wants;  // a word of the error
    };
    // In turn: no bot names to draw from, a bot character that the catalogue lacks, a negative
    // countdown, and a top level that is not an object.
    const Case bad[] = {
        {R"({"bots": {"characterName": ["igor"], "botUsername": []}})", "botUsername"},
        {R"({"bots": {"characterName": ["yakuza"], "botUsername": ["A"]}})", "yakuza"},
        {R"({"raceScene": {"spawnBotCountdown": -1}, "bots": {"characterName": ["igor"], "botUsername": ["A"]}})",
         "spawnBotCountdown"},
        {R"([1, 2])", "object"},
    };
    for (const auto& c : bad) {
        // A new object for each case, so that nothing read by an earlier parse can affect the
        // next.
        game::MatchData other(world);
        EXPECT_FALSE(other.parse(c.match, kCatalogue, error)) << c.match;
        // The message has to name the faulty entry, not just say that reading failed.
        EXPECT_NE(error.find(c.wants), std::string::npos) << error;
    }
    game::MatchData ok(world);
    ASSERT_TRUE(ok.parse(
        R"({"raceScene": {"spawnBotCountdown": 4}, "bots": {"characterName": ["igor"], "botUsername": ["A"]}})",
        kCatalogue, error))
        << error;
    // 4 comes from the text, unlike the 15 of the shipped file, so the value is really read.
    EXPECT_FLOAT_EQ(ok.spawnBotCountdown, 4.0f);
    EXPECT_EQ(ok.dogtags, (std::vector<std::string>{"standard", "gold"}));
}

TEST(RunnerTemplate, SixModelsInOrderEachWithItsSkinsAndOneDressedRunnerPerModelOrSkin) {
    engine::World world;
    auto& data = world.system<game::MatchData>();
    std::string error;
    ASSERT_TRUE(data.load(std::filesystem::path(DV_SOURCE_DIR) / "data", error)) << error;
    auto& root = world.createObject("PlayerRunner");
    root.setActive(false);
    auto layout = game::RunnerLayout::from(data);
    game::buildRunner(root, layout);

    auto* assigner = root.getComponent<PlayerModelAssigner>();
    ASSERT_TRUE(assigner);
    ASSERT_EQ(assigner->playerMasterPrefabs.size(), 6u);
    // The names the controllers carry, in the order of the models. They match the catalogue keys
    // except at index 2, where the model taiga has a controller named yakuza.
    const char* runnerNames[] = {"igor", "eva", "yakuza", "dwayne", "mary", "lily"};
    std::vector<services::net::NetworkView*> views;
    root.getComponentsInChildren(views, true);
    // The limit applies to the views of the whole runner, root and children together, so giving
    // models or skins more views uses it up.
    EXPECT_LE(views.size(), protocol::relay::kMaxViewsPerObject)
        << "the relay takes at most this many per object";
    EXPECT_EQ(root.getComponent<game::GameNetworkView>()->kind, game::ViewKind::RunnerRoot);
    for (int i = 0; i < 6; ++i) {
        auto* model = assigner->playerMasterPrefabs[i].get();
        EXPECT_EQ(model->name(), data.characters[i].key);
        // Models and skins start switched off; DeployCharacter later turns on the chosen ones. A
        // model left on here would show on a runner nobody has dressed.
        EXPECT_FALSE(model->activeSelf());
        auto& skins = model->getComponent<SkinController>()->skinList;
        // Asserted before the loop, which indexes both lists with the same number.
        ASSERT_EQ(skins.size(), data.characters[i].skins.size());
        for (std::size_t s = 0; s < skins.size(); ++s) {
            EXPECT_EQ(skins[s]->name(), data.characters[i].skins[s]);
            EXPECT_FALSE(skins[s]->activeSelf());
        }
        // The layout decides where the controller and its companions sit: on the skins or on the
        // model itself. In the first arrangement only the first skin is examined here.
        auto* runner = layout.controllerOnSkins ? skins[0].get() : model;
        auto* controller = runner->getComponent<Player_Controller>();
        ASSERT_TRUE(controller) << model->name();
        EXPECT_EQ(controller->character_name, runnerNames[i]);
        EXPECT_EQ(controller->player_State, "run");
        EXPECT_TRUE(runner->getComponent<PlayerSync>());
        EXPECT_TRUE(runner->getComponent<services::net::TransformSync>());
        EXPECT_TRUE(runner->getComponent<engine::Animator>());
        // The root's view is RunnerRoot and this one Runner. The catalogue looks calls up by that
        // kind, so DeployCharacter is accepted on the root and refused here.
        EXPECT_EQ(runner->getComponent<game::GameNetworkView>()->kind, game::ViewKind::Runner);
        EXPECT_EQ(runner->tag(), "Player");
    }
}
