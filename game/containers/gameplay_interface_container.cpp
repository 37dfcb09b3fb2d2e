#include "game/containers/gameplay_interface_container.h"

#include "engine/world.h"
#include "game/containers/game_texts.h"
#include "game/containers/language_fields.h"

namespace {
using Lists = std::vector<std::string>;
constexpr std::array<Lists GameplayInterfaceContainer::*, 7> kFields = {
    &GameplayInterfaceContainer::skillNamesTUR, &GameplayInterfaceContainer::skillNamesENG,
    &GameplayInterfaceContainer::skillNamesFR,  &GameplayInterfaceContainer::skillNamesGER,
    &GameplayInterfaceContainer::skillNamesITA, &GameplayInterfaceContainer::skillNamesSPA,
    &GameplayInterfaceContainer::skillNamesPT};
}  // namespace

GameplayInterfaceContainer* GameplayInterfaceContainer::Shared(dv::engine::World& world) {
    return world.shared<GameplayInterfaceContainer>().get();
}

void GameplayInterfaceContainer::onCreate() {
    world().shared<GameplayInterfaceContainer>() = this;
    if (auto* texts = world().findSystem<dv::game::GameTexts>(); texts && texts->loaded())
        fillFrom(texts->tables());
}

void GameplayInterfaceContainer::fillFrom(const dv::game::TextTables& tables) {
    for (size_t i = 0; i < kFields.size(); ++i)
        if (auto list = tables.list(kTable, "skillNames", dv::game::TextTables::kLanguages[i]))
            this->*kFields[i] = Lists(list->begin(), list->end());
}

const std::vector<std::string>* GameplayInterfaceContainer::skillNamesFor(std::string_view code) const {
    int i = dv::game::languageIndex(code);
    return i < 0 ? nullptr : &(this->*kFields[static_cast<size_t>(i)]);
}

const std::string* GameplayInterfaceContainer::skillName(int skillNumber, std::string_view code) const {
    const auto* names = skillNamesFor(code);
    if (!names || skillNumber < 0 || skillNumber >= static_cast<int>(names->size())) return nullptr;
    return &(*names)[static_cast<size_t>(skillNumber)];
}
