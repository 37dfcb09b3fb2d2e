/*
 * Runs the server process from its arguments to its exit code. Help, version and admin requests
 * are answered first and return without starting services. Otherwise the lock, store, keys and
 * rules are obtained in that order, a failure at any of them ending the process with a message on
 * stderr, and three services are then handed to one App. Exit code 2 here means unusable arguments
 * and 1 a failed startup step.
 */
#include "server/program.h"

#include <iostream>

#include "dv/version.h"
#include "engine/log.h"
#include "server/admin.h"
#include "server/app.h"
#include "server/backend/backend_service.h"
#include "server/chat_app_service.h"
#include "server/data_dir_lock.h"
#include "server/server_rules.h"
#include "server/keys.h"
#include "server/open_store.h"
#include "server/relay_app_service.h"

namespace dv::server {

namespace {
void printUsage(std::ostream& out) {
    out << "usage: dashvale-server [options]          run the services\n"
           "       dashvale-server [options] admin ...  edit the operator collections\n"
           "       dashvale-server --version\n\noptions:\n"
        << settingsHelp() << "\nadmin subcommands:\n"
        << adminHelp();
}
}  // namespace

int runServerProgram(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto settings = parseSettings(args);
    if (!settings) {
        std::cerr << "dashvale-server: " << settings.error() << "\n";
        printUsage(std::cerr);
        return 2;
    }
    // Tested before the version, so with both flags set only the usage text appears.
    if (settings->showHelp) {
        printUsage(std::cout);
        return 0;
    }
    if (settings->showVersion) {
        std::cout << dv::kVersion << "\n";
        return 0;
    }
    if (!settings->positional.empty()) {
        // The first positional word selects the command. admin returns here, before this function
        // takes the data dir lock.
        if (settings->positional[0] == "admin") return runAdmin(*settings, std::cout, std::cerr);
        std::cerr << "dashvale-server: unknown command " << settings->positional[0] << "\n";
        printUsage(std::cerr);
        return 2;
    }

    // One server per data dir, before anything touches the database in it.
    auto lock = DataDirLock::acquire(settings->dataDir());
    // The lock is declared before the store and so destroyed after it, which covers app.run() and
    // the store's own teardown.
    if (!lock) {
        std::cerr << "dashvale-server: " << lock.error() << "\n";
        return 1;
    }
    auto store = openStore(*settings);
    if (!store) {
        std::cerr << "dashvale-server: " << store.error().message << "\n";
        return 1;
    }
    auto keys = loadOrCreateKeys(settings->keysDir());
    if (!keys) {
        std::cerr << "dashvale-server: " << keys.error() << "\n";
        return 1;
    }

    auto rules = builtInRules(std::stoll(settings->get("shortest-race-seconds")));
    if (!rules) {
        std::cerr << "dashvale-server: " << rules.error() << "\n";
        return 1;
    }

    // Declared after the store, keys and rules, so app is destroyed before them.
    App app(*settings);
    http::HttpLimits limits;
    limits.handlerThreads = static_cast<size_t>(std::stoi(settings->get("http-threads")));
    limits.requestSeconds = std::stoi(settings->get("http-request-seconds"));
    // Relay and chat bind first, so /v1/endpoints never answers before their addresses are known.
    const UnixClock clock = settings->clock();
    app.add(std::make_unique<RelayAppService>(keys->ticketPublicKey(), clock));
    app.add(std::make_unique<ChatAppService>(keys->ticketPublicKey(), clock));
    app.add(std::make_unique<backend::BackendService>(**store, *keys, *rules, limits, clock));
    dv::log::info("server", "dashvale-server {} starting", dv::kVersion);
    return app.run();
}

}  // namespace dv::server
