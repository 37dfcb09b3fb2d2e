/*
 * Takes the player from one scene to the next by way of a loading scene. loadLoadingScene brings
 * that scene in; its SceneLoader then starts the load routine, fades its group in and picks a
 * hint. LoadScene keeps the running load in sceneOperation, which onFrame reads for the bar, so
 * the bar is left alone until the first wait is over.
 */
#include "game/account/scene_loader.h"

#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/account/player_save.h"
#include "game/containers/preference_keys.h"
#include "game/containers/hint_container.h"

std::function<bool()> dv::game::loadLoadingScene(dv::engine::World& world) {
    auto load = world.scenes().loadAsync("LoadingScene");
    load->allowSceneActivation = false;
    // The lambda captures its own copy of load, so the handle outlives this function. Activation
    // is released from inside the check, so the caller has to keep polling it.
    return [load] {
        if (load->progress >= 0.9f) load->allowSceneActivation = true;  // loaded, ready to activate
        return load->isDone;
    };
}

void SceneLoader::onStart() {
    auto* save = PlayerSave::Shared(world());
    std::string target = save ? save->sceneToLoad : std::string();
    startRoutine(LoadScene(target));
    if (auto* group = loadingObject.get()) group->fadeTo(1.0f, kFadeInSeconds);
    ShowHint();
}

void SceneLoader::ShowHint() {
    auto* container = HintContainer::Shared(world());
    auto* text = hintText.get();
    if (!container || !text) return;
    const auto* hints = container->hintsFor(PrefKeys::text(world().prefs(), PrefKeys::Language));
    if (!hints || hints->empty()) return;
    // The upper bound of range is left out: four hints give an index from 0 to 3.
    text->text = (*hints)[static_cast<size_t>(random().range(0, static_cast<int>(hints->size())))];
}

dv::engine::Routine SceneLoader::LoadScene(std::string scene) {
    co_await dv::engine::wait(kWaitBeforeLoad);
    if (world().scenes().buildIndex(scene) < 0) {
        // The build has no such scene: the load fails and the player stays here.
        log().error("loading", "cannot load scene \"{}\": the build has no such scene", scene);
        co_return;
    }
    sceneOperation = world().scenes().loadAsync(scene);
    while (!sceneOperation->isDone) {
        if (sceneOperation->progress >= 0.9f) sceneOperation->allowSceneActivation = true;
        co_await dv::engine::nextFrame();
    }
}

void SceneLoader::onFrame() {
    auto* bar = progressImage.get();
    if (!bar || !sceneOperation) return;
    bar->setFillAmount(sceneOperation->isDone ? 1.0f : sceneOperation->progress);
}
