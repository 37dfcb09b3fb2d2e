// "LoadingScene": every change between the main scenes passes here. SceneLoader loads the scene
// named in PlayerSave.sceneToLoad after its wait, with a progress bar and one hint.
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/account/scene_loader.h"
#include "game/containers/hint_container.h"
#include "game/scenes/layouts/account_layouts.h"
#include "game/scenes/scenes.h"

namespace dv::game {

void buildLoadingScene(engine::World& world) {
    world.createObject("Main Camera").setTag("MainCamera");
    world.createObject("HintContainer").addComponent<HintContainer>();

    auto ui = layout::buildLayout(world, layout::loadingSceneLayout(), "LoadingScene",
                                  layout::LabelLanguage::Preference);
    auto& loader = world.createObject("SceneLoader").addComponent<SceneLoader>();
    loader.progressImage = ui["ProgressBar"].getComponent<engine::Image>();
    loader.loadingObject = ui["LoadingObject"].getComponent<engine::FadeGroup>();
    loader.hintText = ui["HintText"].getComponent<engine::Text>();
}

}  // namespace dv::game
