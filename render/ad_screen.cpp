/*
 * Describes the advertisement screen as a list of drawing commands and maps a point on the canvas
 * to one of its two buttons. Drawing and hit testing use the same button rectangles, so moving one
 * moves both. The caller passes the button found by adButtonAt on to press, which tells the ad
 * service how the ad ended.
 */
#include "render/ad_screen.h"

#include "engine/ui/ui_rect.h"
#include "render/palette.h"

namespace dv::render {

namespace {
// The right and bottom edges are outside, so touching rectangles never share a point: x = 10 with
// width 5 covers 10 up to, but not including, 15.
bool inside(engine::Rect r, engine::Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

void label(std::vector<UiCommand>& out, engine::Rect r, const char* text, float size, engine::Color colour, bool bold) {
    UiCommand c{UiCommand::Kind::Text, r, colour};
    c.text = text;
    c.fontSize = size;
    c.align = engine::TextAlign::Center;
    c.bold = bold;
    out.push_back(std::move(c));
}
}  // namespace

void gatherAdScreen(services::AdKind kind, std::vector<UiCommand>& out) {
    bool rewarded = kind == services::AdKind::Rewarded;
    out.push_back({UiCommand::Kind::Rect, {0, 0, engine::kCanvasWidth, engine::kCanvasHeight}, palette::kAdBack});
    out.push_back({UiCommand::Kind::Rect, {360, 230, 1200, 480}, palette::kAdPanel, 28});
    label(out, {360, 290, 1200, 120}, rewarded ? "Rewarded advertisement" : "Advertisement", 84, palette::kAdTitle, true);
    label(out, {360, 450, 1200, 160},
          rewarded ? "Watch to the end for your reward." : "A short break between races.", 40, palette::kAdText, false);
    out.push_back({UiCommand::Kind::Rect, kAdSkipButton, palette::kAdSkip, 20});
    label(out, kAdSkipButton, "Skip", 44, palette::kAdText, true);
    out.push_back({UiCommand::Kind::Rect, kAdCompleteButton, palette::kAdComplete, 24});
    label(out, kAdCompleteButton, rewarded ? "Watched: claim reward" : "Watched", 48, palette::kAdInk, true);
}

std::optional<AdButton> adButtonAt(engine::Vec2 canvas) {
    // Skip is tested first and would win if the rectangles overlapped.
    if (inside(kAdSkipButton, canvas)) return AdButton::Skip;
    if (inside(kAdCompleteButton, canvas)) return AdButton::Complete;
    return std::nullopt;
}

void press(services::AdStandIn& ads, AdButton button) {
    if (button == AdButton::Skip) ads.skip();
    else ads.complete();
}

}  // namespace dv::render
