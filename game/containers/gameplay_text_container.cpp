/*
 * Fills the combat message fields from the world's text tables and finds one by family name and
 * language code. A single list of families, each pairing a name with seven member pointers, drives
 * both, so neither needs code per message. Creation publishes the component and fills it only if
 * the tables are already loaded.
 */
#include "game/containers/gameplay_text_container.h"

#include "engine/world.h"
#include "game/containers/game_texts.h"

namespace {
using Family = dv::game::LanguageFamily<GameplayTextContainer, std::string>;
// A message added with DV_LANGUAGE_FIELDS also needs a row here and a larger array size, or it is
// neither filled nor found.
const std::array<Family, 10> kFamilies = {{
    DV_FAMILY_ROW(GameplayTextContainer, skillMessageSuccess),
    DV_FAMILY_ROW(GameplayTextContainer, skillMessageError),
    DV_FAMILY_ROW(GameplayTextContainer, skillMessageErrorAlt),
    DV_FAMILY_ROW(GameplayTextContainer, actionMessageGotHit),
    DV_FAMILY_ROW(GameplayTextContainer, actionMessageHitEnemy),
    DV_FAMILY_ROW(GameplayTextContainer, actionMessageGotShieldHit),
    DV_FAMILY_ROW(GameplayTextContainer, actionMessageEnemyGotShieldHit),
    DV_FAMILY_ROW(GameplayTextContainer, actionObstacleProfile),
    DV_FAMILY_ROW(GameplayTextContainer, actionSilence),
    DV_FAMILY_ROW(GameplayTextContainer, actionSlow),
}};
}  // namespace

GameplayTextContainer* GameplayTextContainer::Shared(dv::engine::World& world) {
    return world.shared<GameplayTextContainer>().get();
}

void GameplayTextContainer::onCreate() {
    world().shared<GameplayTextContainer>() = this;
    if (auto* texts = world().findSystem<dv::game::GameTexts>(); texts && texts->loaded())
        fillFrom(texts->tables());
}

void GameplayTextContainer::fillFrom(const dv::game::TextTables& tables) {
    // A text absent from the tables leaves its field unchanged.
    for (auto& family : kFamilies)
        for (size_t i = 0; i < family.fields.size(); ++i)
            if (auto t = tables.text(kTable, family.name, dv::game::TextTables::kLanguages[i]))
                this->*family.fields[i] = *t;
}

// For "actionSlow" and "GER" this finds the last row and returns the address of actionSlowGER.
const std::string* GameplayTextContainer::text(std::string_view family, std::string_view code) const {
    auto* f = dv::game::findFamily(kFamilies, family);
    return f ? f->pick(*this, code) : nullptr;
}
