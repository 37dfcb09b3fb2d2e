#pragma once
// One dashvale-server process: its settings, the services it runs (backend over HTTP now; the
// relay and chat join the same way) and the registry where each publishes the address it bound,
// which GET /v1/endpoints reads. run() starts the services in order, prints one
// "listening KIND HOST:PORT" line per bound service on stdout, waits for SIGINT or SIGTERM and
// stops them in reverse order.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/expected.h"
#include "server/settings.h"

namespace dv::server {

class App;

class Service {
public:
    virtual ~Service() = default;
    virtual std::string name() const = 0;
    // Binds and starts serving (on threads of its own); announces itself with app.announce().
    virtual dv::Expected<dv::Done, std::string> start(App& app) = 0;
    virtual void stop() = 0;
};

// Addresses the running services bound, by kind ("http", "relay", "chat").
class EndpointRegistry {
public:
    void publish(const std::string& kind, const std::string& address);
    std::string find(const std::string& kind) const;  // "" when none

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> addresses_;
};

class App {
public:
    explicit App(Settings settings) : settings_(std::move(settings)) {}

    const Settings& settings() const { return settings_; }
    EndpointRegistry& endpoints() { return endpoints_; }
    void add(std::unique_ptr<Service> service) { services_.push_back(std::move(service)); }

    // Publishes the address and prints "listening KIND ADDRESS" (flushed).
    void announce(const std::string& kind, const std::string& address);
    // The address clients should use for a service kind: its KIND-public setting, else what it
    // bound, else its setting, else "".
    std::string endpoint(const std::string& kind) const;
    // The relay worker a ticket sends a player to, for a room ("" none). The relay service sets
    // how it places players; before that (or without it) this is the relay's endpoint.
    void setRelayPlacement(std::function<std::string(const std::string& room)> place);
    std::string relayFor(const std::string& room) const;

    // Starts everything; returns the process exit code after a stop signal (1 if a start failed).
    int run();
    // Starts everything without waiting (tests); stop() undoes it.
    dv::Expected<dv::Done, std::string> startAll();
    void stopAll();

private:
    Settings settings_;
    EndpointRegistry endpoints_;
    mutable std::mutex placementMutex_;
    std::function<std::string(const std::string&)> relayPlacement_;
    std::vector<std::unique_ptr<Service>> services_;
    size_t started_ = 0;
};

}  // namespace dv::server
