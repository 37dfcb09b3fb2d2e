#pragma once
// A one-line text entry. `text()` is what was typed; the text element it drives
// (`textComponent`) shows that text followed by one zero-width space, U+200B, as the platform's
// fields do - code that measures the shown text sees one character more than was typed.
//
// A press on the field starts editing (the field gets the world's focus); typed text, backspace
// and Enter reach the focused field through the input system; Enter, Escape, a press elsewhere or
// endEdit() finish editing and run the end-edit handlers.
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/ui/handlers.h"
#include "engine/ui/selectable.h"

namespace dv::engine {

class Text;

class InputField : public Selectable {
  public:
    static constexpr std::string_view kShownSuffix = "\u200B";

    int characterLimit = 0;  // in characters (code points); 0: no limit
    Ref<Text> textComponent;
    Ref<SceneObject> placeholder;  // active while the field is empty
    HandlerList<const std::string&> onValueChanged;
    HandlerList<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the limit; runs the change handlers when the text changed.
    void setText(std::string_view text);
    void setTextWithoutNotify(std::string_view text);
    std::string shownText() const { return text_ + std::string(kShownSuffix); }
    // Writes the shown text into `textComponent` (done on every change and at start).
    void refreshShown();

    bool isFocused() const;
    void focus();
    void endEdit();
    // While focused: appends printable characters (up to the limit) / removes the last one.
    void typeText(std::string_view utf8);
    void backspace();

    // The field being edited in `world`, if any.
    static InputField* focused(World& world);

    void onStart() override { refreshShown(); }
    void onDisable() override;
    void pointerClick() override { focus(); }

  private:
    std::string limited(std::string_view text) const;
    std::string text_;
};

}  // namespace dv::engine
