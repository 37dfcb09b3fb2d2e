/*
 * Edits one line of text, passing each new value through limited() before storing it. Focus is a
 * single slot shared across the world, so one field at most holds it, and typing or backspace
 * without it does nothing. Taking focus first ends the other field's edit, so its end handlers run
 * before the slot changes hands.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "engine/world.h"

namespace dv::engine {

namespace {
constexpr std::string_view kFocusSlot = "focusedInputField";
}

InputField* InputField::focused(World& world) {
    return world.shared<InputField>(kFocusSlot).get();
}

std::string InputField::limited(std::string_view text) const {
    // Cleaning comes before cutting, so dropped characters do not use up the limit.
    std::string clean = utf8Printable(text);
    if (characterLimit > 0) return std::string(utf8Prefix(clean, static_cast<size_t>(characterLimit)));
    return clean;
}

void InputField::setTextWithoutNotify(std::string_view text) {
    text_ = limited(text);
    refreshShown();
}

void InputField::setText(std::string_view text) {
    std::string next = limited(text);
    // Compared after limiting, so typing into a full field runs no change handlers.
    if (next == text_) return;
    text_ = std::move(next);
    refreshShown();
    onValueChanged.invoke(token(), text_);
}

void InputField::refreshShown() {
    if (auto* t = textComponent.get()) t->text = shownText();
    if (auto* p = placeholder.get()) p->setActive(text_.empty());
}

bool InputField::isFocused() const {
    return world().shared<InputField>(kFocusSlot).get() == this;
}

void InputField::focus() {
    if (!isInteractive() || isFocused()) return;
    if (auto* other = focused(world())) other->endEdit();
    world().shared<InputField>(kFocusSlot) = this;
}

void InputField::endEdit() {
    if (!isFocused()) return;
    // Released before the handlers run, so a nested endEdit() returns early and a handler may
    // focus another field.
    world().shared<InputField>(kFocusSlot).reset();
    onEndEdit.invoke(token(), text_);
}

void InputField::typeText(std::string_view utf8) {
    if (!isFocused()) return;
    setText(text_ + std::string(utf8));
}

void InputField::backspace() {
    if (!isFocused() || text_.empty()) return;
    setText(utf8DropLast(text_));
}

void InputField::onDisable() {
    endEdit();
}

}  // namespace dv::engine
