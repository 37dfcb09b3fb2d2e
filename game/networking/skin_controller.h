#pragma once
// SkinController: on each character model of the runner template, the skin objects of that
// character by skin number (inactive until DeployCharacter picks one).
#include <vector>

#include "engine/component.h"

class SkinController : public dv::engine::Component {
  public:
    std::vector<dv::engine::Ref<dv::engine::SceneObject>> skinList;
};
