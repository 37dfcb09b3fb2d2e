#pragma once
// Layout data of a scene's interface: one row per element with its rectangle (canvas units of
// 1920 x 1080, relative to the parent element), colours, font size, text and fade group, so the
// front end can draw every element and the input system can hit-test it. buildLayout() makes
// the objects; the scene builder then hands them to its components.
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace dv::game::layout {

enum class Kind {
    Panel,       // a rectangle, with an image when `background` is visible
    Label,       // a text element
    Button,      // a button with its background image and an optional "Label" child
    InputField,  // a text entry with "Text" and "Placeholder" children
};

inline constexpr engine::Color kNone{0, 0, 0, 0};

struct Element {
    std::string_view name = "";
    std::string_view parent = "";  // "" at the root of the canvas
    Kind kind = Kind::Panel;
    engine::Rect rect{};
    bool fillParent = false;
    engine::Color background = kNone;  // the element's image colour; invisible: no image
    std::string_view sprite = "";      // the image's picture by its key (render/ui_view.cpp draws it)
    bool catchesPresses = false;       // the image takes presses (panels that cover what is behind)
    bool filledImage = false;          // drawn partly, by its fill amount (progress bars)
    float fill = 1.0f;
    engine::Color textColor{1, 1, 1, 1};
    float fontSize = 0;  // 0: no text on the element
    engine::TextAlign align = engine::TextAlign::Center;
    std::string_view text = "";     // literal text (the same in every language)
    std::string_view textKey = "";  // key of the scene's text table, shown in the label's language
    bool fade = false;              // has a fade group
    float alpha = 1.0f;
    bool interactive = true;  // the fade group's interactable and blocks-input flags
    bool active = true;
    int sortOrder = 0;  // roots only: higher draws above
    std::string_view table = "";  // the text table of textKey when not the scene's own
};

// How labels with a textKey choose their language: by the device (the login scene, which
// speaks the device's language) or by the "Language" preference.
enum class LabelLanguage { Device, Preference };

class Built {
  public:
    engine::SceneObject& operator[](std::string_view name) const;
    // "UsernameInputField/Text" finds the child made by the builder.
    engine::SceneObject* find(std::string_view name) const;
    template <typename T>
    T& get(std::string_view name) const {
        auto* c = (*this)[name].getComponent<T>();
        return *c;
    }
    std::map<std::string, engine::SceneObject*, std::less<>> objects;
};

// Elements whose parent is "" go under `root` (the canvas when null).
Built buildLayout(engine::World& world, std::span<const Element> elements, std::string_view textTable,
                  LabelLanguage language, engine::SceneObject* root = nullptr);

}  // namespace dv::game::layout
