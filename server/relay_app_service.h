#pragma once
// The relay as one of dashvale-server's services: --relay-threads workers (relay_workers.h), the
// first at the --relay address, announced as "listening relay HOST:PORT" (the first worker, which
// /v1/endpoints hands out) and "listening relay-N HOST:PORT" for the others, and the placement
// the backend asks when it writes a ticket (App::relayFor). With --directory redis://HOST:PORT the
// workers share their directory with every other process given the same one.
#include <memory>
#include <string>

#include "server/app.h"
#include "server/clock.h"
#include "server/relay/redis_directory.h"
#include "server/relay/relay_workers.h"

namespace dv::server {

class RelayAppService final : public Service {
  public:
    RelayAppService(const protocol::PublicKey& ticketKey, UnixClock clock) {
        settings_.service.core.ticketKey = ticketKey;
        settings_.service.core.unixNow = std::move(clock);  // tickets expire by the backend's clock
    }

    std::string name() const override { return relay::RelayKind::kName; }

    dv::Expected<dv::Done, std::string> start(App& app) override {
        settings_.service.address = app.settings().get("relay");
        if (settings_.service.address.empty()) settings_.service.address = relay::kDefaultServiceAddress;
        std::string threads = app.settings().get("relay-threads");
        settings_.workers = threads.empty() ? relay::defaultRelayWorkers() : std::stoul(threads);
        settings_.publicAddress = app.settings().get("relay-public");
        if (std::string url = app.settings().get("directory"); !url.empty()) {
            auto endpoint = redis::parseRedisUrl(url);
            if (!endpoint) return dv::unexpected(endpoint.error());
            auto shared = relay::RedisDirectory::connect(*endpoint);
            if (!shared) return dv::unexpected(shared.error());
            directory_ = std::move(*shared);
            settings_.directory = directory_.get();
        }
        auto started = relay::RelayWorkers::start(settings_);
        if (!started) return dv::unexpected(started.error());
        workers_ = std::move(*started);
        auto addresses = workers_->addresses();
        for (std::size_t i = 0; i < addresses.size(); ++i)
            app.announce(i == 0 ? std::string("relay") : "relay-" + std::to_string(i), addresses[i]);
        relay::RelayWorkers* workers = workers_.get();
        app.setRelayPlacement([workers](const std::string& room) { return workers->addressFor(room); });
        app_ = &app;
        return dv::Done{};
    }

    void stop() override {
        if (app_) app_->setRelayPlacement({});
        if (workers_) workers_->stop();
        workers_.reset();
        settings_.directory = nullptr;
        directory_.reset();  // after the workers, whose last calls give their rooms and players up
    }

  private:
    relay::RelayWorkersSettings settings_;
    std::unique_ptr<relay::RedisDirectory> directory_;  // declared first: outlives the workers
    std::unique_ptr<relay::RelayWorkers> workers_;
    App* app_ = nullptr;
};

}  // namespace dv::server
