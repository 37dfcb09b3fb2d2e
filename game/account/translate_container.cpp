/*
 * Publishes the scene's label container and, on request, has the listed labels choose their text
 * again.
 */
#include "game/account/translate_container.h"

#include "engine/world.h"

TranslateContainer* TranslateContainer::Shared(dv::engine::World& world) {
    return world.shared<TranslateContainer>().get();
}

void TranslateContainer::onCreate() {
    world().shared<TranslateContainer>() = this;
}

void TranslateContainer::TranslateAll() {
    for (auto& label : translateList)
        if (auto* tool = label.get()) tool->Translate();
}
