#pragma once
// MysteryBoxController: on each mystery box of the track. The local runner or any bot's runner
// that touches a box with a free second slot takes a random common skill from it (skill 1 in the
// tutorial); every client then plays the opening and removes the box 5.5 s later. A local runner
// with both slots full is told so and the box stays.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "game/networking/catalogue_receiver.h"
#include "game/track/renderer.h"

namespace dv::engine {
class Collider;
}

namespace dv::game {
// What a box asks of the runner that touches it. The runner (Player_Controller, game/player)
// implements it; the box finds it on the touching object.
class BoxCollector {
  public:
    virtual bool isBotRunner() const = 0;
    // The runner may take boxes now (canPlayerCollectLucky).
    virtual bool canCollectBoxes() const = 0;
    // The second skill slot is empty.
    virtual bool hasFreeSkillSlot() const = 0;
    virtual void AddNewSkillToInventory(int newSkill) = 0;
    // Tells the player both slots are full.
    virtual void showSkillListFull() = 0;

  protected:
    ~BoxCollector() = default;
};
}  // namespace dv::game

class MysteryBoxController : public dv::engine::Component, public dv::game::CatalogueReceiver<MysteryBoxController> {
public:
    static constexpr std::string_view kReceiver = "MysteryBoxController";
    static constexpr float kRemoveAfter = 5.5f;
    static constexpr int kSkillCount = 9;

    dv::engine::Ref<dv::engine::SceneObject> collectEffect;
    std::vector<dv::engine::Ref<dv::engine::SceneObject>> matToInstance;
    std::shared_ptr<dv::game::Material> matToClone;
    bool isTutorial = false;
    bool isCollected = false;

    void onCreate() override;
    void onTriggerEnter(dv::engine::Collider& other) override;
    void StartDisappearMystery();
    void DestroyObject();
};
