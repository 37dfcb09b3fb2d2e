#pragma once
// ActionEvents: on a tutorial action area (a "TutorialEvent" volume); names the input the area
// waits for: "left", "right", "up", "down", "tap", "ultTap", "defTap", "boss" or "wallLeft".
#include <string>

#include "engine/component.h"

class ActionEvents : public dv::engine::Component {
public:
    ActionEvents() = default;
    explicit ActionEvents(std::string direction) : actionDirection(std::move(direction)) {}
    std::string actionDirection;
};
