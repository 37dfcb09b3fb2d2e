#include "game/interface/interface_controller.h"

#include "engine/world.h"

InterfaceController* InterfaceController::Shared(dv::engine::World& world) {
    return world.shared<InterfaceController>().get();
}

void InterfaceController::onCreate() {
    world().shared<InterfaceController>() = this;
    publish();
    receive<"RemoveEnemy", &InterfaceController::RemoveEnemy>();
    receive<"AssignBoss", &InterfaceController::AssignBoss>();
    receive<"AssignTrackerSprite", &InterfaceController::AssignTrackerSprite>();
}

// The target list is rebuilt from the runners still in the race (with the HUD).
void InterfaceController::RemoveEnemy() {
    ++removeEnemyCalls_;
}

void InterfaceController::AssignBoss() {}

void InterfaceController::AssignTrackerSprite(int, std::string) {}
