#pragma once
// The window of game/client's Frontend: opens the SDL window, feeds its events to the world's
// input each frame and draws the world's latest state - the 3D course when the scene has one,
// the name plates, then the interface tree - letterboxed to 16:9.
#include <memory>
#include <string>
#include <vector>

#include "game/client/frontend.h"
#include "render/gl_scene.h"
#include "render/gl_ui.h"
#include "render/input_feed.h"
#include "render/scene_view.h"
#include "render/ui_view.h"
#include "render/window.h"

namespace dv::render {

struct FrontendSettings {
    int width = 1280, height = 720;
    bool hidden = false;  // draw without showing the window (benchmarks)
};

class SdlFrontend final : public game::Frontend {
public:
    explicit SdlFrontend(FrontendSettings settings) : settings_(settings) {}
    ~SdlFrontend() override;
    bool open(engine::World& world, std::string& error) override;
    bool pumpInput() override;
    void draw() override;
    bool screenshot(const std::filesystem::path& file, std::string& error) override;

    // One frame into the back buffer without showing it (draw() shows it).
    void render();
    const std::string& rendererName() const { return window_->rendererName(); }
    const SceneDraw& lastScene() const { return scene_; }

private:
    void updateViewport();
    void watchLane();
    FrontendSettings settings_;
    engine::World* world_ = nullptr;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlScene> glScene_;
    std::unique_ptr<GlUi> glUi_;
    std::unique_ptr<InputFeed> feed_;
    SceneView sceneView_;
    SceneDraw scene_;
    std::vector<UiCommand> ui_;
    Viewport pixels_;  // the letterbox in drawable pixels
    int lane_ = -1;
};

}  // namespace dv::render
