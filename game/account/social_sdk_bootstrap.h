#pragma once
// SocialSdkBootstrap: starts the social-network SDK when the opening scene is created and
// reports the app's activation to it. While the SDK covers the game, the game's clock stands.
#include "engine/component.h"

class SocialSdkBootstrap : public dv::engine::Component {
  public:
    void onCreate() override;
};
