#pragma once
// CustomizeMenuManager: the page's four category tabs (character, skin, animation, dog tag),
// each with an "on" and an "off" image and a list. One tab is on at a time: its "on" image and
// list show, the other tabs show their "off" images.
#include <array>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

class CustomizeMenuManager : public dv::engine::Component {
  public:
    struct Tab {
        dv::engine::Ref<dv::engine::SceneObject> on, off, list;
    };
    enum Index { kCharacter, kSkin, kAnimation, kDogtag };
    std::array<Tab, 4> tabs;

    void onStart() override { select(kCharacter); }
    void CharackterOffBtn() { select(kCharacter); }
    void SkinOffBtn() { select(kSkin); }
    void AnimationOffBtn() { select(kAnimation); }
    void DogtagOffBtn() { select(kDogtag); }

    int selected() const { return selected_; }

  private:
    void select(int index);
    int selected_ = kCharacter;
};
