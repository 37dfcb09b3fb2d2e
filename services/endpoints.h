#pragma once
// Where one client finds the services: the backend's address given at start, the rest from the
// backend's /v1/endpoints. A world subsystem, so each client of a test has its own.
#include <string>

#include "engine/system.h"

namespace dv::services {

struct ServiceEndpoints : engine::WorldSystem {
    using WorldSystem::WorldSystem;
    std::string backendUrl;    // "http://127.0.0.1:8080"
    std::string relayAddress;  // "127.0.0.1:5055"
    std::string chatAddress;
    std::string timeUrl;       // "http://127.0.0.1:8080/time"
};

}  // namespace dv::services
