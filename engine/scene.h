#pragma once
// The scenes of the build, by name and build index. Loading a scene destroys every object of the
// scene being left except those kept across scenes, then runs the new scene's builder.
// An asynchronous load reports progress 0..0.9 while it loads; it holds at 0.9 while activation
// is held back, and reaches 1 (done) when the new scene is active.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dv::engine {

class World;

struct SceneLoad {
    std::string scene;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class SceneManager {
public:
    using Builder = std::function<void(World&)>;
    explicit SceneManager(World& world) : world_(world) {}

    // Build index = order of registration.
    void add(std::string name, Builder builder);
    int buildIndex(std::string_view name) const;
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    const std::string& sceneName(int buildIndex) const { return scenes_.at(buildIndex).name; }

    const std::string& activeScene() const { return active_; }
    int activeBuildIndex() const { return buildIndex(active_); }
    // Loads at the end of the current tick (at once outside a tick). Unknown names log an error.
    void load(std::string_view name);
    void load(int buildIndex) { load(sceneName(buildIndex)); }
    std::shared_ptr<SceneLoad> loadAsync(std::string_view name);
    // Frames an asynchronous load takes to reach 0.9.
    void setLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }
    // Listeners hear each activated scene's name (the client's `--until` uses it).
    void onActivated(std::function<void(const std::string&)> fn) { listeners_.push_back(std::move(fn)); }

    // Called by the world at the end of each tick.
    void endOfTick();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    void activate(const std::string& name);

    World& world_;
    std::vector<Entry> scenes_;
    std::string active_;
    std::string pending_;
    std::shared_ptr<SceneLoad> async_;
    int asyncFrames_ = 0;
    int loadFrames_ = 3;
    std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace dv::engine
