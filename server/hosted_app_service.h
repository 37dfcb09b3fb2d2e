#pragma once
// A hosted service (hosted_service.h) as one of dashvale-server's services: binds the address of
// the setting named after the kind (empty: a free loopback port), announces "listening KIND
// HOST:PORT" and checks tickets with the backend's ticket key (the chat service; the relay, with
// its workers, is RelayAppService). It sits in server/, above the relay and chat libraries, which
// know nothing of the server.
#include <memory>
#include <string>

#include "server/app.h"
#include "server/clock.h"
#include "server/relay/hosted_service.h"

namespace dv::server {

template <typename Kind>
class HostedAppService final : public Service {
  public:
    HostedAppService(const protocol::PublicKey& ticketKey, UnixClock clock) {
        settings_.core.ticketKey = ticketKey;
        settings_.core.unixNow = std::move(clock);  // tickets expire by the backend's clock
    }

    std::string name() const override { return Kind::kName; }

    dv::Expected<dv::Done, std::string> start(App& app) override {
        settings_.address = app.settings().get(Kind::kName);
        if (settings_.address.empty()) settings_.address = relay::kDefaultServiceAddress;
        auto started = relay::startService(settings_);
        if (!started) return dv::unexpected(started.error());
        service_ = std::move(*started);
        app.announce(Kind::kName, service_->address());
        return dv::Done{};
    }

    void stop() override {
        if (service_) service_->stop();
        service_.reset();
    }

  private:
    relay::ServiceSettings<Kind> settings_;
    std::unique_ptr<relay::HostedService<Kind>> service_;
};

}  // namespace dv::server
