/*
 * Maps a character key and a skin number to a prefab name and creates the matching scene object.
 * The lists are filled from outside, and instantiate reads them through listFor, which is the one
 * place that ties keys to lists.
 */
#include "game/interface/placeholder_character_container.h"

#include <utility>

#include "engine/world.h"

PlaceholderCharacterContainer* PlaceholderCharacterContainer::Shared(dv::engine::World& world) {
    return world.shared<PlaceholderCharacterContainer>().get();
}

void PlaceholderCharacterContainer::onCreate() {
    world().shared<PlaceholderCharacterContainer>() = this;
}

// The match is exact and case-sensitive. A new character needs a line here as well as its own
// list.
const std::vector<std::string>* PlaceholderCharacterContainer::listFor(std::string_view key) const {
    if (key == "igor") return &igorCharacterPrefabs;
    if (key == "eva") return &evaCharacterPrefabs;
    if (key == "taiga") return &taigaCharacterPrefabs;
    if (key == "dwayne") return &dwayneCharacterPrefabs;
    if (key == "mary") return &maryCharacterPrefabs;
    if (key == "lily") return &lilyCharacterPrefabs;
    return nullptr;
}

std::vector<std::string>* PlaceholderCharacterContainer::listFor(std::string_view key) {
    // as_const selects the const overload; without it this method would call itself forever.
    // Casting the const away is valid because this object is not const here.
    return const_cast<std::vector<std::string>*>(std::as_const(*this).listFor(key));
}

dv::engine::SceneObject* PlaceholderCharacterContainer::instantiate(std::string_view key, int skinNumber,
                                                                    dv::engine::Vec3 position,
                                                                    dv::engine::Quat rotation) {
    const auto* list = listFor(key);
    // Valid skins run from 0 to size - 1: a list of two entries accepts 0 and 1, and an empty list
    // refuses every number. The negative test must come before the cast to an unsigned index.
    if (!list || skinNumber < 0 || skinNumber >= static_cast<int>(list->size())) return nullptr;
    auto& model = world().createObject((*list)[static_cast<std::size_t>(skinNumber)]);
    model.setTag("DisplayModel");
    model.transform.setPosition(position);
    model.transform.setRotation(rotation);
    return &model;
}
