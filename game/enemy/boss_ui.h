#pragma once
// BossUI: an optional boss panel with a portrait and a health bar. It takes the controller of the
// object tagged "Boss" (the boss is switched on mid-race, so it keeps looking until it finds it),
// shows the dark mage's portrait when that boss is "DarkMage", fills the bar with the health left
// and hides the panel once the health is gone.
#include <string>

#include "engine/component.h"
#include "engine/ui/image.h"

class BossController;

class BossUI : public dv::engine::Component {
  public:
    dv::engine::Ref<BossController> bossBehaviour;
    dv::engine::Ref<dv::engine::SceneObject> bossUIMaster;
    dv::engine::Ref<dv::engine::Image> healthBar;
    dv::engine::Ref<dv::engine::Image> bossPhoto;
    std::string darkMagePhoto;  // sprite key of the portrait

    void onStart() override;
    void onFrame() override;

  private:
    void findBoss();
};
