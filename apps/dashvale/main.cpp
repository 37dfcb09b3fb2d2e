// dashvale: the game client.
#include <cstdio>

#include "dv/version.h"
#include "game/client/client_app.h"
#include "render/sdl_frontend.h"

// Parses the command line, answers a bad one or a help or version request itself, and otherwise
// runs the app, whose result is the exit code. Usage goes to stderr with code 2 after an error.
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
    // The frontend has to be in place before run(); a headless client gets none.
    if (!options->headless) {
        app.setFrontend(std::make_unique<dv::render::SdlFrontend>(
            dv::render::FrontendSettings{options->windowWidth, options->windowHeight}));
    }
    return app.run();
}
