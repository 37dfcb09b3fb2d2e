#pragma once
// Draws interface commands (ui_view.h) into the current viewport: rounded rectangles and discs
// with smooth edges, and texts from the text cache, batched until the texture changes.
#include <string>
#include <vector>

#include "engine/math.h"
#include "render/gl_program.h"
#include "render/text_cache.h"
#include "render/ui_view.h"

namespace dv::render {

class GlUi {
public:
    GlUi() = default;
    ~GlUi();
    GlUi(const GlUi&) = delete;
    GlUi& operator=(const GlUi&) = delete;
    bool init(std::string& error);
    // `size`: the viewport in pixels; the canvas scales uniformly into it.
    void draw(const std::vector<UiCommand>& commands, engine::Vec2 size);
    TextCache& text() { return text_; }

private:
    void quad(engine::Rect r, engine::Color top, engine::Color bottom, float radius, engine::Rect uv);
    void texture(GLuint tex);
    void flush();
    void drawText(const UiCommand& c, float scale);
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0, bound_ = 0;
    GLint uSize_ = -1;
    std::vector<float> vertices_;
    TextCache text_;
};

}  // namespace dv::render
