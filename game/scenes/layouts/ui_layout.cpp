/*
 * Turns layout rows into live UI objects in a single pass, in table order. Each row gets its
 * rectangle first, then an optional fade group and image, then the components of its kind, and is
 * recorded by name in Built, where later rows find their parent and callers find the objects. Text
 * goes through addLabel(), which fills in the translations when the world has a loaded GameTexts
 * system.
 */
#include "game/scenes/layouts/ui_layout.h"

#include <cassert>

#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_rect.h"
#include "game/account/translation_tool.h"
#include "game/containers/game_texts.h"

namespace dv::game::layout {

namespace {
void addLabel(engine::SceneObject& o, const Element& e, std::string_view textTable, LabelLanguage language,
              const GameTexts* texts) {
    auto& text = o.addComponent<engine::Text>(std::string(e.text), e.fontSize, e.align);
    text.color = e.textColor;
    // Literal or empty text needs no translation, so such labels get no TranslationTool.
    if (e.textKey.empty()) return;
    auto& tool = o.addComponent<TranslationTool>();
    tool.loadFromSystem = language == LabelLanguage::Device;
    if (texts && texts->loaded()) {
        // The order must match TextTables::kLanguages, since the loop below uses one index for
        // both, and that list must not outgrow these seven entries. A missing translation leaves
        // its field as it was.
        std::string* fields[] = {&tool.Turkish, &tool.English, &tool.French,    &tool.German,
                                 &tool.Italian, &tool.Spanish, &tool.Portuguese};
        for (size_t i = 0; i < TextTables::kLanguages.size(); ++i)
            if (auto t = texts->text(e.table.empty() ? textTable : e.table, e.textKey, TextTables::kLanguages[i]))
                *fields[i] = std::string(*t);
    }
    text.text = tool.English;  // until Translate runs at start
}

engine::SceneObject& child(engine::World& world, engine::SceneObject& parent, std::string name,
                           engine::Rect rect) {
    auto& o = engine::createUiObject(world, std::move(name), &parent, rect);
    return o;
}
}  // namespace

engine::SceneObject* Built::find(std::string_view name) const {
    auto it = objects.find(name);
    return it == objects.end() ? nullptr : it->second;
}

// For names known to be in the layout; use find() when the element may be absent, as it returns
// null instead of asserting.
engine::SceneObject& Built::operator[](std::string_view name) const {
    auto* o = find(name);
    assert(o && "no such element in the layout");
    return *o;
}

Built buildLayout(engine::World& world, std::span<const Element> elements, std::string_view textTable,
                  LabelLanguage language, engine::SceneObject* root) {
    Built built;
    const auto* texts = world.findSystem<GameTexts>();
    for (const Element& e : elements) {
        // Only rows already built can be found here, so a parent listed after its child trips the
        // assert in operator[].
        engine::SceneObject* parent = e.parent.empty() ? root : &built[e.parent];
        auto& o = engine::createUiObject(world, std::string(e.name), parent, e.rect);
        // Names must be unique within a table: a repeated one replaces the earlier entry, and
        // later children attach to the newer object.
        built.objects[std::string(e.name)] = &o;
        auto* rect = o.getComponent<engine::UiRect>();
        rect->fillParent = e.fillParent;
        rect->sortOrder = e.sortOrder;
        // Without `fade` the row's alpha and interactive values have no effect.
        if (e.fade) o.addComponent<engine::FadeGroup>(e.alpha, e.interactive, e.interactive);
        // Buttons and input fields get an image even when the background is transparent, because
        // the press target flag sits on the image. The store's section tabs rely on this with
        // kNone.
        if (e.background.a > 0 || !e.sprite.empty() || e.kind == Kind::Button || e.kind == Kind::InputField) {
            auto& image = o.addComponent<engine::Image>(std::string(e.sprite), e.background);
            image.raycastTarget = e.catchesPresses || e.kind == Kind::Button || e.kind == Kind::InputField;
            image.filled = e.filledImage;
            image.setFillAmount(e.fill);
        }
        const engine::Rect inner{0, 0, e.rect.width, e.rect.height};
        switch (e.kind) {
            case Kind::Panel:
                break;
            case Kind::Label:
                addLabel(o, e, textTable, language, texts);
                break;
            case Kind::Button: {
                o.addComponent<engine::Button>();
                // A button with font size 0 gets no caption child, so looking up its "/Label" name
                // finds nothing.
                if (e.fontSize > 0) {
                    auto& label = child(world, o, "Label", inner);
                    addLabel(label, e, textTable, language, texts);
                    built.objects[std::string(e.name) + "/Label"] = &label;
                }
                break;
            }
            case Kind::InputField: {
                auto& field = o.addComponent<engine::InputField>();
                // Leaves 20 units free on both sides: a field 820 wide gets text 780 wide,
                // starting at x 20.
                const engine::Rect padded{20, 0, e.rect.width - 40, e.rect.height};
                auto& shown = child(world, o, "Text", padded);
                auto& text =
                    shown.addComponent<engine::Text>(std::string(), e.fontSize, engine::TextAlign::Left);
                text.color = e.textColor;
                text.wrap = false;
                auto& placeholder = child(world, o, "Placeholder", padded);
                // Works on a copy because the table is constant; the hint keeps the row's key,
                // table and font size and changes only alignment and opacity.
                Element hint = e;
                hint.align = engine::TextAlign::Left;
                hint.textColor = {e.textColor.r, e.textColor.g, e.textColor.b, 0.45f};
                addLabel(placeholder, hint, textTable, language, texts);
                field.textComponent = &text;
                field.placeholder = &placeholder;
                built.objects[std::string(e.name) + "/Text"] = &shown;
                built.objects[std::string(e.name) + "/Placeholder"] = &placeholder;
                break;
            }
        }
        if (!e.active) o.setActive(false);
    }
    return built;
}

}  // namespace dv::game::layout
