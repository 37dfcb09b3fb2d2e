// The loading scene: the wait before the load, the progress bar, activation at 0.9 and the hint.
#include <gtest/gtest.h>

#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/account/player_save.h"
#include "game/containers/preference_keys.h"
#include "game/account/scene_loader.h"
#include "game/containers/hint_container.h"
#include "game/scenes/scenes.h"
#include "unit/account/account_fixture.h"

namespace dv::testing {
namespace {

// Opens the loading scene with a target and a language. Both are stored before the scene is
// requested, because the scene works from them. The target travels in a PlayerSave object, as it
// does when the login hands over.
struct Loading {
    explicit Loading(const std::string& target, const std::string& language = "ENG") {
        PrefKeys::set(c.w().prefs(), PrefKeys::Language, language);
        c.w().createObject("PlayerSave").addComponent<PlayerSave>().sceneToLoad = target;
        c.w().scenes().load(game::kLoadingScene);
    }
    SceneLoader& loader() { return *c.w().findComponent<SceneLoader>(); }
    const std::string& scene() { return c.w().scenes().activeScene(); }
    ClientWorld c{newStore()};
};

TEST(LoadingScene, TheTargetNeverStartsBeforeThreeSeconds) {
    Loading l("Menu");
    // 2.98 s rounds to 179 frames, which is about 2.983 s and one frame short of the three
    // seconds.
    l.c.run(2.98);
    EXPECT_EQ(l.scene(), game::kLoadingScene);
    EXPECT_EQ(l.loader().sceneOperation, nullptr);
    EXPECT_FLOAT_EQ(l.loader().progressImage->fillAmount(), 0.0f);
    auto* loader = &l.loader();
    bool sawPartial = false;
    // -1 means that no progress has been noted yet, so the first check that finds an operation
    // compares nothing.
    float seenByFrame = -1;  // the load's progress when the last frame ran
    ASSERT_TRUE(l.c.runUntil(
        [&] {
            // Has to come first: the loader belongs to the loading scene and must not be touched
            // once another scene is active.
            if (l.scene() != game::kLoadingScene) return true;
            if (auto& op = loader->sceneOperation) {
                // The bar shows the progress the frame saw (the load reports at the end of the tick).
                if (seenByFrame >= 0) {
                    // This check runs between ticks, so the bar is compared with the progress
                    // noted one check earlier. If that was 0.3, the bar must show 0.3 now, even if
                    // the operation has already moved on.
                    EXPECT_FLOAT_EQ(loader->progressImage->fillAmount(), seenByFrame);
                }
                seenByFrame = op->progress;
                sawPartial = sawPartial || (op->progress > 0 && op->progress < 0.9f);
            }
            return false;
        },
        2));
    EXPECT_EQ(l.scene(), game::kMenuScene);
    EXPECT_GE(l.c.w().clock().gameTime(), 3.0);
    EXPECT_TRUE(sawPartial);
}

TEST(LoadingScene, TheCoverFadesInOverOneAndAHalfSeconds) {
    Loading l("Menu");
    // Half of the 1.5 s fade. The wide band from 0.3 to 0.7 does not tie the test to an exact
    // curve.
    l.c.run(0.75);
    float half = l.loader().loadingObject->alpha();
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    // Brings the total to 1.55 s, or 93 frames, just past the 90 that the fade takes.
    l.c.run(0.8);
    EXPECT_FLOAT_EQ(l.loader().loadingObject->alpha(), 1.0f);
}

TEST(LoadingScene, TheHintComesFromThePlayersLanguage) {
    struct Case {
        const char* language;
        // Names the list as a member of HintContainer, so that each case can pick its own field
        // from the shared container below.
        std::vector<std::string> HintContainer::*list;  // null: no hint
    };
    const Case cases[] = {{"SPA", &HintContainer::spanishHints},
                          {"TR", &HintContainer::turkishHints},
                          {"PT", &HintContainer::portugueseHints},
                          {"", nullptr},
                          {"XX", nullptr}};
    for (const auto& k : cases) {
        Loading l("Menu", k.language);
        l.c.run(1.0 / 60);
        const std::string& hint = l.loader().hintText->text;
        auto* hints = HintContainer::Shared(l.c.w());
        if (!k.list) {
            // An empty or unknown code shows no hint at all; there is no fallback to English.
            EXPECT_EQ(hint, "") << k.language;
            continue;
        }
        const auto& list = (*hints).*(k.list);
        // Which hint is picked is left open; it only has to come from the right list.
        EXPECT_NE(std::find(list.begin(), list.end(), hint), list.end()) << k.language << ": " << hint;
    }
}

TEST(LoadingScene, AnUnknownTargetFailsAndThePlayerStays) {
    Loading l("NoSuchScene");
    // Two seconds beyond the wait, so the load of the unknown scene has had time to be tried.
    l.c.run(5.0);
    EXPECT_EQ(l.scene(), game::kLoadingScene);
}

}  // namespace
}  // namespace dv::testing
