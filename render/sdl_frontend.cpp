/*
 * Runs the game's window from opening to the last frame. open() must succeed before any other
 * call, because the rest use world_, window_ and feed_ unchecked. After that each frame is
 * pumpInput(), then draw(), which refills scene_ and ui_ from the world and hands both to GL. The
 * letterbox is held twice, in window units for input and in drawable pixels for GL, and
 * updateViewport() keeps the two in step.
 */
#include "render/sdl_frontend.h"

#include <chrono>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/ui/ui_rect.h"
#include "engine/world.h"
#include "game/player/player_controller.h"
#include "render/ad_screen.h"
#include "render/palette.h"
#include "render/png_file.h"

namespace dv::render {

// Also runs after open() failed or was never called, so each step allows for members that were not
// set. The world must still be alive if a log subscription was made, since that callback holds
// this object's address.
SdlFrontend::~SdlFrontend() {
    if (world_ && logSubscription_ >= 0) world_->log().unsubscribe(logSubscription_);
    // GL objects go before their context.
    glUi_.reset();
    glScene_.reset();
    if (window_) SDL_StopTextInput();
    window_.reset();
}

bool SdlFrontend::open(engine::World& world, std::string& error) {
    world_ = &world;
    window_ = Window::open(settings_.width, settings_.height, "Dashvale", settings_.hidden, error);
    if (!window_) return false;
    glScene_ = std::make_unique<GlScene>();
    glUi_ = std::make_unique<GlUi>();
    if (!glScene_->init(error) || !glUi_->init(error)) return false;
    feed_ = std::make_unique<InputFeed>(world);
    // Needs both window_ and feed_, so it comes after they are made.
    updateViewport();
    SDL_StartTextInput();
    log::info("render", "window {}x{} on {}", settings_.width, settings_.height, window_->rendererName());
    std::string why;
    if (!sound_.open(why)) log::warning("sound", "the game runs silent: {}", why);
    // Starting from the present count keeps vibrations from before the window opened from shaking
    // the first frame.
    vibrations_ = world.app().vibrations();
    logSubscription_ = world.log().subscribe([this](const log::Line& line) {
        if (line.level != log::Level::Warning) logLines_.add(line.text);
    });
    return true;
}

// On a high-density display the two sizes differ: a 1280x720 window may have a 2560x1440 drawable.
// Mouse events come in the first unit, GL works in the second.
void SdlFrontend::updateViewport() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    window_->windowSize(ww, wh);
    window_->drawableSize(dw, dh);
    windowBox_ = letterbox(ww, wh);
    feed_->setViewport(windowBox_);
    pixels_ = letterbox(dw, dh);
}

bool SdlFrontend::pumpInput() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateViewport();
        // A quit request bypasses the ad, so the window can be closed while one is up.
        if (e.type != SDL_QUIT && handleAdInput(e)) continue;
        if (!feed_->handle(e)) open = false;
    }
    return open;
}

// While an ad is up it takes the pointer and the keys: its buttons, Escape to skip, Enter to
// complete. Nothing reaches the game under it.
bool SdlFrontend::handleAdInput(const SDL_Event& e) {
    auto* ads = world_->findSystem<services::AdStandIn>();
    if (!ads || !ads->showing()) return false;
    if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && windowBox_.width > 0) {
        // For a box 640 wide at x = 100, a click at x = 420 gives 320 * kCanvasWidth / 640, the
        // middle of the canvas. One scale serves both axes, so the box must keep the canvas's
        // proportions.
        float scale = engine::kCanvasWidth / static_cast<float>(windowBox_.width);
        engine::Vec2 canvas{(static_cast<float>(e.button.x) - static_cast<float>(windowBox_.x)) * scale,
                            (static_cast<float>(e.button.y) - static_cast<float>(windowBox_.y)) * scale};
        if (auto button = adButtonAt(canvas)) press(*ads, *button);
    } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
        ads->skip();
    } else if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
        ads->complete();
    }
    // Input is swallowed even when it pressed nothing; other events, such as window changes, still
    // go on to the feed.
    return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
           e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION || e.type == SDL_KEYDOWN ||
           e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
}

// One line each time the local runner changes lane: what a player sees, for the logs.
void SdlFrontend::watchLane() {
    auto* local = world_->findWithTag("LocalPlayer");
    auto* pc = local ? local->getComponent<Player_Controller>() : nullptr;
    if (!pc || pc->currentLaneNumber == lane_) return;
    // lane_ starts at -1, so the first lane seen is stored without a log line.
    if (lane_ >= 0) log::info("render", "local runner now in lane {}", pc->currentLaneNumber + 1);
    lane_ = pc->currentLaneNumber;
}

namespace {
constexpr double kShakeSeconds = 0.35;
}

// Each vibration the game asks for shakes the view for a moment.
void SdlFrontend::watchVibration() {
    int now = world_->app().vibrations();
    // Several vibrations between two frames make one shake; one that comes during a shake restarts
    // it at full length.
    if (now == vibrations_) return;
    vibrations_ = now;
    shakeUntil_ = world_->clock().realTime() + kShakeSeconds;
    log::info("render", "vibration shown as a shake");
}

void SdlFrontend::shake(CameraView& camera) const {
    double now = world_->clock().realTime();
    if (now >= shakeUntil_) return;
    // Falls from 1 to 0 over the shake: 0.07 s in, 0.28 / 0.35 = 0.8, so the sideways swing is at
    // most 0.112. Eye and target get the same offset, so the view slides without turning.
    float left = static_cast<float>((shakeUntil_ - now) / kShakeSeconds);
    float t = static_cast<float>(now);
    glm::vec3 offset{0.14f * left * std::sin(t * 83.0f), 0.10f * left * std::cos(t * 67.0f), 0};
    camera.eye += offset;
    camera.target += offset;
}

void SdlFrontend::render() {
    engine::World& w = *world_;
    int dw = 0, dh = 0;
    window_->drawableSize(dw, dh);
    if (letterbox(dw, dh).width != pixels_.width) updateViewport();
    glViewport(0, 0, dw, dh);
    // glClear obeys the scissor, so it must be off for the bars outside the letterbox to be
    // painted.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(palette::kLetterbox.r, palette::kLetterbox.g, palette::kLetterbox.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // GL's viewport counts rows from the bottom.
    glViewport(pixels_.x, dh - pixels_.y - pixels_.height, pixels_.width, pixels_.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(pixels_.x, dh - pixels_.y - pixels_.height, pixels_.width, pixels_.height);
    engine::Vec2 size{static_cast<float>(pixels_.width), static_cast<float>(pixels_.height)};
    float aspect = size.x / std::max(1.0f, size.y);

    using Ms = std::chrono::duration<double, std::milli>;
    auto start = std::chrono::steady_clock::now();
    sceneView_.gather(w, scene_);
    // Comes before gatherPlates(), which projects with this camera, so the plates shake along with
    // the runners.
    shake(scene_.camera);
    ui_.clear();
    gatherPlates(aspect);
    gatherUi(w, w.clock().realTime(), ui_, &logLines_);
    if (auto* ads = w.findSystem<services::AdStandIn>(); ads && ads->showing()) gatherAdScreen(*ads->showing(), ui_);
    auto gathered = std::chrono::steady_clock::now();
    if (scene_.has3d) {
        glScene_->draw(scene_, aspect);
    }
    glUi_->draw(ui_, size);
    glDisable(GL_SCISSOR_TEST);
    times_ = {Ms(gathered - start).count(), Ms(std::chrono::steady_clock::now() - gathered).count()};
}

// Name plates over the rivals, where they are in front of the camera (under the interface).
void SdlFrontend::gatherPlates(float aspect) {
    if (!scene_.has3d) return;
    glm::mat4 vp = scene_.camera.viewProjection(aspect);
    for (const auto& plate : scene_.plates) {
        glm::vec4 clip = vp * glm::vec4(plate.at, 1);
        // Drops points behind or almost at the eye, where dividing by w would mirror them or blow
        // them up.
        if (clip.w <= 0.1f) continue;
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        if (std::abs(ndc.x) > 1.1f || std::abs(ndc.y) > 1.1f) continue;
        // Canvas y grows downward while ndc y grows upward: ndc (0, 0.5) lands at half the width
        // and a quarter of the height.
        addPlate(ui_, {(ndc.x * 0.5f + 0.5f) * engine::kCanvasWidth, (0.5f - ndc.y * 0.5f) * engine::kCanvasHeight},
                 plate.text, plate.dogtag);
    }
}

void SdlFrontend::draw() {
    watchLane();
    // Runs before render() so that a new vibration already shows in this frame.
    watchVibration();
    sound_.update(*world_);
    render();
    window_->swap();
}

bool SdlFrontend::screenshot(const std::filesystem::path& file, std::string& error) {
    // Draws a fresh frame and reads it without a swap, as the back buffer's content is undefined
    // after one.
    render();
    std::vector<unsigned char> rgb;
    int w = 0, h = 0;
    window_->readPixels(rgb, w, h);
    return writePng(file, w, h, rgb, error);
}

}  // namespace dv::render
