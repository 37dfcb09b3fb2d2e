#pragma once
// StartAnim: opens the race scene. It fades the gameplay black fade in and out, and 1.1 s after
// the start swaps the start camera for the inspector camera and connects the match room; then
// it removes itself.
#include "engine/component.h"

namespace dv::game {
class MatchRoom;
}

class StartAnim : public dv::engine::Component {
  public:
    static constexpr float kConnectAt = 1.1f, kRemoveAt = 1.2f;

    dv::engine::Ref<dv::engine::SceneObject> StartCamera;
    dv::engine::Ref<dv::engine::SceneObject> InspectorCamera;
    dv::engine::Ref<dv::game::MatchRoom> networking;

    void onStart() override;

  private:
    void beginConnection();
    void removeSelf();
};
