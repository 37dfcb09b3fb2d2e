#pragma once
// The relay as one of dashvale-server's services: binds the "relay" setting's address (empty:
// a free loopback port), announces "listening relay HOST:PORT" and checks tickets with the
// backend's ticket key. Header-only so the relay library does not depend on the server's.
#include <memory>
#include <string>

#include "server/app.h"
#include "server/relay/relay_service.h"

namespace dv::server::relay {

inline constexpr const char* kDefaultRelayAddress = "127.0.0.1:0";

class RelayAppService final : public server::Service {
  public:
    explicit RelayAppService(const protocol::PublicKey& ticketKey) { settings_.relay.ticketKey = ticketKey; }

    std::string name() const override { return "relay"; }

    dv::Expected<dv::Done, std::string> start(App& app) override {
        settings_.address = app.settings().get("relay");
        if (settings_.address.empty()) settings_.address = kDefaultRelayAddress;
        auto started = startService(settings_);
        if (!started) return dv::unexpected(started.error());
        service_ = std::move(*started);
        app.announce("relay", service_->address());
        return dv::Done{};
    }

    void stop() override {
        if (service_) service_->stop();
        service_.reset();
    }

  private:
    RelayServiceSettings settings_;
    std::unique_ptr<RelayService> service_;
};

}  // namespace dv::server::relay
