// dashvale: the game client.
#include <cstdio>

#include "dv/version.h"
#include "game/client/client_app.h"
#include "game/manager/task_hooks.h"
#include "render/sdl_frontend.h"
#include "services/ads/ad_stand_in.h"

namespace {
// In a window the ads stand-in answers the results screen's interstitial: the front end shows
// its placeholder ad until the player skips or completes it; each kind loads again after it.
void connectAds(dv::engine::World& world) {
    using dv::services::AdEvent;
    using dv::services::AdKind;
    auto& ads = world.system<dv::services::AdStandIn>();
    ads.load(AdKind::Interstitial);
    ads.load(AdKind::Rewarded);
    ads.listen([&ads](AdKind kind, AdEvent event) {
        if (event == AdEvent::Completed || event == AdEvent::Skipped) ads.load(kind);
    });
    world.system<dv::game::ManagerHooks>().advertisingManager = [&ads] { ads.show(AdKind::Interstitial); };
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = dv::game::parseClientOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "dashvale: %s\n%s", error.c_str(), dv::game::clientUsage());
        return 2;
    }
    if (options->showHelp) {
        std::fputs(dv::game::clientUsage(), stdout);
        return 0;
    }
    if (options->showVersion) {
        std::printf("dashvale %s\n", dv::kVersion);
        return 0;
    }
    dv::game::ClientApp app(*options);
    if (!options->headless) {
        app.setFrontend(std::make_unique<dv::render::SdlFrontend>(
            dv::render::FrontendSettings{options->windowWidth, options->windowHeight}));
        connectAds(app.world());
    }
    return app.run();
}
