#include "server/app.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <iostream>

#include "engine/log.h"

namespace dv::server {

// The mutex lets services publish while other threads look addresses up.
void EndpointRegistry::publish(const std::string& kind, const std::string& address) {
    std::lock_guard lock(mutex_);
    addresses_[kind] = address;
}

std::string EndpointRegistry::find(const std::string& kind) const {
    std::lock_guard lock(mutex_);
    auto it = addresses_.find(kind);
    return it == addresses_.end() ? std::string() : it->second;
}

void App::announce(const std::string& kind, const std::string& address) {
    endpoints_.publish(kind, address);
    std::cout << "listening " << kind << " " << address << std::endl;  // endl flushes: scripts wait for it
}

std::string App::endpoint(const std::string& kind) const {
    // Something in front of the service (a proxy, a NAT) is where clients must go instead.
    if (std::string told = settings_.get(kind + "-public"); !told.empty()) return told;
    std::string bound = endpoints_.find(kind);
    return bound.empty() ? settings_.get(kind) : bound;
}

void App::setRelayPlacement(std::function<std::string(const std::string& room)> place) {
    std::lock_guard lock(placementMutex_);
    relayPlacement_ = std::move(place);
}

std::string App::relayFor(const std::string& room) const {
    {
        std::lock_guard lock(placementMutex_);
        if (relayPlacement_) return relayPlacement_(room);
    }
    return endpoint("relay");
}

dv::Expected<dv::Done, std::string> App::startAll() {
    // started_ counts the successful starts: if the third service fails it is 2, and stopAll()
    // stops the second, then the first, but not the failed one.
    for (; started_ < services_.size(); ++started_) {
        auto r = services_[started_]->start(*this);
        if (!r) {
            // Built before stopAll(), which resets started_ to 0 and would make this name the
            // first service.
            std::string why = services_[started_]->name() + ": " + r.error();
            stopAll();
            return dv::unexpected(why);
        }
    }
    return dv::Done{};
}

void App::stopAll() {
    while (started_ > 0) services_[--started_]->stop();
}

int App::run() {
    // The stop signals are taken by sigwait below; every thread started from here on inherits
    // the mask. A peer closing its socket must not kill the process.
    ::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (auto r = startAll(); !r) {
        std::cerr << "dashvale-server: " << r.error() << std::endl;
        return 1;
    }
    int sig = 0;
    sigwait(&stopSignals, &sig);
    dv::log::info("server", "stopping on signal {}", sig);
    stopAll();
    return 0;
}

}  // namespace dv::server
