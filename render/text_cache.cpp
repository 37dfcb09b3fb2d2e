/*
 * Draws strings into GL textures on first request and hands out the stored one afterwards. init
 * must succeed first, since it finds the font paths that font() opens per size and weight. get()
 * stamps a run with the current frame, and endFrame() advances that count and deletes stale runs.
 * Rendering, sweeping and destruction call GL, so they need the context current.
 */
#include "render/text_cache.h"

#include <algorithm>
#include <filesystem>

#include <SDL.h>
#include <SDL_ttf.h>

namespace dv::render {

namespace {
constexpr std::uint64_t kKeepFrames = 120;

std::string firstExisting(std::initializer_list<const char*> paths) {
    for (const char* p : paths)
        if (std::filesystem::exists(p)) return p;
    return {};
}
}  // namespace

// Fonts must be closed before TTF_Quit shuts the library down.
TextCache::~TextCache() {
    for (auto& [key, run] : runs_)
        if (run.tex.texture) glDeleteTextures(1, &run.tex.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (TTF_WasInit()) TTF_Quit();
}

bool TextCache::init(std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    regular_ = firstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    bold_ = firstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
    if (regular_.empty()) {
        error = "no DejaVu Sans font (the fonts-dejavu-core package)";
        return false;
    }
    if (bold_.empty()) bold_ = regular_;
    return true;
}

_TTF_Font* TextCache::font(int pixels, bool bold) {
    // Clamped before the lookup, so sizes 3 and 6 share one font.
    pixels = std::clamp(pixels, 6, 400);
    auto key = std::make_pair(pixels, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? bold_ : regular_).c_str(), pixels);
    // A failed open is stored as null too, so it is not tried again.
    fonts_[key] = f;
    return f;
}

int TextCache::measure(const std::string& text, int pixels, bool bold) {
    int w = 0, h = 0;
    if (auto* f = font(pixels, bold); f && !text.empty()) TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return w;
}

// The reference points into a std::map, so adding runs leaves it valid; it ends when endFrame
// drops the run.
const TextTexture& TextCache::get(const std::string& text, int pixels, int wrapWidth, bool bold, int lineAlign) {
    if (text.empty()) return none_;
    auto key = std::make_tuple(text, pixels, wrapWidth, bold, lineAlign);
    auto it = runs_.find(key);
    if (it != runs_.end()) {
        it->second.lastUsed = frame_;
        return it->second.tex;
    }
    Run run;
    run.lastUsed = frame_;
    TTF_Font* f = font(pixels, bold);
    // Alignment is a setting of the shared font, so it is set before each rendering.
    if (f) TTF_SetFontWrappedAlign(f, lineAlign == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                    : lineAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* surface =
        f ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                           static_cast<Uint32>(std::max(0, wrapWidth)))
          : nullptr;
    if (surface) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(surface);
        if (rgba) {
            glGenTextures(1, &run.tex.texture);
            glBindTexture(GL_TEXTURE_2D, run.tex.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // Surface rows may be padded, so GL is told the real row length in pixels; it is reset
            // afterwards to spare other uploads.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            run.tex.width = rgba->w;
            run.tex.height = rgba->h;
            SDL_FreeSurface(rgba);
        }
    }
    // A failed rendering is stored with texture 0, so it is not repeated each frame.
    return runs_.emplace(std::move(key), run).first->second.tex;
}

void TextCache::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = runs_.begin(); it != runs_.end();) {
        // Checked every 60 frames, so a run goes after 121 to 180 unused frames: last used in
        // frame 10, it survives the sweep at 120 and goes at 180.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.tex.texture) glDeleteTextures(1, &it->second.tex.texture);
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dv::render
