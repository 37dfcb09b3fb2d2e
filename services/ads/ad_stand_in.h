#pragma once
// The advertising SDK as the game uses it: an interstitial (between screens) and a rewarded ad
// (watched for a reward), each loaded, then shown, then completed or skipped. A world
// subsystem, so each client has its own.
//
// This stand-in shows no one's advertisement: a load is ready at the start of the next tick (as
// the real SDK answers later, never inside the call); show() puts a ready ad up. With the outcome
// Player it stays up - the front end draws a placeholder screen with skip and complete buttons -
// until complete() or skip() ends it; with Complete or Skip the stand-in ends it itself at the
// start of the next tick, as a viewer who watched to the end or closed it at once would (a run
// without a player, or a test that wants one answer). Every listener hears each event.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/system.h"

namespace dv::services {

enum class AdKind { Interstitial, Rewarded };
enum class AdEvent { Ready, Shown, Completed, Skipped };
enum class AdOutcome { Player, Complete, Skip };
const char* adKindName(AdKind kind);
const char* adEventName(AdEvent event);
// "player", "complete", "skip"; nullopt for any other text.
std::optional<AdOutcome> adOutcomeNamed(std::string_view name);

class AdStandIn : public engine::WorldSystem {
  public:
    using Listener = std::function<void(AdKind, AdEvent)>;
    struct Heard {
        AdKind kind;
        AdEvent event;
    };

    explicit AdStandIn(engine::World& world) : WorldSystem(world) {}

    void setOutcome(AdOutcome outcome) { outcome_ = outcome; }
    AdOutcome outcome() const { return outcome_; }

    void load(AdKind kind);
    bool isReady(AdKind kind) const { return ready_[index(kind)]; }
    // Shows a ready ad; false when it is not ready or another ad is up.
    bool show(AdKind kind);
    std::optional<AdKind> showing() const { return showing_; }
    // The player watched to the end, or closed it early. Nothing when no ad is up.
    void complete() { finish(AdEvent::Completed); }
    void skip() { finish(AdEvent::Skipped); }

    void listen(Listener listener) { listeners_.push_back(std::move(listener)); }
    const std::vector<Heard>& events() const { return events_; }
    void beforeFrame() override;

  private:
    static int index(AdKind kind) { return kind == AdKind::Interstitial ? 0 : 1; }
    void tell(AdKind kind, AdEvent event);
    void finish(AdEvent event);
    bool ready_[2] = {false, false};
    bool loading_[2] = {false, false};
    std::optional<AdKind> showing_;
    AdOutcome outcome_ = AdOutcome::Player;
    std::vector<Listener> listeners_;
    std::vector<Heard> events_;
};

}  // namespace dv::services
