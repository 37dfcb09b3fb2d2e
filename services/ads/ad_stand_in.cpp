/*
 * Plays the part of an ad SDK with two flags per kind and at most one ad up. load() only marks a
 * request; beforeFrame() turns it into a ready ad, show() uses that up, and finish() ends it. Each
 * change goes through tell(), which records it and calls the listeners synchronously.
 */
#include "services/ads/ad_stand_in.h"

#include "engine/log.h"

namespace dv::services {

const char* adKindName(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded"; }

const char* adEventName(AdEvent event) {
    switch (event) {
        case AdEvent::Ready: return "ready";
        case AdEvent::Shown: return "shown";
        case AdEvent::Completed: return "completed";
        case AdEvent::Skipped: return "skipped";
    }
    return "?";
}

std::optional<AdOutcome> adOutcomeNamed(std::string_view name) {
    if (name == "player") return AdOutcome::Player;
    if (name == "complete") return AdOutcome::Complete;
    if (name == "skip") return AdOutcome::Skip;
    return std::nullopt;
}

void AdStandIn::load(AdKind kind) {
    if (!ready_[index(kind)]) loading_[index(kind)] = true;
}

void AdStandIn::beforeFrame() {
    // Ending comes before loading, so a load() made by a listener on Completed or Skipped is ready
    // in this same tick. Without an ad up, both calls do nothing.
    if (outcome_ == AdOutcome::Complete) complete();
    if (outcome_ == AdOutcome::Skip) skip();
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
        if (!loading_[index(kind)]) continue;
        // Cleared before tell(), so a listener that shows the ad and loads again keeps its new
        // request for a later tick.
        loading_[index(kind)] = false;
        ready_[index(kind)] = true;
        tell(kind, AdEvent::Ready);
    }
}

bool AdStandIn::show(AdKind kind) {
    if (!ready_[index(kind)] || showing_) return false;
    ready_[index(kind)] = false;  // an ad is shown once; the next one loads again
    showing_ = kind;
    tell(kind, AdEvent::Shown);
    return true;
}

void AdStandIn::finish(AdEvent event) {
    if (!showing_) return;
    AdKind kind = *showing_;
    // Reset before the listeners run, so one of them can already show() another ready ad.
    showing_.reset();
    tell(kind, event);
}

void AdStandIn::tell(AdKind kind, AdEvent event) {
    events_.push_back({kind, event});
    log::info("ads", "{} ad {}", adKindName(kind), adEventName(event));
    auto listeners = listeners_;  // a listener may add another
    for (auto& fn : listeners) fn(kind, event);
}

}  // namespace dv::services
