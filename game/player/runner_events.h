#pragma once
// What the runner tells the rest of the game that has no component of its own yet: the combat
// and skill messages it shows (the message manager of the HUD listens here), the task metrics it
// records (the daily tasks listen here) and the finishes of owned runners. Headless runs and
// tests read the lists; listeners hear each event as it happens.
#include <functional>
#include <string>
#include <vector>

#include "engine/system.h"

// Combat message kinds (the values travel nowhere; they index the message texts).
enum class ActionType : int { GotHit = 0, HitEnemy = 1, GotShieldHit = 2, EnemyShieldHit = 3 };
enum class SkillType : int { AcquiredSkill = 0, SkillListFull = 1 };

namespace dv::game {

class RunnerEvents : public engine::WorldSystem {
public:
    using WorldSystem::WorldSystem;

    struct ActionMessage {
        ActionType type;
        std::string profileName;
        std::string characterName;
        int skillNumber;
    };
    struct SkillMessage {
        SkillType type;
        int skillNumber;
    };
    struct Finish {
        int viewId;
        bool isBot;
        double gameTime;
    };

    void action(ActionMessage m) {
        actionMessages.push_back(m);
        for (auto& fn : onAction) fn(actionMessages.back());
    }
    void skill(SkillMessage m) {
        skillMessages.push_back(m);
        for (auto& fn : onSkill) fn(skillMessages.back());
    }
    void metric(std::string name) {
        metrics.push_back(name);
        for (auto& fn : onMetric) fn(metrics.back());
    }
    void finish(Finish f) { finishes.push_back(f); }
    int metricCount(const std::string& name) const {
        int n = 0;
        for (auto& m : metrics) n += m == name;
        return n;
    }

    std::vector<ActionMessage> actionMessages;
    std::vector<SkillMessage> skillMessages;
    std::vector<std::string> metrics;
    std::vector<Finish> finishes;
    std::vector<std::function<void(const ActionMessage&)>> onAction;
    std::vector<std::function<void(const SkillMessage&)>> onSkill;
    std::vector<std::function<void(const std::string&)>> onMetric;
};

}  // namespace dv::game
