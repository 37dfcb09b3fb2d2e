#pragma once
// The social-network SDK as the game uses it: initialise with two callbacks, ask whether it is
// initialised, report an app activation. The SDK may hide the game (its own page in front) and
// show it again; the hide callback hears which. A world subsystem, so each client has its own.
//
// This stand-in finishes initialisation at the start of the next tick (as the real SDK answers
// later, never inside init()). `failNextInit()` makes the next initialisation end without
// success, for tests and for a front end without the SDK.
#include <functional>
#include <vector>

#include "engine/system.h"

namespace dv::services {

class SocialSdk : public engine::WorldSystem {
  public:
    using InitCallback = std::function<void()>;
    using HideCallback = std::function<void(bool isGameShown)>;

    explicit SocialSdk(engine::World& world) : WorldSystem(world) {}

    bool isInitialized() const { return initialized_; }
    // Starts initialisation; onInit runs when it has ended (check isInitialized() there).
    // A second call while one is under way only adds its callbacks.
    void init(InitCallback onInit, HideCallback onHide);
    void activateApp() { ++activations_; }
    int activations() const { return activations_; }

    // The SDK covering the game (false) or handing it back (true): every hide callback hears it.
    void setGameShown(bool shown);
    bool gameShown() const { return shown_; }

    void failNextInit() { failNext_ = true; }
    void beforeFrame() override;

  private:
    bool initialized_ = false;
    bool pending_ = false;
    bool failNext_ = false;
    bool shown_ = true;
    int activations_ = 0;
    std::vector<InitCallback> initCallbacks_;
    std::vector<HideCallback> hideCallbacks_;
};

}  // namespace dv::services
