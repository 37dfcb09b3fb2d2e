/*
 * Holds callbacks from init() until beforeFrame() settles the outcome and runs them.
 */
#include "services/social/social_sdk.h"

namespace dv::services {

void SocialSdk::init(InitCallback onInit, HideCallback onHide) {
    if (onInit) initCallbacks_.push_back(std::move(onInit));
    if (onHide) hideCallbacks_.push_back(std::move(onHide));
    pending_ = true;  // answered at the next tick, never inside the call
}

void SocialSdk::beforeFrame() {
    if (!pending_) return;
    pending_ = false;
    if (!initialized_) initialized_ = !failNext_;
    failNext_ = false;
    // The list is emptied before the calls, so a callback may itself call init(); what it adds
    // waits for the next tick.
    auto callbacks = std::move(initCallbacks_);
    initCallbacks_.clear();
    for (auto& fn : callbacks) fn();
}

void SocialSdk::setGameShown(bool shown) {
    shown_ = shown;
    auto callbacks = hideCallbacks_;
    for (auto& fn : callbacks) fn(shown);
}

}  // namespace dv::services
