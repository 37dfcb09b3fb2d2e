/*
 * Opens the SDL window with its OpenGL context, fits the 16:9 picture into it and reads finished
 * frames back as pixels. Window::open() first asks displayProblem(), then starts SDL video, sets
 * the context attributes, creates the window and creates the context, in that order. A failed step
 * returns null with the reason in `error`, and the destructor releases what was already made.
 */
#include "render/window.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <epoxy/gl.h>

namespace dv::render {

namespace {
// A variable set to an empty value counts as not set.
bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

Viewport letterbox(int width, int height) {
    // A window without area gives an all-zero viewport, so callers must expect a width and height
    // of 0.
    if (width <= 0 || height <= 0) return {};
    // 16:9 by whole pixels: as wide as the window allows, else as tall.
    int w = width, h = width * 9 / 16;
    // A window of 2000 x 900 would need 1125 rows, so h becomes 900 and w 1600, leaving 200 pixels
    // on each side.
    if (h > height) {
        h = height;
        w = height * 16 / 9;
    }
    return {(width - w) / 2, (height - h) / 2, w, h};
}

std::string displayProblem() {
    if (set("DISPLAY") || set("WAYLAND_DISPLAY")) return "";
    if (const char* driver = std::getenv("SDL_VIDEODRIVER");
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "kmsdrm") == 0))
        return "";
    return "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
}

std::unique_ptr<Window> Window::open(int width, int height, const std::string& title, bool hidden,
                                     std::string& error) {
    if (error = displayProblem(); !error.empty()) return nullptr;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes while creating the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    std::unique_ptr<Window> w(new Window);
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_GL_SetSwapInterval(0);  // the main loop paces the frames
    if (const auto* r = glGetString(GL_RENDERER)) w->renderer_ = reinterpret_cast<const char*>(r);
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }
void Window::windowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }
void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::readPixels(std::vector<unsigned char>& rgb, int& width, int& height) const {
    drawableSize(width, height);
    std::vector<unsigned char> rows(static_cast<std::size_t>(width) * height * 3);
    // GL pads rows to 4 bytes by default: at a width of 1001, each row of 3003 bytes would take
    // 3004 and overrun `rows`.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    rgb.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y)  // GL's rows start at the bottom
        std::memcpy(rgb.data() + stride * y, rows.data() + stride * (height - 1 - y), stride);
}

}  // namespace dv::render
