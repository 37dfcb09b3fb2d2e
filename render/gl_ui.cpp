/*
 * Turns a list of interface commands into textured triangles gathered in one vertex batch. draw()
 * sets the GL state and walks the commands in order: text goes through drawText() and the text
 * cache, while other shapes use a single white texel, so one shader serves both. Each path names
 * its texture with texture() before it calls quad(), because the batch holds quads of one texture
 * at a time and flush() draws them with bound_. init() must have succeeded before the first
 * draw().
 */
#include "render/gl_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_rect.h"
#include "render/palette.h"

namespace dv::render {

namespace {
// Positions arrive in pixels with y down, while clip space has y up, hence the flip: in a 1280 by
// 720 view, pixel (320, 180) lands at (-0.5, 0.5).
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;
uniform vec2 uSize;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPos.x / uSize.x * 2.0 - 1.0, 1.0 - aPos.y / uSize.y * 2.0, 0.0, 1.0);
}
)";

// vLocal: the pixel's offset from the rectangle's centre; vShape: half size and corner radius.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    float r = vShape.z;
    vec2 q = abs(vLocal) - vShape.xy + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float edge = clamp(0.5 - d, 0.0, 1.0);
    vec4 t = texture(uTexture, vUv);
    outColor = vec4(vColor.rgb * t.rgb, vColor.a * t.a * edge);
}
)";

// Floats per vertex: 2 position, 2 texture, 4 colour, 2 local offset, 3 shape. The shader's
// locations, the sizes in init() and the list in quad() must agree on this order and sum.
constexpr int kFloats = 13;

// Column and row of an alignment: 0 start, 1 middle, 2 end.
void alignOf(engine::TextAlign align, int& col, int& row) {
    // A value outside these nine leaves both outputs as they were, so the caller sets them first.
    switch (align) {
        case engine::TextAlign::TopLeft: col = 0, row = 0; break;
        case engine::TextAlign::Top: col = 1, row = 0; break;
        case engine::TextAlign::TopRight: col = 2, row = 0; break;
        case engine::TextAlign::Left: col = 0, row = 1; break;
        case engine::TextAlign::Center: col = 1, row = 1; break;
        case engine::TextAlign::Right: col = 2, row = 1; break;
        case engine::TextAlign::BottomLeft: col = 0, row = 2; break;
        case engine::TextAlign::Bottom: col = 1, row = 2; break;
        case engine::TextAlign::BottomRight: col = 2, row = 2; break;
    }
}
}  // namespace

GlUi::~GlUi() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (white_) glDeleteTextures(1, &white_);
}

// The program and the text cache come first, so if either fails, vao_, vbo_ and white_ are still 0
// and the destructor skips them.
bool GlUi::init(std::string& error) {
    if (!program_.build(kVertex, kFragment, error)) return false;
    if (!text_.init(error)) return false;
    uSize_ = program_.uniform("uSize");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloats * sizeof(float);
    const int sizes[] = {2, 2, 4, 2, 3};
    int offset = 0;
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(i));
        // Records the layout and the current vbo_ in the vertex array, so flush() need not repeat
        // it. The colour, for one, starts after 4 floats, at byte 16 of a 52-byte vertex.
        glVertexAttribPointer(static_cast<GLuint>(i), sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<std::size_t>(offset) * sizeof(float)));
        offset += sizes[i];
    }
    glBindVertexArray(0);
    // Sampling white leaves the vertex colour unchanged when the shader multiplies the two.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with this one level alone the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// The waiting quads belong to the old texture, so they are drawn before bound_ changes.
void GlUi::texture(GLuint tex) {
    if (tex == bound_) return;
    flush();
    bound_ = tex;
}

// Empty rectangles are dropped. The radius is held to half the shorter side: 100 by 40 with radius
// 30 gets 20.
void GlUi::quad(engine::Rect r, engine::Color top, engine::Color bottom, float radius, engine::Rect uv) {
    if (r.width <= 0 || r.height <= 0) return;
    float hw = r.width / 2, hh = r.height / 2;
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    auto vertex = [&](float fx, float fy) {
        // fx and fy pick a corner (0 or 1). The local offset runs from minus to plus half the
        // size, and its interpolated value gives the fragment shader each pixel's distance to the
        // rounded edge.
        engine::Color c = fy < 0.5f ? top : bottom;
        vertices_.insert(vertices_.end(), {r.x + fx * r.width, r.y + fy * r.height, uv.x + fx * uv.width,
                                           uv.y + fy * uv.height, c.r, c.g, c.b, c.a, (fx - 0.5f) * r.width,
                                           (fy - 0.5f) * r.height, hw, hh, radius});
    };
    vertex(0, 0), vertex(1, 0), vertex(1, 1);
    vertex(0, 0), vertex(1, 1), vertex(0, 1);
}

void GlUi::flush() {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, bound_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Giving the buffer new storage each time lets the driver avoid waiting for a draw that still
    // reads the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloats));
    glBindVertexArray(0);
    vertices_.clear();
}

void GlUi::drawText(const UiCommand& c, float scale) {
    int pixels = static_cast<int>(std::lround(c.fontSize * scale));
    // Text this small is skipped together with its caret.
    if (pixels < 4) return;
    engine::Rect r{c.rect.x * scale, c.rect.y * scale, c.rect.width * scale, c.rect.height * scale};
    // Words wrap; one word never breaks (it shrinks to fit below).
    int wrap = c.wrap && c.text.find(' ') != std::string::npos ? static_cast<int>(r.width) : 0;
    int col = 0, row = 0;  // 0 start, 1 middle, 2 end
    alignOf(c.align, col, row);
    const TextTexture& t = text_.get(c.text, pixels, wrap, c.bold, col);  // lines aligned as the block
    float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    // An empty text still gets a line height, so its caret goes through the same fit: 20 pixels
    // count as 24.
    if (c.text.empty()) h = static_cast<float>(pixels) * 1.2f;
    // Too big for its rectangle: shrink to fit rather than spill over.
    float fit = 1;
    if (w > r.width && w > 0) fit = std::min(fit, r.width / w);
    if (h > r.height * 1.15f && h > 0) fit = std::min(fit, r.height * 1.15f / h);
    // The shrinking stops at 0.4: in a 150 wide rectangle, a 300 wide text is halved, but a 600
    // wide one is drawn 240 wide.
    fit = std::max(fit, 0.4f);
    w *= fit, h *= fit;
    // The free space is shared out by alignment: 120 spare pixels shift the text by 0, 60 or 120.
    // Whole pixels keep unscaled glyphs sharp.
    float x = std::round(r.x + (r.width - w) * col / 2), y = std::round(r.y + (r.height - h) * row / 2);
    if (t.texture) {
        texture(t.texture);
        quad({x, y, w, h}, c.color, c.color, 0, {0, 0, 1, 1});
    }
    if (c.caret) {
        float caretX = c.text.empty() ? x : x + w + 2;
        float ch = static_cast<float>(pixels) * 1.1f * fit;
        texture(white_);
        quad({caretX, r.y + (r.height - ch) / 2, std::max(2.0f, 3 * scale), ch}, palette::kCaret, palette::kCaret, 0,
             {0, 0, 1, 1});
    }
}

void GlUi::draw(const std::vector<UiCommand>& commands, engine::Vec2 size) {
    // The width alone sets the scale for both axes, so the viewport must have the canvas's
    // proportions.
    float scale = size.x / engine::kCanvasWidth;
    program_.use();
    glUniform2f(uSize_, size.x, size.y);
    // Without a depth test, later commands cover earlier ones. This state is still set on return.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    bound_ = 0;
    for (const auto& c : commands) {
        if (c.kind == UiCommand::Kind::Text) {
            drawText(c, scale);
            continue;
        }
        engine::Rect r{c.rect.x * scale, c.rect.y * scale, c.rect.width * scale, c.rect.height * scale};
        float radius = c.kind == UiCommand::Kind::Circle ? std::min(r.width, r.height) / 2 : c.radius * scale;
        texture(white_);
        quad(r, c.color, c.color, radius, {0, 0, 1, 1});
    }
    // No texture change follows the last batch, so it is drawn here, before endFrame(), as it may
    // still use one of the cache's textures.
    flush();
    text_.endFrame();
}

}  // namespace dv::render
