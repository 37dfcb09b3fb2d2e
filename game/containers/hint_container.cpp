/*
 * Keeps the loading hints by language: creation publishes the component and copies the lists if
 * the world's tables are already loaded, and hintsFor picks a list by code.
 */
#include "game/containers/hint_container.h"

#include "engine/world.h"
#include "game/containers/game_texts.h"

HintContainer* HintContainer::Shared(dv::engine::World& world) {
    return world.shared<HintContainer>().get();
}

void HintContainer::onCreate() {
    world().shared<HintContainer>() = this;
    if (auto* texts = world().findSystem<dv::game::GameTexts>(); texts && texts->loaded())
        fillFrom(texts->tables());
}

void HintContainer::fillFrom(const dv::game::TextTables& tables) {
    // Follows the order of kLanguages, Turkish first, not the header's declaration order, which
    // starts with English; the loop pairs the two by index.
    std::vector<std::string>* fields[] = {&turkishHints, &englishHints, &frenchHints,    &germanHints,
                                          &italianHints, &spanishHints, &portugueseHints};
    for (size_t i = 0; i < dv::game::TextTables::kLanguages.size(); ++i)
        if (auto list = tables.list(kTable, "hints", dv::game::TextTables::kLanguages[i]))
            *fields[i] = std::vector<std::string>(list->begin(), list->end());
}

// A known code whose list was never filled gives an empty list, not null.
const std::vector<std::string>* HintContainer::hintsFor(std::string_view code) const {
    if (code == "TR") return &turkishHints;
    if (code == "ENG") return &englishHints;
    if (code == "FR") return &frenchHints;
    if (code == "GER") return &germanHints;
    if (code == "ITA") return &italianHints;
    if (code == "SPA") return &spanishHints;
    if (code == "PT") return &portugueseHints;
    return nullptr;
}
