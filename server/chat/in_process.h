#pragma once
// The real chat core on a simulated network, for in-process tests (see relay/in_process.h).
#include <ctime>
#include <string>

#include "protocol/signed_token.h"
#include "protocol/sim_network.h"
#include "server/chat/chat_core.h"

namespace dv::server::chat {

class InProcessChat {
  public:
    // `key` is the ticket key (share the relay's to use one ticket for both); `reach`, users of
    // other chat services.
    InProcessChat(protocol::SimNetwork& net, protocol::KeyPair key, std::string address = "chat",
                  ChatReach* reach = nullptr)
        : key_(key),
          address_(std::move(address)),
          core_(settingsFor(key_, reach), net.listen(address_)) {
        net.attach(address_, core_);
    }
    explicit InProcessChat(protocol::SimNetwork& net, std::string address = "chat")
        : InProcessChat(net, protocol::generateKeyPair(), std::move(address)) {}

    const std::string& address() const { return address_; }
    ChatCore& core() { return core_; }
    std::string ticketFor(const std::string& userId, const std::string& nickname) const {
        return protocol::signTicket({userId, nickname, static_cast<std::int64_t>(std::time(nullptr)) + 3600},
                                    key_.secretKey);
    }

  private:
    static ChatSettings settingsFor(const protocol::KeyPair& key, ChatReach* reach) {
        ChatSettings s{key.publicKey, {}};
        s.reach = reach;
        return s;
    }
    protocol::KeyPair key_;
    std::string address_;
    ChatCore core_;
};

}  // namespace dv::server::chat
