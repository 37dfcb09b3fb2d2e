/*
 * Builds the networked runner as an object tree and supplies the animation data its parts play.
 * RunnerLayout::from settles once, from the match data, whether the runner parts go on each skin
 * or on each character model. registerRunnerTemplate hands that layout to Network inside a
 * builder, and buildRunner follows it for every runner made. The runner parts take their shared
 * animation data from runnerAnimatorData.
 */
#include "game/match/runner_template.h"

#include "engine/physics/collider.h"
#include "game/ai/bot_ai_controller.h"
#include "game/interface/profile_manager.h"
#include "game/networking/characters.h"
#include "game/networking/game_network_view.h"
#include "game/networking/player_model_assigner.h"
#include "game/player/player_sync.h"
#include "game/networking/skin_controller.h"
#include "game/player/player_controller.h"
#include "protocol/relay_messages.h"
#include "services/net/network.h"
#include "services/net/transform_sync.h"

namespace dv::game {

namespace {
// What makes an object the dressed runner.
void addRunnerParts(engine::World& world, engine::SceneObject& runner, std::string_view characterKey) {
    runner.setTag("Player");
    runner.addComponent<GameNetworkView>(ViewKind::Runner);
    runner.addComponent<engine::Animator>(runnerAnimatorData());
    auto& controller = runner.addComponent<Player_Controller>();
    controller.character_name = std::string(runnerNameOf(characterKey));
    auto& sync = runner.addComponent<PlayerSync>();
    runner.addComponent<services::net::TransformSync>();
    ProfileManager::addTo(runner);
    auto& camera = world.createObject("Camera", &runner);
    camera.transform.localPosition = {0, 2.2f, -4.0f};
    // Each set of parts brings its own camera, bots' included, so it starts off: activating a
    // model or skin does not by itself switch a camera on. The sync's localObjects list keeps the
    // reference to it.
    camera.setActive(false);
    sync.localObjects.emplace_back(&camera);
}

// buildRunner passes this on as a function, so no trigger exists until it is called with a parent.
// The trigger comes back inactive, and the caller has to switch it on.
engine::SceneObject& botSenseTrigger(engine::World& world, engine::SceneObject& parent) {
    auto& trigger = world.createObject("BotSenseTrigger", &parent);
    trigger.setActive(false);
    // A look-ahead volume in front of the bot: where it sees obstacles and boxes coming.
    trigger.addComponent<engine::BoxCollider>(engine::Vec3{1.2f, 2.0f, 6.0f}, true,
                                              engine::Vec3{0, 1.0f, 4.0f});
    trigger.addComponent<BotAIController>();  // what the bot does about it
    return trigger;
}
}  // namespace

RunnerLayout RunnerLayout::from(const MatchData& data) {
    RunnerLayout layout;
    layout.characters = data.characters;
    // Starts at 1 for the root's own view. Two characters with 3 skins each would give 1 + 3 + 3 =
    // 7 views, and a count equal to the limit still fits. With the parts on the models, the same
    // data needs only 1 + 2 = 3.
    std::size_t views = 1;
    for (auto& c : layout.characters) views += c.skins.size();
    layout.controllerOnSkins = views <= protocol::relay::kMaxViewsPerObject;
    return layout;
}

void buildRunner(engine::SceneObject& root, const RunnerLayout& layout) {
    engine::World& world = root.world();
    root.addComponent<GameNetworkView>(ViewKind::RunnerRoot);
    auto& assigner = root.addComponent<PlayerModelAssigner>();
    assigner.botSenseTriggerPrefab = botSenseTrigger;
    for (const auto& character : layout.characters) {
        auto& model = world.createObject(character.key, &root);
        model.setActive(false);
        auto& skins = model.addComponent<SkinController>();
        // The two addRunnerParts calls exclude each other, so a character's parts sit at one level
        // only, never on both model and skin.
        if (!layout.controllerOnSkins) addRunnerParts(world, model, character.key);
        for (const auto& skinKey : character.skins) {
            auto& skin = world.createObject(skinKey, &model);
            skin.setActive(false);
            if (layout.controllerOnSkins) addRunnerParts(world, skin, character.key);
            // Skins are appended in match data order, so an index into skinList is also an index
            // into character.skins; the models keep the same rule in playerMasterPrefabs.
            skins.skinList.emplace_back(&skin);
        }
        assigner.playerMasterPrefabs.emplace_back(&model);
    }
}

void registerRunnerTemplate(engine::World& world, const MatchData& data) {
    // The builder owns its copy of the layout, so `data` need not outlive this call.
    world.system<services::net::Network>().registerTemplate(
        kRunnerTemplate,
        [layout = RunnerLayout::from(data)](engine::SceneObject& root) { buildRunner(root, layout); });
}

// Built on the first call and then shared by every animator as const data, so no runner can alter
// it for the others.
std::shared_ptr<const engine::AnimatorData> runnerAnimatorData() {
    static const std::shared_ptr<const engine::AnimatorData> kData = [] {
        auto data = std::make_shared<engine::AnimatorData>();
        engine::AnimLayer base{"Base", "Run", {}};
        // Loops, then the one-shot moves, which fade back to "Run" when their clip has played.
        base.states.push_back({"Run", 0.8f, false, 0.25f});
        base.states.push_back({"Idle", 2.0f, false, 0.25f});
        struct OneShot {
            const char* name;
            float seconds;
        };
        const OneShot moves[] = {
            {"Left_Dash", 0.4f},
            {"Right_Dash", 0.4f},
            {"Jump", 1.3f},
            {"Slide", 1.3f},
            {"Left_Wall_Run", 1.0f},
            {"Right_Wall_Run", 1.0f},
            {"Land_Hit", 2.0f},
            {"Slide_Hit", 2.0f},
            {"Jump_Hit", 2.0f},
            {"Common_Attack_All", 1.0f},
            {"Common_Attack_2", 1.0f},
            {"Is_Kadini_Special_Skill", 1.0f},
            {"Sporcu_Special_Skill", 1.0f},
            {"Eva_Special_Skill", 1.0f},
            {"Yakuza_Special_Skill", 2.0f},
            {"Gangster_Special_Skill", 1.0f},
            {"Humanist_Special_Skill", 1.0f},
            {"Singer_Special_Skill", 1.0f},
        };
        // The table holds only what differs between moves; the one-shot flag and 0.2 are common to
        // them. Jump, for example, becomes {"Jump", 1.3, true, 0.2}.
        for (auto& m : moves) base.states.push_back({m.name, m.seconds, true, 0.2f});
        data->layers.push_back(std::move(base));
        return data;
    }();
    return kData;
}

}  // namespace dv::game
