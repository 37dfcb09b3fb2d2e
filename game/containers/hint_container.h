#pragma once
// HintContainer: the loading screen's hints, one list per language (the language is in the field
// name). Published as Shared when created.
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "game/containers/text_tables.h"

class HintContainer : public dv::engine::Component {
  public:
    std::vector<std::string> englishHints;
    std::vector<std::string> turkishHints;
    std::vector<std::string> frenchHints;
    std::vector<std::string> germanHints;
    std::vector<std::string> italianHints;
    std::vector<std::string> spanishHints;
    std::vector<std::string> portugueseHints;

    static constexpr std::string_view kTable = "HintContainer";
    static HintContainer* Shared(dv::engine::World& world);
    // Published, and filled from the world's "HintContainer" table.
    void onCreate() override;
    void fillFrom(const dv::game::TextTables& tables);
    // The list of a language code, or null for a code outside the seven.
    const std::vector<std::string>* hintsFor(std::string_view code) const;
};
