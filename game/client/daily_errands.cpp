// Errands for the reward calendar, daily tasks and watched advertisements. Each one opens its
// page with the menu's button, presses the collect (or watch) button a player would, waits for
// the server's answer, closes the page again and says in the log what it collected.
#include <charconv>
#include <memory>

#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/world.h"
#include "game/client/errands.h"
#include "game/client/pilot_input.h"
#include "game/daily/daily_reward_manager.h"
#include "game/daily/task_manager.h"
#include "game/daily/watch_reward_manager.h"
#include "game/scenes/layouts/daily_layouts.h"
#include "services/ads/ad_stand_in.h"

namespace dv::game {

namespace {
// How long a page may show nothing to press, and how long a press may wait for its answer.
constexpr double kChooseSeconds = 4.0;
constexpr double kAnswerSeconds = 20.0;
constexpr int kPresses = 3;

// One page's collection: what to press there, and how to tell that the press paid.
struct Page {
    const char* open;   // the menu's button that opens the page
    const char* fade;   // the page's fade group
    const char* close;  // its close button
    // The button to press now (nullptr: none yet), and what it stands for in the log.
    std::function<engine::SceneObject*(engine::World&, std::string& what)> target;
    std::function<bool(engine::World&)> paid;
    // A call (or an ad) still under way: the outcome is not known yet.
    std::function<bool(engine::World&)> busy;
    // The press did nothing yet but ask for something (an ad to load): press again. Optional.
    std::function<bool(engine::World&)> pressAgain;
};

struct Collection {
    enum class Stage { Opening, Choosing, Answering, Closing };
    Page page;
    Stage stage = Stage::Opening;
    double since = -1;  // game time the stage began
    std::string what;   // what was pressed
    int presses = 0;

    ErrandStep operator()(engine::World& w, std::string& failure) {
        const double now = w.clock().gameTime();
        if (since < 0) since = now;
        auto* fade = w.find(page.fade);
        auto* group = fade ? fade->getComponent<engine::FadeGroup>() : nullptr;
        auto next = [&](Stage s) {
            stage = s;
            since = now;
        };
        switch (stage) {
            case Stage::Opening:
                if (group && group->isOpen() && group->interactable)
                    next(Stage::Choosing);
                else if (!group || group->alpha() == 0)
                    pilot::tapIfReachable(w, w.find(page.open));
                return ErrandStep::Working;
            case Stage::Choosing:
                if (auto* button = page.target(w, what); button && pilot::tapIfReachable(w, button)) {
                    w.log().info("errand", "pressed {}", what);
                    ++presses;
                    next(Stage::Answering);
                } else if (now - since > kChooseSeconds) {
                    failure =
                        "nothing to collect on the page (" + (what.empty() ? "no button open" : what) + ")";
                    return ErrandStep::Failed;
                }
                return ErrandStep::Working;
            case Stage::Answering:
                if (page.paid(w)) {
                    w.log().info("errand", "collected {}", what);
                    next(Stage::Closing);
                } else if (!page.busy(w) && now - since > 0.5) {
                    if (page.pressAgain && page.pressAgain(w) && presses < kPresses) {
                        next(Stage::Choosing);
                        return ErrandStep::Working;
                    }
                    failure = what + " was not credited";
                    return ErrandStep::Failed;
                } else if (now - since > kAnswerSeconds) {
                    failure = "no answer for " + what;
                    return ErrandStep::Failed;
                }
                return ErrandStep::Working;
            case Stage::Closing:
                // The panel takes presses again once its notice has gone.
                if (group && group->alpha() == 0) return ErrandStep::Done;
                if (group && group->isOpen()) pilot::tapIfReachable(w, w.find(page.close));
                return ErrandStep::Working;
        }
        return ErrandStep::Working;
    }
};

Errand collect(Page page) {
    Collection c;
    c.page = std::move(page);
    return Errand(std::move(c));
}

// "" → -1 (any); a whole number below `limit` → itself; nullopt otherwise.
std::optional<int> readIndex(const std::string& arg, int limit) {
    if (arg.empty()) return -1;
    int n = -1;
    auto [ptr, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
    if (ec != std::errc{} || ptr != arg.data() + arg.size() || n < 0 || n >= limit) return std::nullopt;
    return n;
}

bool interactable(engine::SceneObject* button) {
    auto* b = button ? button->getComponent<engine::Button>() : nullptr;
    return b && b->interactable;
}

// "collect-calendar": the calendar's row that is open today.
std::optional<Errand> makeCollectCalendar(const std::string& arg, std::string& error) {
    if (!arg.empty()) {
        error = "collect-calendar takes no argument";
        return std::nullopt;
    }
    auto row = std::make_shared<int>(-1);
    return collect({"DailyRewardsButton",
                    "DailyRewardsFade",
                    "DailyRewardsCloseButton",
                    [row](engine::World& w, std::string& what) -> engine::SceneObject* {
                        for (int r = 0; r < DailyRewardContainer::kRows; ++r) {
                            auto* button = w.find(layout::dailyRowName(r, "Collect"));
                            if (!interactable(button)) continue;
                            *row = r;
                            what = "calendar row " + std::to_string(r);
                            return button;
                        }
                        return nullptr;
                    },
                    [row](engine::World& w) {
                        auto* m = w.findComponent<DailyRewardManager>();
                        return m && *row >= 0 &&
                               static_cast<size_t>(*row) < m->currentDailyRewardList.size() &&
                               m->currentDailyRewardList[static_cast<size_t>(*row)].dailyRewardClaimed;
                    },
                    [](engine::World& w) {
                        auto* m = w.findComponent<DailyRewardManager>();
                        return m && m->claimPending();
                    },
                    {}});
}

// "collect-task[:N]": today's task in slot N, or the first one ready.
std::optional<Errand> makeCollectTask(const std::string& arg, std::string& error) {
    auto wanted = readIndex(arg, 16);
    if (!wanted) {
        error = "collect-task takes a slot number (or nothing: the first ready task)";
        return std::nullopt;
    }
    auto slot = std::make_shared<int>(-1);
    auto tasks = [](engine::World& w) { return TaskManager::Shared(w); };
    return collect(
        {"TasksButton",
         "TasksFade",
         "TasksCloseButton",
         [slot, tasks, want = *wanted](engine::World& w, std::string& what) -> engine::SceneObject* {
             auto* m = tasks(w);
             if (!m) return nullptr;
             for (int s = 0; s < static_cast<int>(m->currentTaskList.size()); ++s) {
                 auto* button = w.find(layout::taskRowName(s, "Collect"));
                 if ((want >= 0 && s != want) || !interactable(button)) continue;
                 *slot = s;
                 what = "task slot " + std::to_string(s) + " (catalogue task " +
                        std::to_string(m->currentTaskList[static_cast<size_t>(s)].taskNumber) + ")";
                 return button;
             }
             if (want >= 0) what = "task slot " + std::to_string(want) + " is not ready";
             return nullptr;
         },
         [slot, tasks](engine::World& w) {
             auto* m = tasks(w);
             return m && *slot >= 0 && static_cast<size_t>(*slot) < m->currentTaskList.size() &&
                    m->currentTaskList[static_cast<size_t>(*slot)].completionData.isTaskCompleted;
         },
         [tasks](engine::World& w) {
             auto* m = tasks(w);
             return m && m->claimPending();
         },
         {}});
}

// "watch-ad:N": watch-and-earn's reward N, watched through the ad service (--ads decides how the
// ad ends). A press while no ad is loaded only asks for one, so the errand presses again.
std::optional<Errand> makeWatchAd(const std::string& arg, std::string& error) {
    auto wanted = readIndex(arg, 4);
    if (!wanted || *wanted < 0) {
        error = "watch-ad needs a reward number from 0 to 3";
        return std::nullopt;
    }
    const int i = *wanted;
    auto watch = [](engine::World& w) { return WatchRewardManager::Shared(w); };
    auto heard = std::make_shared<size_t>(0);  // the stand-in's events before the last press
    auto rewarded = [](engine::World& w, size_t from, services::AdEvent event) {
        const auto& events = w.system<services::AdStandIn>().events();
        for (size_t e = from; e < events.size(); ++e)
            if (events[e].kind == services::AdKind::Rewarded && events[e].event == event) return true;
        return false;
    };
    return collect(
        {"WatchEarnButton", "WatchRewardFade", "WatchRewardCloseButton",
         [i, heard](engine::World& w, std::string& what) -> engine::SceneObject* {
             auto* button = w.find(layout::watchRewardName(i, "Watch"));
             what = "watched reward " + std::to_string(i);
             *heard = w.system<services::AdStandIn>().events().size();
             return interactable(button) ? button : nullptr;
         },
         [i](engine::World& w) { return w.prefs().getInt("reward" + std::to_string(i)) == 1; },
         [watch](engine::World& w) {
             auto* m = watch(w);
             return w.system<services::AdStandIn>().showing().has_value() || (m && m->grantPending());
         },
         [heard, rewarded](engine::World& w) { return !rewarded(w, *heard, services::AdEvent::Shown); }});
}
}  // namespace

std::vector<ErrandKind> dailyErrandKinds() {
    return {
        {"collect-calendar", "collect-calendar  collects the reward calendar's row open today",
         makeCollectCalendar},
        {"collect-task", "collect-task[:N]  collects today's task in slot N (default: the first ready one)",
         makeCollectTask},
        {"watch-ad", "watch-ad:N    watches the ad of watch-and-earn's reward N (0-3) for its reward",
         makeWatchAd},
    };
}

}  // namespace dv::game
