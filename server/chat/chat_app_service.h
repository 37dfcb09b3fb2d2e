#pragma once
// The chat service as one of dashvale-server's services (see relay_app_service.h): the "chat"
// setting's address (empty: a free loopback port), "listening chat HOST:PORT".
#include <memory>
#include <string>

#include "server/app.h"
#include "server/chat/chat_service.h"

namespace dv::server::chat {

inline constexpr const char* kDefaultChatAddress = "127.0.0.1:0";

class ChatAppService final : public server::Service {
  public:
    explicit ChatAppService(const protocol::PublicKey& ticketKey) { settings_.chat.ticketKey = ticketKey; }

    std::string name() const override { return "chat"; }

    dv::Expected<dv::Done, std::string> start(App& app) override {
        settings_.address = app.settings().get("chat");
        if (settings_.address.empty()) settings_.address = kDefaultChatAddress;
        auto started = startService(settings_);
        if (!started) return dv::unexpected(started.error());
        service_ = std::move(*started);
        app.announce("chat", service_->address());
        return dv::Done{};
    }

    void stop() override {
        if (service_) service_->stop();
        service_.reset();
    }

  private:
    ChatServiceSettings settings_;
    std::unique_ptr<ChatService> service_;
};

}  // namespace dv::server::chat
