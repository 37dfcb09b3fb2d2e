/*
 * Drives a bot's runner by timers and a trigger volume. onStart ties the controller to the runner
 * above it, provided this client owns that runner, and books the first run of three timers; each
 * timer method then books its own next run. Moves, skills and reactions to obstacles all go out as
 * calls on the runner's Player_Controller. On other clients playerControllerAI stays unset, and
 * the methods that act check it first.
 */
#include "game/ai/bot_ai_controller.h"

#include "engine/physics/collider.h"
#include "engine/world.h"
#include "game/enemy/boss_controller.h"
#include "game/networking/game_network_view.h"
#include "game/networking/match_room.h"
#include "game/networking/player_model_assigner.h"
#include "game/player/player_controller.h"

using dv::services::net::RpcTarget;

namespace {
constexpr int kLanes = 3;
}

// ---- start ----

void BotAIController::onStart() {
    // The search starts at the parent; without one there is no runner and nothing is booked.
    dv::engine::SceneObject* runnerObject = gameObject().parent();
    auto* runner = runnerObject ? runnerObject->getComponentInParent<Player_Controller>() : nullptr;
    // Only the client that drives the bot decides for it; elsewhere the controller stays idle.
    if (!runner || !runner->isOwnedHere()) return;
    playerControllerAI = runner;
    Player_Controller& pc = *runner;

    pc.player_animator = runner->gameObject().getComponent<dv::engine::Animator>();
    pc.player_State = "run";
    pc.changePlayerAnimState();
    pc.isDamageReceiveReady = true;
    pc.canPlayerCollectLucky = true;
    if (auto* gm = world().find("Game Master")) pc.interfaceController = gm->getComponent<dv::game::RaceHud>();
    for (int i = 0; i < kLanes; ++i)
        pc.laneTransform[static_cast<std::size_t>(i)] = world().find("Lane " + std::to_string(i + 1));

    int number = botNumber();
    if (auto* gm = world().find("Game Master"))
        if (auto* view = gm->getComponent<dv::game::GameNetworkView>())
            view->RPC("AssignTrackerSprite", RpcTarget::AllBufferedViaServer, number, pc.character_name);

    // Bot numbers count from 1 and lanes from 0, so bot 2 gets lane 1. A number outside 1 to 3,
    // such as the 0 of a missing assigner, leaves the lane as it was.
    if (number >= 1 && number <= kLanes) pc.currentLaneNumber = number - 1;

    schedule<&BotAIController::DoRandomMove>(
        static_cast<float>(delayBetween(kRandomMoveTimer.firstMin, kRandomMoveTimer.firstMax)));
    schedule<&BotAIController::UseCommonSkill>(
        static_cast<float>(delayBetween(kCommonSkillTimer.firstMin, kCommonSkillTimer.firstMax)));
    schedule<&BotAIController::UseUltimateSkill>(
        static_cast<float>(delayBetween(kUltimateTimer.firstMin, kUltimateTimer.firstMax)));

    // Bots start with both ready.
    pc.startRoutine(pc.SpecialEffectCooldown(0));
    pc.startRoutine(pc.DefenceCooldown(0));

    // Nobody looks through a bot's eyes.
    if (auto* camera = runner->gameObject().findChild("Camera")) world().destroy(*camera);

    log().info("bot", "bot {} ({}) drives from lane {}", number, pc.character_name, pc.currentLaneNumber);
}

// ---- decisions ----

void BotAIController::DoRandomMove() {
    // Booked ahead of the checks below, so a turn without a move does not end the chain. The two
    // skill timers follow the same order.
    schedule<&BotAIController::DoRandomMove>(
        static_cast<float>(delayBetween(kRandomMoveTimer.thenMin, kRandomMoveTimer.thenMax)));
    auto* pc = playerControllerAI.get();
    if (!pc) return;
    std::string word = sideStep(pc->currentLaneNumber);
    if (!word.empty()) pc->PerformMovement(word);
}

void BotAIController::UseCommonSkill() {
    schedule<&BotAIController::UseCommonSkill>(
        static_cast<float>(delayBetween(kCommonSkillTimer.thenMin, kCommonSkillTimer.thenMax)));
    auto* pc = playerControllerAI.get();
    // A 0 in the first slot or a protected runner skips this turn; the timer booked above brings
    // the next try.
    if (!pc || pc->skillInventory[0] == 0 || pc->isPlayerProtected) return;
    pc->StartCommonSkill();
}

void BotAIController::UseUltimateSkill() {
    schedule<&BotAIController::UseUltimateSkill>(
        static_cast<float>(delayBetween(kUltimateTimer.thenMin, kUltimateTimer.thenMax)));
    auto* pc = playerControllerAI.get();
    if (!pc || !pc->isSpecialReady || pc->isPlayerProtected) return;
    // Gathered anew at each use, because places can empty and the boss's health can run out
    // between two turns.
    auto ids = GetRandomEnemyID();
    if (ids.empty()) return;  // nobody to aim at (a race of one bot)
    // The upper bound is left out, so three ids give an index of 0, 1 or 2; the check above rules
    // out an empty range.
    int target = ids[static_cast<std::size_t>(random().range(0, static_cast<int>(ids.size())))];
    pc->StartSpecialSkill(target);
}

std::vector<int> BotAIController::GetRandomEnemyID() const {
    std::vector<int> ids;
    int own = ownViewId();
    if (auto* match = dv::game::MatchRoom::Shared(world()))
        for (auto* place : {&match->Player1, &match->Player2, &match->Player3}) {
            // A place whose player left (or that was never filled) is skipped.
            int id = Player_Controller::viewIdOf(place->get());
            // An id of 0 means there is no target, and the bot must not aim at itself: with ids 5,
            // 7 and 9 and an own id of 7, the list holds 5 and 9.
            if (id != 0 && id != own) ids.push_back(id);
        }
    // The boss joins under the fixed kBossTargetId instead of a view id, and just while it has
    // health left.
    if (auto* mage = world().find("DarkMage"))
        if (auto* boss = mage->getComponent<BossController>(); boss && boss->bossHealth > 0)
            ids.push_back(kBossTargetId);
    return ids;
}

bool BotAIController::ShouldPerform(LuckType luckType) {
    return dv::game::shouldPerform(luckType, random());
}

// ---- the look-ahead volume ----

void BotAIController::onTriggerEnter(dv::engine::Collider& other) {
    auto* pc = playerControllerAI.get();
    if (!pc) return;
    // The chance is drawn before the tag is read, so objects the bot has no reaction to use up a
    // random draw too.
    if (!ShouldPerform(LuckType::HighLikely)) return;  // 3 in 10: the bot runs into it
    std::string word = reactionTo(other.gameObject().tag());
    if (!word.empty()) pc->PerformMovement(word);
}

std::string BotAIController::reactionTo(std::string_view tag) {
    auto* pc = playerControllerAI.get();
    if (!pc) return {};
    if (tag == "Hit_Obstacle") return sideStep(pc->currentLaneNumber);
    if (tag == "Slide_Obstacle") return "down";
    if (tag == "Land_Obstacle") return "up";
    return {};
}

// Outer lanes turn inward and the middle lane draws a side, so the word does not point beyond
// lanes 0 to 2. Another lane number gives an empty word, which the callers take as no move.
std::string BotAIController::sideStep(int lane) {
    switch (lane) {
        case 0: return "right";
        case 1: return ShouldPerform(LuckType::EqualChanges) ? "left" : "right";
        case 2: return "left";
        default: return {};
    }
}

// ---- helpers ----

int BotAIController::delayBetween(int minSeconds, int maxSeconds) {
    // The + 1 makes the maximum reachable, as range leaves out its upper bound: 2 and 5 give 2, 3,
    // 4 or 5 whole seconds.
    return random().range(minSeconds, maxSeconds + 1);
}

int BotAIController::botNumber() const {
    auto* assigner = gameObject().getComponentInParent<PlayerModelAssigner>();
    return assigner ? assigner->botNumber : 0;
}

int BotAIController::ownViewId() const {
    auto* view = gameObject().getComponentInParent<dv::game::GameNetworkView>();
    // The fallback 0 excludes no real target, since GetRandomEnemyID drops ids of 0 anyway.
    return view ? view->viewId : 0;
}
