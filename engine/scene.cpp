/*
 * Switches scenes by clearing the old scene's objects, then running the new builder and the
 * listeners. A load requested during a tick is parked and carried out by endOfTick(), so objects
 * are not cleared in the middle of the tick's work. A parked plain load goes first, and an
 * asynchronous one then waits for a later tick.
 */
#include "engine/scene.h"

#include "engine/world.h"

namespace dv::engine {

void SceneManager::add(std::string name, Builder builder) { scenes_.push_back({std::move(name), std::move(builder)}); }

int SceneManager::buildIndex(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::load(std::string_view name) {
    if (buildIndex(name) < 0) {
        world_.log().error("scene", "no scene named {}", name);
        return;
    }
    pending_ = std::string(name);
    if (!world_.inTick()) {
        std::string n = std::exchange(pending_, {});
        activate(n);
    }
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoad>();
    op->scene = std::string(name);
    if (buildIndex(name) < 0) {
        world_.log().error("scene", "no scene named {}", name);
        return op;
    }
    async_ = op;
    asyncFrames_ = 0;
    return op;
}

void SceneManager::endOfTick() {
    if (!pending_.empty()) {
        // Emptied before activating, so a load() requested by the builder or a listener is not
        // wiped afterwards.
        std::string n = std::exchange(pending_, {});
        activate(n);
        return;
    }
    if (!async_) return;
    // With loadFrames_ at 3, successive calls report 0.3, 0.6 and 0.9, and the fourth is the
    // earliest that can activate.
    if (asyncFrames_ < loadFrames_) {
        ++asyncFrames_;
        // The last loading frame reports exactly 0.9 (the division can land just below it).
        async_->progress = asyncFrames_ == loadFrames_
                               ? 0.9f
                               : 0.9f * static_cast<float>(asyncFrames_) / static_cast<float>(loadFrames_);
        return;
    }
    if (!async_->allowSceneActivation) return;
    // Moved out first, so a loadAsync() started by the new scene's builder keeps its place in
    // async_.
    auto op = std::move(async_);
    activate(op->scene);
    op->progress = 1.0f;
    op->isDone = true;
}

void SceneManager::activate(const std::string& name) {
    int index = buildIndex(name);
    world_.destroySceneObjects();
    world_.setActiveSceneHandle(world_.activeSceneHandle() + 1);
    active_ = name;
    world_.log().info("scene", "loading {}", name);
    world_.beginCallbacks();
    scenes_[index].builder(world_);
    for (auto& fn : listeners_) fn(name);
    world_.endCallbacks();
}

}  // namespace dv::engine
