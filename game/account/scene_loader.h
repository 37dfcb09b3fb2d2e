#pragma once
// SceneLoader: the loading scene. It waits 3 s, then loads the scene named in
// PlayerSave.sceneToLoad in the background, letting it activate once the load reports 0.9; the
// progress bar follows the load, and one random hint in the player's language is shown.
#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene.h"

namespace dv::engine {
class FadeGroup;
class Image;
class Text;
}  // namespace dv::engine

namespace dv::game {
// Leaves the current scene for the loading scene: starts loading "LoadingScene" held back and
// returns the check a routine polls each frame (co_await until(...)): it lets the scene activate
// once the load reports 0.9 and is true when the load is done.
std::function<bool()> loadLoadingScene(engine::World& world);
}  // namespace dv::game

class SceneLoader : public dv::engine::Component {
  public:
    static constexpr float kWaitBeforeLoad = 3.0f;
    static constexpr float kFadeInSeconds = 1.5f;

    std::shared_ptr<dv::engine::SceneLoad> sceneOperation;
    dv::engine::Ref<dv::engine::Image> progressImage;
    dv::engine::Ref<dv::engine::FadeGroup> loadingObject;
    dv::engine::Ref<dv::engine::Text> hintText;

    void onStart() override;
    void onFrame() override;

    dv::engine::Routine LoadScene(std::string scene);
    void ShowHint();
};
