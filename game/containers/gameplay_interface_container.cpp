/*
 * Looks up skill names and icon keys for the match interface and plays its button sounds. On
 * creation the component publishes itself and, if the world's text tables are already loaded,
 * copies the skill name lists out of them; tables loaded later need a call to fillFrom. skillName
 * builds on skillNamesFor, the character and ultimate icons share entryOf, and PlayAudio makes a
 * short-lived object for each sound.
 */
#include "game/containers/gameplay_interface_container.h"

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/world.h"
#include "game/containers/game_texts.h"
#include "game/containers/language_fields.h"
#include "game/containers/preference_keys.h"

namespace {
using Lists = std::vector<std::string>;
// The order must match TextTables::kLanguages, since fillFrom and skillNamesFor use one index for
// both the language and the field: "GER" is 3 and has to land on skillNamesGER.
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
    // A language without a list in the tables keeps what its field held before.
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
    // Points into the live list, so a later fillFrom, which assigns new lists, can leave it
    // dangling.
    return &(*names)[static_cast<size_t>(skillNumber)];
}

namespace {
std::string entryOf(const std::vector<std::string>& table, std::string_view key) {
    // The icon tables run parallel to kCharacterKeys but may be shorter: "boss" is index 6, inside
    // the seven CharacterIcons but past the six UltimateIcons, so ultimateIcon gives "" for it.
    for (std::size_t i = 0; i < GameplayInterfaceContainer::kCharacterKeys.size(); ++i)
        if (GameplayInterfaceContainer::kCharacterKeys[i] == key)
            return i < table.size() ? table[i] : std::string();
    return {};
}
}  // namespace

std::string GameplayInterfaceContainer::characterIcon(std::string_view key) const {
    return entryOf(CharacterIcons, key);
}

std::string GameplayInterfaceContainer::ultimateIcon(std::string_view key) const {
    return entryOf(UltimateIcons, key);
}

std::string GameplayInterfaceContainer::skillIcon(int skillNumber) const {
    // Guards the fallback below, which reads element 0.
    if (SkillIcons.empty()) return {};
    bool known = skillNumber >= 0 && skillNumber < static_cast<int>(SkillIcons.size());
    return SkillIcons[known ? static_cast<std::size_t>(skillNumber) : 0];
}

void GameplayInterfaceContainer::PlayAudio(dv::engine::SceneObject& parent, const std::string& clip) {
    if (!buttonAudioSource || !PrefKeys::isOn(world().prefs(), PrefKeys::Sound)) return;
    auto& holder = buttonAudioSource(world(), parent);
    auto* source = holder.getComponent<dv::engine::AudioSource>();
    // A template set by the scene may build its object without a source.
    if (!source) source = &holder.addComponent<dv::engine::AudioSource>();
    source->clip = clip;
    source->play();
    // The holder outlives its clip by 0.1, so a clip of length 1.5 keeps it for 1.6 and the end is
    // not cut off.
    world().destroy(holder, world().system<dv::engine::AudioClips>().length(clip) + 0.1f);
}

dv::game::EffectTemplate GameplayInterfaceContainer::defaultButtonAudioSource() {
    return [](dv::engine::World& world, dv::engine::SceneObject& parent) -> dv::engine::SceneObject& {
        auto& holder = world.createObject("ButtonAudio", &parent);
        holder.addComponent<dv::engine::AudioSource>();
        return holder;
    };
}
