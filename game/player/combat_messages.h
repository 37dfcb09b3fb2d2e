#pragma once
// The runner's side of the combat messages and the HUD's skill description. The runner decides
// when a message is due (a hit, a shield block, a silence, a pick-up); the message banners and the
// HUD show them. CombatMessages records each one (tests and headless runs read the lists) and hands
// the messages to the view that connected itself - the message manager (game/interface) - through
// the small CombatMessageView interface; the HUD's description reaches the HUD through RaceHud.
#include <string>
#include <vector>

#include "engine/system.h"
#include "game/player/runner_events.h"

// Effect message kinds.
enum class EffectType : int { Silence = 0, Slow = 1 };

namespace dv::game {

// What the presentation implements: MessageManager's three displays.
class CombatMessageView {
  public:
    virtual ~CombatMessageView() = default;
    virtual void DisplayActionMessage(ActionType actionType, const std::string& profileName,
                                      const std::string& characterName, int skillNumber) = 0;
    virtual void DisplayEffectMessage(EffectType effectType, const std::string& profileName,
                                      const std::string& characterName, int skillNumber) = 0;
    virtual void DisplaySkillMessage(SkillType skillType, int skillNumber) = 0;
};

class CombatMessages : public engine::WorldSystem {
  public:
    using WorldSystem::WorldSystem;

    struct Message {
        enum class Kind { Action, Effect, Skill } kind;
        int type;  // the ActionType, EffectType or SkillType value
        std::string profileName;
        std::string characterName;
        int skillNumber;
    };

    // The presentation connects itself here (null disconnects); it must outlive the connection.
    void connect(CombatMessageView* view) { view_ = view; }

    void action(ActionType type, const std::string& profileName, const std::string& characterName,
                int skillNumber);
    void effect(EffectType type, const std::string& profileName, const std::string& characterName,
                int skillNumber);
    void skill(SkillType type, int skillNumber);
    void skillDescription(const std::string& description);

    std::vector<Message> messages;          // every message shown, in order
    std::vector<std::string> descriptions;  // every skill description shown
    // Messages of one kind and type.
    int count(Message::Kind kind, int type) const;
    const Message* last(Message::Kind kind) const;

  private:
    CombatMessageView* view_ = nullptr;
};

}  // namespace dv::game
