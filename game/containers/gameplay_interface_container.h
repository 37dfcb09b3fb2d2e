#pragma once
// GameplayInterfaceContainer: the race scene's interface objects, shared by every part of the
// match that shows something (one per race scene, published as Shared when created). The scene
// builder (game/scenes/match_scene.cpp) hands it the objects it builds from the layouts; a part
// the scene has not built reads as null and is skipped by its users. It also holds the skill
// names, one list per language indexed by skill number (0 = the empty slot; the suffix of
// Turkish is TUR here), filled from the "GameplayInterfaceContainer" text table when created,
// and the icon tables as sprite keys the front end draws.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/containers/effects_container.h"
#include "game/containers/text_tables.h"

class GameplayInterfaceContainer : public dv::engine::Component {
  public:
    template <typename T>
    using Ref = dv::engine::Ref<T>;
    using Object = dv::engine::SceneObject;

    // The switch to the results screen.
    Ref<Object> gameplayCanvas, finishCanvas, skillCanvas;
    Ref<Object> ultimateEffect;  // the ready ultimate button's glow
    // The pause menu's settings toggles.
    Ref<Object> musicOn, musicOff, soundOn, soundOff, vibrationOn, vibrationOff;
    // Makes an object with an audio source under its parent, for one button sound.
    dv::game::EffectTemplate buttonAudioSource = defaultButtonAudioSource();
    Ref<Object> disconnectCamera;
    Ref<Object> leaveRoomOptions;  // hidden at the finish
    Ref<dv::engine::Text> earnedCoin, earnedExperience, newRankPopUp, newRank;
    std::array<Ref<dv::engine::Text>, 3> playerNameplate;  // podium nicknames by place
    std::array<Ref<dv::engine::Image>, 3> playerDogtag;    // podium dog tags by place
    Ref<dv::engine::Image> CommonSkillUI1, CommonSkillUI2, nextRankFill;
    Ref<dv::engine::FadeGroup> blackFade, loadingFade, settingsFade, quitWindowFade, levelUpPopUpFade,
        disconnectFade;
    std::vector<std::string> skillNamesTUR;
    std::vector<std::string> skillNamesENG;
    std::vector<std::string> skillNamesFR;
    std::vector<std::string> skillNamesGER;
    std::vector<std::string> skillNamesITA;
    std::vector<std::string> skillNamesSPA;
    std::vector<std::string> skillNamesPT;
    // By skill number (0: the empty slot).
    std::vector<std::string> SkillIcons = {"SkillIcon_Empty",     "SkillIcon_FireAll", "SkillIcon_Fireball",
                                           "SkillIcon_FrostBolt", "SkillIcon_Speed",   "SkillIcon_Slow",
                                           "SkillIcon_FrostAll",  "SkillIcon_SlowAll", "SkillIcon_Silence",
                                           "SkillIcon_SilenceAll"};
    // By character index (kCharacterKeys); the boss has no ultimate icon.
    std::vector<std::string> UltimateIcons = {"icon_ultimate_eva",    "icon_ultimate_igor",
                                              "icon_ultimate_yakuza", "icon_ultimate_dwayne",
                                              "icon_ultimate_mary",   "icon_ultimate_lily"};
    std::vector<std::string> CharacterIcons = {
        "icon_character_eva",  "icon_character_igor", "icon_character_yakuza", "icon_character_dwayne",
        "icon_character_mary", "icon_character_lily", "icon_character_boss"};
    Ref<dv::engine::Button> commonSkillButton, ultimateSkillButton, defenceSkillButton;
    std::string clickSound = "Button_Click";
    std::string dangerSound = "Danger_Warning";  // the incoming-attack warning
    // The combat messages' two banners.
    Ref<dv::engine::Animator> actionAnimator, skillAnimator;
    Ref<dv::engine::Text> actionText, actionPlayerText, skillText, skillAltText;
    Ref<dv::engine::Image> actionCharacterImage, actionSkillImage, skillIconImage;
    std::string skillBlockIcon = "icon_skill_block";
    std::string HitObstacleIcon = "icon_hit_obstacle";
    std::string ShieldIcon = "icon_shield";

    // The icon tables' keys by index: runner character names (the character sold as "taiga"
    // runs as "yakuza"), and the boss for the character icons only.
    static constexpr std::array<std::string_view, 7> kCharacterKeys = {"eva",  "igor", "yakuza", "dwayne",
                                                                       "mary", "lily", "boss"};
    static constexpr std::string_view kTable = "GameplayInterfaceContainer";
    static GameplayInterfaceContainer* Shared(dv::engine::World& world);
    void onCreate() override;
    void fillFrom(const dv::game::TextTables& tables);
    // The list of a language code ("TR" picks skillNamesTUR); null for a code outside the seven.
    const std::vector<std::string>* skillNamesFor(std::string_view code) const;
    // One skill's name in `code`; null when the code or the number is unknown.
    const std::string* skillName(int skillNumber, std::string_view code) const;

    // The sprite of a key in the character or ultimate icon table; "" for a key outside it.
    std::string characterIcon(std::string_view key) const;
    std::string ultimateIcon(std::string_view key) const;
    // A skill's icon; a number outside the table shows the empty slot's.
    std::string skillIcon(int skillNumber) const;

    // With the "Sound" preference "on": an instance of buttonAudioSource under `parent` plays the
    // clip once and goes when it ends.
    void PlayAudio(dv::engine::SceneObject& parent, const std::string& clip);
    // The template that makes a "ButtonAudio" object with an audio source.
    static dv::game::EffectTemplate defaultButtonAudioSource();
};
