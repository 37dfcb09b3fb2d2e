#pragma once
// The runner template, network-instantiated by its name for every runner of a race (the local
// player's and each bot): a root with its network view and PlayerModelAssigner, and under it the
// six character models in model order, inactive, each with a SkinController listing that
// character's skin objects, inactive.
//
// The dressed runner - Player_Controller, its Animator, PlayerSync, the transform sync and a
// network view - sits on each skin object when the relay lets one object carry that many views
// (1 + every skin); otherwise on each character model, with the skins as plain children. Either
// way DeployCharacter's activation starts it, and the runner view's id still begins with the
// owner's actor number.
#include <string>
#include <vector>

#include "engine/animation/animator_data.h"
#include "engine/world.h"
#include "game/networking/match_data.h"

namespace dv::game {

inline constexpr const char* kRunnerTemplate = "PlayerRunner";

struct RunnerLayout {
    std::vector<CharacterSkins> characters;  // the six, in model order
    bool controllerOnSkins = false;
    static RunnerLayout from(const MatchData& data);
};

// Registers the template with this world's Network (each scene that spawns runners does).
void registerRunnerTemplate(engine::World& world, const MatchData& data);
// Builds the runner under `root` (the template's builder; also used for botSkinRef).
void buildRunner(engine::SceneObject& root, const RunnerLayout& layout);
// The animation graph every runner shares.
std::shared_ptr<const engine::AnimatorData> runnerAnimatorData();

}  // namespace dv::game
