// The older settings panel: both buttons start "on"; each press switches only its own pair of
// pictures and stores nothing.
#include <gtest/gtest.h>

#include "engine/world.h"
#include "game/containers/preference_keys.h"
#include "game/interface/settings_ui_manager.h"

using namespace dv;

TEST(SettingsUImanager, EachButtonSwitchesOnlyItsOwnPicturesAndStoresNothing) {
    engine::World world;
    auto& holder = world.createObject("Settings");
    holder.setActive(false);  // its pictures are set before it is created, as the scene does
    auto& panel = holder.addComponent<SettingsUImanager>();
    auto picture = [&](const char* name, bool shown) {
        auto& o = world.createObject(name);
        o.setActive(shown);
        return &o;
    };
    panel.SettingsMusicOn = picture("MusicOn", false);
    panel.SettingsMusicOff = picture("MusicOff", true);
    panel.SettingsSoundOn = picture("SoundOn", false);
    panel.SettingsSoundOff = picture("SoundOff", true);
    holder.setActive(true);
    auto shown = [&] {
        return std::vector<bool>{panel.SettingsMusicOn->activeSelf(), panel.SettingsMusicOff->activeSelf(),
                                 panel.SettingsSoundOn->activeSelf(), panel.SettingsSoundOff->activeSelf()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false}));
    panel.MusicBtnOn();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, false}));
    panel.SoundBtnOn();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, true}));
    panel.MusicBtnOff();
    panel.SoundBtnOff();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(PrefKeys::text(world.prefs(), PrefKeys::Music), "");
    EXPECT_EQ(PrefKeys::text(world.prefs(), PrefKeys::Sound), "");
}
