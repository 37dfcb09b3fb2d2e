/*
 * Small helpers without state of their own: the sound and music ones read the saved preferences at
 * each call, so applyMusicPreference has to run again after a change.
 */
#include "game/containers/ui_sound.h"

#include <cmath>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/music_manager.h"
#include "engine/world.h"
#include "game/containers/preference_keys.h"

namespace dv::game {

bool playUiSound(engine::SceneObject& parent, const std::string& clip, std::string_view holderName) {
    engine::World& world = parent.world();
    if (!PrefKeys::isOn(world.prefs(), PrefKeys::Sound)) return false;
    auto& holder = world.createObject(std::string(holderName), &parent);
    holder.addComponent<engine::AudioSource>(clip).play();
    // The extra 0.1 s keeps the holder from being destroyed before the clip has ended.
    world.destroy(holder, world.system<engine::AudioClips>().length(clip) + 0.1f);
    return true;
}

void applyMusicPreference(engine::World& world) {
    auto& music = world.system<engine::MusicManager>();
    if (PrefKeys::text(world.prefs(), PrefKeys::Music) == "off")
        music.pauseAll();
    else
        music.resumeAll();
}

std::string searchTimerText(float seconds) {
    // Rounded before the padding is chosen: 9.6 becomes 10 and gives "00:10", not "00:010".
    long whole = std::lround(seconds);
    return (whole < 10 ? "00:0" : "00:") + std::to_string(whole);
}

}  // namespace dv::game
