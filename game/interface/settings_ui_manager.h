#pragma once
// SettingsUImanager: an older settings panel that only switches its music and sound buttons
// between their "on" and "off" pictures; it stores no preference. Both start "on". The two
// language objects are the panel's but nothing uses them.
#include "engine/component.h"
#include "engine/ref.h"

class SettingsUImanager : public dv::engine::Component {
  public:
    dv::engine::Ref<dv::engine::SceneObject> SettingsMusicOn, SettingsMusicOff, SettingsSoundOn,
        SettingsSoundOff, SettingsLanguageRight, SettingsLanguageLeft;

    void onCreate() override;
    void MusicBtnOn();
    void MusicBtnOff();
    void SoundBtnOn();
    void SoundBtnOff();
};
