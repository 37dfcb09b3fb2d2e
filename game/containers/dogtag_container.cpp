/*
 * Publishes the component in the world's shared slot when it is created, and turns a dog-tag
 * number into its sprite key with a bounds check.
 */
#include "game/containers/dogtag_container.h"

#include "engine/world.h"

DogtagContainer* DogtagContainer::Shared(dv::engine::World& world) {
    return world.shared<DogtagContainer>().get();
}

void DogtagContainer::onCreate() {
    world().shared<DogtagContainer>() = this;
}

std::string DogtagContainer::picture(int number) const {
    if (number < 0 || number >= static_cast<int>(dogtagList.size())) return {};
    return dogtagList[static_cast<std::size_t>(number)];
}
