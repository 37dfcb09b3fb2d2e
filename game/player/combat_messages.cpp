/*
 * Keeps a record of combat messages and forwards them to a view. The action, effect and skill
 * calls append their entry first and then call the view if one is connected, so the record does
 * not depend on a display. Descriptions are only recorded.
 */
#include "game/player/combat_messages.h"

namespace dv::game {

void CombatMessages::action(ActionType type, const std::string& profileName, const std::string& characterName,
                            int skillNumber) {
    messages.push_back(
        {Message::Kind::Action, static_cast<int>(type), profileName, characterName, skillNumber});
    if (view_) view_->DisplayActionMessage(type, profileName, characterName, skillNumber);
}

void CombatMessages::effect(EffectType type, const std::string& profileName, const std::string& characterName,
                            int skillNumber) {
    messages.push_back(
        {Message::Kind::Effect, static_cast<int>(type), profileName, characterName, skillNumber});
    if (view_) view_->DisplayEffectMessage(type, profileName, characterName, skillNumber);
}

void CombatMessages::skill(SkillType type, int skillNumber) {
    // Skill messages carry no names, so both strings stay empty.
    messages.push_back({Message::Kind::Skill, static_cast<int>(type), {}, {}, skillNumber});
    if (view_) view_->DisplaySkillMessage(type, skillNumber);
}

void CombatMessages::skillDescription(const std::string& description) {
    descriptions.push_back(description);
}

// The type numbers come from three separate enums, so a value such as 1 (EffectType::Slow)
// identifies a message only together with its kind.
int CombatMessages::count(Message::Kind kind, int type) const {
    int n = 0;
    for (auto& m : messages) n += m.kind == kind && m.type == type;
    return n;
}

// The pointer refers into the vector, so recording another message may invalidate it.
const CombatMessages::Message* CombatMessages::last(Message::Kind kind) const {
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

}  // namespace dv::game
