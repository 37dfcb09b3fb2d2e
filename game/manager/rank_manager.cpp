/*
 * Turns collected experience into ranks and shows the result. CalculateRank, reached through the
 * manager hook, spends experience rank by rank in the player's profile, then updates the pop-up,
 * the progress bar and the rank text. The profile belongs to PlayerContainer and is changed in
 * place, so the bar has to be computed after the climb.
 */
#include "game/manager/rank_manager.h"

#include <string>

#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/containers/player_container.h"
#include "game/manager/task_hooks.h"

RankManager* RankManager::Shared(dv::engine::World& world) {
    return world.shared<RankManager>().get();
}

void RankManager::onCreate() {
    world().shared<RankManager>() = this;
    // The hook may still be called after this manager is gone; the Ref then reads null and the
    // call does nothing.
    dv::engine::Ref<RankManager> self(this);
    world().system<dv::game::ManagerHooks>().rankManager = [self] {
        if (auto* rank = self.get()) rank->CalculateRank();
    };
}

void RankManager::onDestroy() {
    // A later scene's manager may have taken the slot already.
    if (RankManager::Shared(world()) == nullptr || RankManager::Shared(world()) == this)
        world().system<dv::game::ManagerHooks>().rankManager = nullptr;
}

int RankManager::experienceNeeded(int rank) const {
    // With a foundation of 100, rank 2 gives a base of 300 and a need of 300 - 90 = 210. The
    // division drops fractions, and base * 30 must fit in an int.
    int base = experienceFoundation * (rank + 1);
    return base - (base * 30 / 100);
}

bool RankManager::IsAbleToLevelUp(int need) const {
    auto* player = PlayerContainer::Shared(world());
    // Strictly less: experience equal to the need does not rank up, and the bar then shows full.
    return player && need < player->playerProfile.playerExperience;
}

float RankManager::CalculateRankProgress() const {
    auto* player = PlayerContainer::Shared(world());
    if (!player) return 0;
    int need = experienceNeeded(player->playerProfile.playerRank);
    if (need == 0) return 0;
    // The integer division gives whole percents: 40 of 210 is 4000 / 210 = 19, so 0.19.
    return static_cast<float>(player->playerProfile.playerExperience * 100 / need) / 100.0f;
}

void RankManager::CalculateRank() {
    auto* player = PlayerContainer::Shared(world());
    if (!player) return;
    auto& profile = player->playerProfile;
    // With a foundation of 100, rank 0 and 250 experience: 70 is spent, then 140, which leaves
    // rank 2 with 40, and the next need of 210 ends the climb.
    int gained = 0;
    // A need of 0 or less (a foundation of 0) would rank up forever: it ends the climb.
    for (int need = experienceNeeded(profile.playerRank); need > 0 && IsAbleToLevelUp(need);
         need = experienceNeeded(profile.playerRank)) {
        profile.playerExperience -= need;
        ++profile.playerRank;
        ++gained;
    }
    const std::string rank = std::to_string(profile.playerRank);
    if (gained > 0) {
        if (auto* text = levelUpRankText.get()) text->text = rank;
        if (auto* popUp = levelUpPopUp.get()) {
            popUp->fadeTo(1, kPopUpFade, kPopUpDelay);
            popUp->setFlags(true);
        }
        // Recorded once per call, however many ranks were gained.
        dv::game::RecordTaskProgress(world(), TaskMetric::LevelUp);
        log().info("rank", "rank {} reached ({} gained), {} experience left", profile.playerRank, gained,
                   profile.playerExperience);
    }
    if (auto* bar = rankProgressImage.get()) bar->setFillAmount(CalculateRankProgress());
    if (auto* text = rankText.get()) text->text = rank;
}
