/*
 * Keeps each on/off pair of objects showing one picture at a time, with all changes going through
 * swap.
 */
#include "game/interface/settings_ui_manager.h"

#include "engine/world.h"

namespace {
using ObjectRef = dv::engine::Ref<dv::engine::SceneObject>;
// Shows `shown` and hides `hidden` (either may be missing).
void swap(const ObjectRef& shown, const ObjectRef& hidden) {
    if (auto* o = shown.get()) o->setActive(true);
    if (auto* o = hidden.get()) o->setActive(false);
}
}  // namespace

void SettingsUImanager::onCreate() {
    swap(SettingsMusicOn, SettingsMusicOff);
    swap(SettingsSoundOn, SettingsSoundOff);
}

// Shows the "off" picture, so this is the change from on to off; MusicBtnOff is the reverse, and
// the sound pair follows the same pattern.
void SettingsUImanager::MusicBtnOn() {
    swap(SettingsMusicOff, SettingsMusicOn);
}
void SettingsUImanager::MusicBtnOff() {
    swap(SettingsMusicOn, SettingsMusicOff);
}
void SettingsUImanager::SoundBtnOn() {
    swap(SettingsSoundOff, SettingsSoundOn);
}
void SettingsUImanager::SoundBtnOff() {
    swap(SettingsSoundOn, SettingsSoundOff);
}
