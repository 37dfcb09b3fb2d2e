#pragma once
// A text element: UTF-8 text drawn inside the object's UiRect.
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace dv::engine {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Component {
  public:
    Text() = default;
    explicit Text(std::string text, float fontSize = 36, TextAlign align = TextAlign::TopLeft)
        : text(std::move(text)), fontSize(fontSize), alignment(align) {}

    std::string text;
    float fontSize = 36;  // canvas units
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::TopLeft;
    bool wrap = true;
    bool raycastTarget = false;  // texts let presses through to the control under them
};

}  // namespace dv::engine
