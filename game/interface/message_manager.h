#pragma once
// MessageManager: the race's short pop-up messages for the local player - who hit its runner with
// what, whom it hit, shield blocks, silence and slow, a skill picked up, a full inventory. Each
// message fills one of two banners (the action banner and the skill banner), opens it, and closes
// it 2 s later; a second message on the same banner within those 2 s overwrites the first and
// replays the opening, and the first one's closing still comes on its own time. It is the combat
// messages' view (game/player/combat_messages.h). The banners, the icons and the skill names are
// the scene's GameplayInterfaceContainer's (without one it shows nothing); the texts come from
// GameplayTextContainer, in the "Language" preference read at start. Published as Shared.
#include <string>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/player/combat_messages.h"

class MessageManager : public dv::engine::Component, public dv::game::CombatMessageView {
  public:
    static constexpr float kShowSeconds = 2.0f;

    std::string playerLanguage;

    static MessageManager* Shared(dv::engine::World& world);
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void DisplayActionMessage(ActionType actionType, const std::string& profileName,
                              const std::string& characterName, int skillNumber) override;
    void DisplayEffectMessage(EffectType effectType, const std::string& profileName,
                              const std::string& characterName, int skillNumber) override;
    void DisplaySkillMessage(SkillType skillType, int skillNumber) override;
    // The character's icon, or "" for a name outside the icon table.
    std::string ReturnCharacterImage(std::string_view characterName) const;

  private:
    GameplayInterfaceContainer* ui() const;
    const std::string* text(std::string_view family) const;
    void logMessage(std::string_view kind, const std::string& profileName, const std::string& characterName,
                    int skillNumber);
    dv::engine::Routine OpenAndClose(dv::engine::Ref<dv::engine::Animator> banner, std::string open,
                                     std::string close);
};
