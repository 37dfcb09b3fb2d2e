#pragma once
// Starting straight in a scene (`dashvale --scene SampleScene1`): the opening scene's sign-in is
// skipped, but the player still needs a profile on the backend and a logged-in session (the
// relay admits only players with a ticket the backend signed). SceneBootstrap does the login
// part of the opening scene without its screens - the device's game-services sign-in, a fresh
// proof and LoginFacet Register, the profile kept in PlayerContainer, missing preferences filled
// in - and then loads the scene. A new player keeps the game-services name as its nickname.
#include <string>

#include "engine/component.h"

namespace dv::game {

class SceneBootstrap : public engine::Component {
  public:
    static constexpr float kSignInTimeout = 30.0f;  // the machine's seconds: a network answer's deadline

    std::string scene;

    void onStart() override;

  private:
    engine::Routine SignInThenLoad();
    void fail(const std::string& why);
};

// Makes the objects that outlive every scene (as the opening scene does) and starts the
// bootstrap that loads `scene` once signed in.
void startWithSignIn(engine::World& world, const std::string& scene);

}  // namespace dv::game
