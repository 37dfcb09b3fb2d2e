/*
 * Keeps the store messages as one field per message and language, and looks them up by name and
 * code. On creation the component enters the shared slot and copies its texts from the loaded
 * tables; text() then reads only the fields.
 */
#include "game/containers/store_message_container.h"

#include "engine/world.h"
#include "game/containers/game_texts.h"

namespace {
using Family = dv::game::LanguageFamily<StoreMessageContainer, std::string>;
// fillFrom and text() both go through these rows, so a message field without a row is neither
// filled nor found.
const std::array<Family, 8> kFamilies = {{
    DV_FAMILY_ROW(StoreMessageContainer, purchaseContinues),
    DV_FAMILY_ROW(StoreMessageContainer, purchaseSuccessful),
    DV_FAMILY_ROW(StoreMessageContainer, purchaseFailed),
    DV_FAMILY_ROW(StoreMessageContainer, purchaseNoCurrency),
    DV_FAMILY_ROW(StoreMessageContainer, silverCoin),
    DV_FAMILY_ROW(StoreMessageContainer, premiumCoin),
    DV_FAMILY_ROW(StoreMessageContainer, rewardGranted),
    DV_FAMILY_ROW(StoreMessageContainer, rewardFailed),
}};
}  // namespace

StoreMessageContainer* StoreMessageContainer::Shared(dv::engine::World& world) {
    return world.shared<StoreMessageContainer>().get();
}

void StoreMessageContainer::onCreate() {
    world().shared<StoreMessageContainer>() = this;
    // If the texts are not loaded yet, the fields stay as they are until fillFrom is called.
    if (auto* texts = world().findSystem<dv::game::GameTexts>(); texts && texts->loaded())
        fillFrom(texts->tables());
}

void StoreMessageContainer::fillFrom(const dv::game::TextTables& tables) {
    for (auto& family : kFamilies)
        for (size_t i = 0; i < family.fields.size(); ++i)
            if (auto t = tables.text(kTable, family.name, dv::game::TextTables::kLanguages[i]))
                this->*family.fields[i] = *t;
}

const std::string* StoreMessageContainer::text(std::string_view family, std::string_view code) const {
    auto* f = dv::game::findFamily(kFamilies, family);
    return f ? f->pick(*this, code) : nullptr;
}
