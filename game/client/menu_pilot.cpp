/*
 * Drives the menu for an unattended run: it works through the queued errands one at a time, then
 * presses play once per menu visit until the wanted races are played. One pilot object lives
 * across visits, so its queue and race count carry over from one race to the next. A failed errand
 * stops it for good and asks the app to quit. Two helpers read the stop events to tell whether the
 * run needs a race, or the menu again after one.
 */
#include "game/client/menu_pilot.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string_view>

#include "engine/milestones.h"
#include "engine/ui/fade_group.h"
#include "engine/world.h"
#include "game/client/autopilot.h"
#include "game/client/errands.h"
#include "game/client/pilot_input.h"
#include "game/containers/player_container.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/menu/main_scene_ui.h"
#include "game/scenes/scenes.h"

namespace dv::game {

namespace {
// Events a run meets on its way to the menu (or instead of it); "EVENT+S" counts as EVENT.
bool beforeTheRace(std::string_view event) {
    event = event.substr(0, event.find('+'));
    constexpr std::string_view kEarly[] = {kOpeningScene, kLoadingScene, kMenuScene, kTutorialScene,
                                           "nickname-panel", "errands-done", "errand-failed"};
    return std::find(std::begin(kEarly), std::end(kEarly), event) != std::end(kEarly);
}

struct MenuPilot {
    struct Pending {
        std::string spec;
        Errand errand;
    };
    std::deque<Pending> errands;
    bool pressPlay = true;
    int races = 1;                       // plays to press, one per visit of the menu
    int played = 0;
    bool stopped = false;                // an errand failed: nothing more is done
    engine::Ref<MainSceneUI> pressedIn;  // the menu visit whose play was pressed

    void operator()(engine::World& w) {
        auto* menu = w.findComponent<MainSceneUI>();
        auto* ui = MainMenuUIContainer::Shared(w);
        // Once play is pressed, this visit's menu object is remembered and later frames do nothing
        // until a different one appears.
        if (stopped || !menu || !ui || pressedIn.get() == menu || menu->isStartedLooking) return;
        auto* cover = ui->fadeObj.get();
        if (cover && cover->alpha() > 0) return;
        if (!errands.empty() && !runErrand(w)) return;
        if (!pressPlay) return;
        // The count is checked on the visit after a press: with races = 1, the first visit plays
        // and the second announces races-done.
        if (played >= races) {
            w.log().info("autopilot", "{} races played", played);
            w.system<engine::Milestones>().announce("races-done");
            pressedIn = menu;
            return;
        }
        auto* play = w.find("PlayButton");
        // Returning before the count goes up means an unreachable button is simply tried again
        // next frame.
        if (followsLeader(w) || !play || !pilot::reachable(w, *play)) return;
        ++played;
        w.log().info("autopilot", "pressing play in the menu (race {} of {})", played, races);
        pilot::tap(w, *play);
        pressedIn = menu;
    }

    // A party member's search starts with its leader's; its own press would race it alone.
    static bool followsLeader(engine::World& w) {
        auto* player = PlayerContainer::Shared(w);
        return player && player->isInParty && !player->isPartyLeader;
    }

    // Works the first errand; true once none is left.
    bool runErrand(engine::World& w) {
        auto& milestones = w.system<engine::Milestones>();
        std::string failure;
        switch (errands.front().errand(w, failure)) {
            case ErrandStep::Working: return false;
            case ErrandStep::Failed:
                w.log().error("autopilot", "errand {} failed: {}", errands.front().spec, failure);
                // The failed errand stays at the front of the queue; this flag keeps later frames
                // from calling it again.
                stopped = true;
                milestones.announce("errand-failed");
                w.app().requestQuit();
                return false;
            case ErrandStep::Done: break;
        }
        w.log().info("autopilot", "errand {} done", errands.front().spec);
        errands.pop_front();
        // The next errand starts on the next frame, after the menu checks have run again.
        if (!errands.empty()) return false;
        milestones.announce("errands-done");
        return true;
    }
};
}  // namespace

// True for "A>B" when A belongs to the race and B does not: "race-start>nickname-panel" qualifies,
// the reverse does not. A "+S" delay is cut off first.
bool runWantsMenuAfterRace(const std::vector<std::string>& untilEvents) {
    return std::any_of(untilEvents.begin(), untilEvents.end(), [](std::string_view e) {
        e = e.substr(0, e.find('+'));
        if (e == "party-regathered" || e == "races-done") return true;
        auto after = e.find('>');
        return after != std::string_view::npos && !beforeTheRace(e.substr(0, after)) &&
               beforeTheRace(e.substr(after + 1));
    });
}

// One race event among several is enough, and with no stop event the run races too.
bool runWantsRace(const std::vector<std::string>& untilEvents) {
    return untilEvents.empty() || std::any_of(untilEvents.begin(), untilEvents.end(),
                                              [](const auto& e) { return !beforeTheRace(e); });
}

void addMenuPilot(Autopilot& autopilot, const std::vector<std::string>& errands, bool pressPlay, int races) {
    auto pilot = std::make_shared<MenuPilot>();
    pilot->pressPlay = pressPlay;
    pilot->races = races;
    for (const auto& spec : errands) {
        std::string error;
        if (auto errand = makeErrand(spec, error)) pilot->errands.push_back({spec, std::move(*errand)});
    }
    autopilot.addDriver(kMenuScene, [pilot](engine::World& w) { (*pilot)(w); });
}

}  // namespace dv::game
