#pragma once
// SoundContainer: the race scene's shared sound clips - the common skills' cast and impact
// sounds (lists; a random clip of a list is picked uniformly), the boss's spell lists, each
// character's ultimate sounds (the incoming-attack warning is GameplayInterfaceContainer's).
// Published as Shared when created.
// Clips are names the world's audio plays (AudioClips knows their lengths).
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/random.h"

class SoundContainer : public dv::engine::Component {
  public:
    using Clips = std::vector<std::string>;

    Clips fireEffectAudio, iceEffectAudio, castEffectAudio, shadowEffectAudio, spellEffectAudio;
    Clips bossFireSpell, bossIceSpell, bossElectricSpell;
    std::string rockEffectAudio, evaEffectAudio, taigaEffectAudio, taigaEffectAudio2, dwayneEffectAudio,
        lilyEffectAudio, lilyEffectAudio2, lilyEffectAudio3, lilyEffectAudio4, maryEffectAudio;

    static SoundContainer* Shared(dv::engine::World& world);
    void onCreate() override;

    // The clips the race scene uses unless it sets its own.
    void useDefaults();
    // One clip of the list, picked uniformly; "" for an empty list.
    static std::string pick(const Clips& clips, dv::engine::Random& random);
};
