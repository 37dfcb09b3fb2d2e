#pragma once
// The window of game/client's Frontend: opens the SDL window, feeds its events to the world's
// input each frame and draws the world's latest state - the 3D course when the scene has one,
// the name plates, then the interface tree - letterboxed to 16:9 - and plays its sound (the
// mixer). A device vibration shows as a short shake of the view; an ad the ad stand-in shows
// covers everything with its placeholder screen (ad_screen.h).
#include <memory>
#include <string>
#include <vector>

#include "game/client/frontend.h"
#include "render/gl_scene.h"
#include "render/gl_ui.h"
#include "render/input_feed.h"
#include "render/scene_view.h"
#include "render/sound_mixer.h"
#include "render/ui_view.h"
#include "render/window.h"

namespace dv::render {

// Where the last frame's time went (milliseconds): walking the world into draw lists (3D and
// interface), and handing them to GL (the rasteriser may still be working when it returns).
struct FrameTimes {
    double gather = 0, submit = 0;
};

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
    const SoundMixer& sound() const { return sound_; }
    const FrameTimes& lastTimes() const { return times_; }

private:
    void updateViewport();
    void watchLane();
    void watchVibration();
    void gatherPlates(float aspect);
    bool handleAdInput(const SDL_Event& e);
    void shake(CameraView& camera) const;
    FrontendSettings settings_;
    engine::World* world_ = nullptr;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlScene> glScene_;
    std::unique_ptr<GlUi> glUi_;
    std::unique_ptr<InputFeed> feed_;
    SceneView sceneView_;
    SceneDraw scene_;
    std::vector<UiCommand> ui_;
    LogLines logLines_;
    int logSubscription_ = -1;
    Viewport pixels_;     // the letterbox in drawable pixels
    Viewport windowBox_;  // and in the window's event units
    int lane_ = -1;
    SoundMixer sound_;
    FrameTimes times_;
    int vibrations_ = 0;
    double shakeUntil_ = 0;  // real time
};

}  // namespace dv::render
