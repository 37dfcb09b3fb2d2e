#pragma once
// The SDL window with its OpenGL 3.3 core context (24-bit depth, double-buffered). The canvas
// keeps 16:9: viewport() is the largest 16:9 rectangle centred in the window, the rest black.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

struct SDL_Window;

namespace dv::render {

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, origin at the window's top left
};
// The 16:9 letterbox of a window of `width` x `height`.
Viewport letterbox(int width, int height);

class Window {
public:
    // False with the reason (no display, no GL 3.3); `hidden` keeps it off screen (benchmarks).
    static std::unique_ptr<Window> open(int width, int height, const std::string& title, bool hidden,
                                        std::string& error);
    ~Window();
    SDL_Window* sdl() const { return window_; }
    // The drawable size in pixels, and the window's size in the units of its mouse events.
    void drawableSize(int& width, int& height) const;
    void windowSize(int& width, int& height) const;
    void swap();
    // The back buffer as RGB rows from the top (call before swap()).
    void readPixels(std::vector<unsigned char>& rgb, int& width, int& height) const;
    const std::string& rendererName() const { return renderer_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string renderer_;
};

// Why no window can open here, or "" when one may: neither X11 nor Wayland is named and SDL is
// not told to draw off screen.
std::string displayProblem();

}  // namespace dv::render
