/*
 * Hands out one set of clip names per world and picks a random name from a list. Creating the
 * component puts it in the world's shared slot, which Shared reads; creation itself sets no clip,
 * so useDefaults or the scene has to fill the fields.
 */
#include "game/containers/sound_container.h"

#include "engine/world.h"

SoundContainer* SoundContainer::Shared(dv::engine::World& world) {
    return world.shared<SoundContainer>().get();
}

void SoundContainer::onCreate() {
    world().shared<SoundContainer>() = this;
}

void SoundContainer::useDefaults() {
    fireEffectAudio = {"Fire_Impact_1", "Fire_Impact_2", "Fire_Impact_3"};
    iceEffectAudio = {"Ice_Impact_1", "Ice_Impact_2", "Ice_Impact_3"};
    castEffectAudio = {"Cast_1", "Cast_2"};
    shadowEffectAudio = {"Shadow_1", "Shadow_2", "Shadow_3"};
    spellEffectAudio = {"Spell_1", "Spell_2"};
    bossFireSpell = {"Fire_Spell_1", "Fire_Spell_2"};
    bossIceSpell = {"Ice_Spell_1", "Ice_Spell_2"};
    bossElectricSpell = {"Electric_Spell_1", "Electric_Spell_2"};
    rockEffectAudio = "Igor_Ground_Crack";
    evaEffectAudio = "Eva_Eagle";
    taigaEffectAudio = "Taiga_Slash";
    taigaEffectAudio2 = "Taiga_Sheath";
    dwayneEffectAudio = "Dwayne_Whirl";
    lilyEffectAudio = "Lily_Whirl";
    lilyEffectAudio2 = "Lily_Claw_1";
    lilyEffectAudio3 = "Lily_Claw_2";
    lilyEffectAudio4 = "Lily_Claw_3";
    maryEffectAudio = "Mary_Song";
}

std::string SoundContainer::pick(const Clips& clips, dv::engine::Random& random) {
    if (clips.empty()) return {};
    // The index is not checked, so it relies on range leaving out its upper bound: three clips ask
    // for range(0, 3) and use index 0, 1 or 2.
    return clips[static_cast<std::size_t>(random.range(0, static_cast<int>(clips.size())))];
}
