#pragma once
// BotAIController: the decisions of a bot, on the bot's look-ahead volume (a trigger volume that
// travels ahead of the runner as a child of it, made by PlayerModelAssigner::PlaceAI on the
// master). Only the client that drives the bot (the room's master) acts: it changes lanes at
// random, dodges what the look-ahead volume meets 7 times in 10 and fires common skills and
// ultimates on timers. Every decision goes through the runner's own operations
// (PerformMovement, StartCommonSkill, StartSpecialSkill), so the other clients see the results
// through the runner's stream and calls. The three timers reschedule themselves before they
// decide and run for the whole race. Bots never use the shield, the HUD or messages.
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "game/ai/luck_type.h"

class Player_Controller;

class BotAIController : public dv::engine::Component {
  public:
    // The target number of the boss for StartSpecialSkill.
    static constexpr int kBossTargetId = 4;

    // Timer delays, whole seconds drawn uniformly, both ends included.
    struct Timer {
        int firstMin, firstMax, thenMin, thenMax;
    };
    static constexpr Timer kRandomMoveTimer{10, 12, 3, 6};
    static constexpr Timer kCommonSkillTimer{5, 10, 5, 10};
    static constexpr Timer kUltimateTimer{3, 14, 3, 6};

    dv::engine::Ref<Player_Controller> playerControllerAI;

    void onStart() override;
    // The look-ahead volume met a volume of the track.
    void onTriggerEnter(dv::engine::Collider& other) override;

    void DoRandomMove();
    void UseCommonSkill();
    void UseUltimateSkill();
    // The network-view ids of the runners in places 1 to 3 other than this bot, and 4 while the
    // boss is on the course with health left.
    std::vector<int> GetRandomEnemyID() const;
    bool ShouldPerform(LuckType luckType);

    // The word PerformMovement gets for a volume with this tag that the bot decided to dodge
    // ("" for a volume it does not react to).
    std::string reactionTo(std::string_view tag);
    // This controller drives a bot here (false on every client but the master).
    bool isDriving() const { return static_cast<bool>(playerControllerAI); }

  private:
    // Away from the road's edge: right from lane 0, left from lane 2, either way from lane 1.
    std::string sideStep(int lane);
    int delayBetween(int minSeconds, int maxSeconds);
    int botNumber() const;
    int ownViewId() const;
};
