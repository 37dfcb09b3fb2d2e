#pragma once
// TranslationTool: a fixed interface label that carries its own seven texts and shows the one of
// the player's language ("Language"), or of the device's language when loadFromSystem is set.
// A code outside the seven leaves the label as it is.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"

namespace dv::engine {
class Text;
}

class TranslationTool : public dv::engine::Component {
  public:
    std::string Turkish;
    std::string English;
    std::string French;
    std::string German;
    std::string Italian;
    std::string Spanish;
    std::string Portuguese;
    bool loadFromSystem = false;

    void onStart() override { Translate(); }
    void Translate();
    // The text of `code` ("TR", "ENG", ...), or null for a code outside the seven.
    const std::string* textFor(std::string_view code) const;

  private:
    dv::engine::Ref<dv::engine::Text> label_;
};
