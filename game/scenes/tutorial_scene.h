#pragma once
// The tutorial's own objects over the match scene: its interface from the tutorial layout, the
// card camera with its three positions along the course, and TutorialContainer (on the object of
// the same name) holding them, with the tap-to-continue control wired to TutorialProceed.
#include "engine/world.h"

class TutorialContainer;

namespace dv::game {

TutorialContainer& buildTutorialInterface(engine::World& world);

}  // namespace dv::game
