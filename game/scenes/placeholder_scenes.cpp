// Scenes whose contents arrive with later work: each holds only its camera for now.
#include "game/scenes/scenes.h"

namespace dv::game {

namespace {
void cameraOnly(engine::World& world) { world.createObject("Main Camera").setTag("MainCamera"); }
}  // namespace

void buildMenuScene(engine::World& world) { cameraOnly(world); }

}  // namespace dv::game
