#pragma once
// The chat service running behind an ENet host on its own thread (see relay_service.h).
#include <memory>
#include <mutex>
#include <string>

#include "server/chat/chat_core.h"
#include "server/relay/enet_host.h"

namespace dv::server::chat {

struct ChatServiceSettings {
    std::string address = "127.0.0.1:0";
    std::size_t maxPeers = 4000;
    ChatSettings chat;
};

class ChatService {
  public:
    ~ChatService();
    std::string address() const { return host_.boundAddress(); }
    std::uint16_t port() const { return host_.port(); }
    void stop();
    ChatStats stats() const;

  private:
    friend dv::Expected<std::unique_ptr<ChatService>, std::string> startService(const ChatServiceSettings&);
    explicit ChatService(const ChatSettings& settings) : core_(settings, host_) {}

    relay::EnetServiceHost host_;
    ChatCore core_;
    mutable std::mutex statsMutex_;
    ChatStats stats_;
};

// Binds and starts; the reason when the address cannot be bound.
dv::Expected<std::unique_ptr<ChatService>, std::string> startService(const ChatServiceSettings& settings);

}  // namespace dv::server::chat
