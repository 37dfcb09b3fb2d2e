#pragma once
// What the menus and the race share about sound and the search: the click (or any short clip)
// played once on a holder object that removes itself after the clip, only while "Sound" is "on";
// the music paused while "Music" is "off" and resumed otherwise; and the race search's timer
// text ("00:05" at 5.2 s, "00:42" at 42.3 s, "00:75" at 75 s: whole seconds, nearest, no minutes).
#include <string>
#include <string_view>

namespace dv::engine {
class SceneObject;
class World;
}  // namespace dv::engine

namespace dv::game {

// Plays `clip` on a new child `holderName` of `parent`; false (nothing made) with the sound off.
bool playUiSound(engine::SceneObject& parent, const std::string& clip, std::string_view holderName);

void applyMusicPreference(engine::World& world);

std::string searchTimerText(float seconds);

}  // namespace dv::game
