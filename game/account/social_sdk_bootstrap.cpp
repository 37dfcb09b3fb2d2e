/*
 * Starts the social SDK, or just reports the activation when it already runs. init gets two
 * callbacks: one for the end of the start, one that stops the game's clock while the game is
 * hidden and sets it back to normal speed afterwards.
 */
#include "game/account/social_sdk_bootstrap.h"

#include "engine/world.h"
#include "services/social/social_sdk.h"

void SocialSdkBootstrap::onCreate() {
    auto& sdk = world().system<dv::services::SocialSdk>();
    if (sdk.isInitialized()) {
        sdk.activateApp();
        log().info("social", "Social SDK already initialized, app activated");
        return;
    }
    // The callbacks outlive this scene (the SDK keeps them), so they hold the world, not us.
    dv::engine::World& w = world();
    sdk.init(
        [&w] {
            // The callback receives no result, so the SDK is asked whether the start worked.
            auto& s = w.system<dv::services::SocialSdk>();
            if (s.isInitialized()) {
                s.activateApp();
                w.log().info("social", "Social SDK initialized, app activated");
            } else {
                w.log().error("social", "Failed to Initialize the Social SDK");
            }
        },
        [&w](bool isGameShown) { w.clock().setTimeScale(isGameShown ? 1.0f : 0.0f); });
}
