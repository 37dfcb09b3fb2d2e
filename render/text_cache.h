#pragma once
// Text as GL textures: SDL2_ttf renders each run of text (one string at one pixel size, wrap
// width and weight) once in white with DejaVu Sans, which covers the seven languages; the
// drawing tints it. Runs unused for a while are dropped.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include <epoxy/gl.h>

struct _TTF_Font;

namespace dv::render {

struct TextTexture {
    GLuint texture = 0;
    int width = 0, height = 0;  // pixels
};

class TextCache {
public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    // Finds the fonts; false with the reason.
    bool init(std::string& error);
    // The texture of `text` at `pixels` size, wrapped at `wrapWidth` pixels (0: only at line
    // breaks), its lines aligned left (0), centred (1) or right (2). An empty texture for empty
    // text or a font failure.
    const TextTexture& get(const std::string& text, int pixels, int wrapWidth, bool bold, int lineAlign = 0);
    // Width in pixels of `text` on one line.
    int measure(const std::string& text, int pixels, bool bold);
    // Drops what was not used since the last call but one.
    void endFrame();
    std::size_t size() const { return runs_.size(); }

private:
    _TTF_Font* font(int pixels, bool bold);
    std::string regular_, bold_;
    std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
    struct Run {
        TextTexture tex;
        std::uint64_t lastUsed = 0;
    };
    std::map<std::tuple<std::string, int, int, bool, int>, Run> runs_;
    std::uint64_t frame_ = 0;
    TextTexture none_;
};

}  // namespace dv::render
