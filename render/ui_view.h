#pragma once
// The interface tree as a list of drawing commands in canvas units (1920 x 1080), back to
// front, gathered without touching GL: rounded rectangles, texts, circles. Every element of
// engine/ui that has a rectangle becomes commands here: images (plain or by sprite key, filled
// partly), texts, buttons in their normal, pressed and disabled looks, sliders, toggles, input
// fields with their caret, and the touch markers; fade groups multiply the opacity.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ui/text.h"

namespace dv::engine {
class World;
}

namespace dv::render {

struct UiCommand {
    enum class Kind { Rect, Text, Circle };
    UiCommand() = default;
    UiCommand(Kind kind, engine::Rect rect, engine::Color color, float radius = 0)
        : kind(kind), rect(rect), color(color), radius(radius) {}
    Kind kind = Kind::Rect;
    engine::Rect rect;  // canvas units
    engine::Color color;
    float radius = 0;  // rounded corners, canvas units
    // Texts.
    std::string text;
    float fontSize = 0;
    engine::TextAlign align = engine::TextAlign::TopLeft;
    bool wrap = false;
    bool caret = false;  // a blinking caret after the text (the field being edited)
    bool bold = false;
};

// The text a Text element shows, without the zero-width space input fields append.
std::string shownText(const std::string& text);

// The newest lines of the world's log (without warnings, as the game copies them), oldest first.
// The game copies log lines into a text one after the other with nothing between them; a text
// that ends with the newest of these lines is shown one line each.
class LogLines {
  public:
    static constexpr std::size_t kKept = 64;
    static constexpr std::size_t kShown = 4;
    void add(std::string line);
    // `text` shown as its newest log lines, one a line (at most kShown, newest last), when it
    // is such a copy: it ends with the newest line and is made of kept lines only, or at least of
    // three. Otherwise nothing.
    std::optional<std::string> asLines(std::string_view text) const;

  private:
    std::deque<std::string> lines_;
};

// Gathers the whole interface of `world`; `time` drives the caret's blink; `log`, when given,
// turns copies of the log into lines.
void gatherUi(engine::World& world, double time, std::vector<UiCommand>& out, const LogLines* log = nullptr);

// A label with a dark rounded back, centred on `at` (canvas units), with the dog tag `dogtag`
// (a sprite key; none when "") at its left: the runners' name plates.
void addPlate(std::vector<UiCommand>& out, engine::Vec2 at, const std::string& text, const std::string& dogtag = {});

}  // namespace dv::render
