/*
 * Sets a label's text from the member that belongs to a language code. Translate finds the text
 * component, takes the code from the device or the stored preference and asks textFor for the
 * matching string.
 */
#include "game/account/translation_tool.h"

#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/containers/language.h"
#include "game/containers/preference_keys.h"

const std::string* TranslationTool::textFor(std::string_view code) const {
    if (code == "TR") return &Turkish;
    if (code == "ENG") return &English;
    if (code == "FR") return &French;
    if (code == "GER") return &German;
    if (code == "ITA") return &Italian;
    if (code == "SPA") return &Spanish;
    if (code == "PT") return &Portuguese;
    return nullptr;
}

void TranslationTool::Translate() {
    // Looked up on first use and then kept; an object without a text component is left alone.
    if (!label_) label_ = getComponent<dv::engine::Text>();
    if (!label_) return;
    std::string code = loadFromSystem ? Languages::fromDevice(world().app().deviceLanguage)
                                      : PrefKeys::text(world().prefs(), PrefKeys::Language);
    if (const std::string* text = textFor(code)) label_->text = *text;
}
