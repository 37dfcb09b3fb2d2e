#pragma once
// The chat service as one of dashvale-server's services: binds --chat (empty: a free loopback
// port), announces "listening chat HOST:PORT" and checks tickets with the backend's ticket key.
// With --directory redis://HOST:PORT it reaches users connected to every other process given the
// same one (server/chat/redis_chat_reach.h): messages for users here come from Redis on the
// reach's thread and are handed to the chat's own thread.
#include <memory>
#include <string>

#include "server/app.h"
#include "server/chat/chat_service.h"
#include "server/chat/redis_chat_reach.h"
#include "server/clock.h"
#include "server/redis/redis_endpoint.h"

namespace dv::server {

class ChatAppService final : public Service {
  public:
    ChatAppService(const protocol::PublicKey& ticketKey, UnixClock clock) {
        settings_.core.ticketKey = ticketKey;
        settings_.core.unixNow = std::move(clock);  // tickets expire by the backend's clock
    }

    std::string name() const override { return chat::ChatKind::kName; }

    dv::Expected<dv::Done, std::string> start(App& app) override {
        settings_.address = app.settings().get("chat");
        if (settings_.address.empty()) settings_.address = relay::kDefaultServiceAddress;
        if (std::string url = app.settings().get("directory"); !url.empty()) {
            auto endpoint = redis::parseRedisUrl(url);
            if (!endpoint) return dv::unexpected(endpoint.error());
            auto reach = chat::RedisChatReach::connect(*endpoint);
            if (!reach) return dv::unexpected(reach.error());
            reach_ = std::move(*reach);
            settings_.core.reach = reach_.get();
        }
        auto started = chat::startService(settings_);
        if (!started) return dv::unexpected(started.error());
        service_ = std::move(*started);
        if (reach_) {
            chat::ChatService* service = service_.get();
            reach_->listen([service](protocol::chat::PrivateMessage m) {
                service->post([m = std::move(m)](chat::ChatCore& core) { core.deliverFromElsewhere(m); });
            });
        }
        app.announce(chat::ChatKind::kName, service_->address());
        return dv::Done{};
    }

    void stop() override {
        if (reach_) reach_->stopListening();  // nothing more is handed to the service
        if (service_) service_->stop();
        service_.reset();
        settings_.core.reach = nullptr;
        reach_.reset();  // after the service, whose last calls say its users are gone
    }

  private:
    chat::ChatServiceSettings settings_;
    std::unique_ptr<chat::RedisChatReach> reach_;
    std::unique_ptr<chat::ChatService> service_;
};

}  // namespace dv::server
