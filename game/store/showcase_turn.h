#pragma once
// Turns the store's model on show slowly about the vertical axis, so the player sees it round.
#include "engine/component.h"

class ShowcaseTurn : public dv::engine::Component {
  public:
    float degreesPerSecond = 30.0f;
    void onFrame() override;
};
