/*
 * Stores the container in its world's shared slot on creation, where Shared looks it up.
 */
#include "game/menu/main_menu_ui_container.h"

#include "engine/world.h"

MainMenuUIContainer* MainMenuUIContainer::Shared(dv::engine::World& world) {
    return world.shared<MainMenuUIContainer>().get();
}

void MainMenuUIContainer::onCreate() {
    world().shared<MainMenuUIContainer>() = this;
}
