#pragma once
// The chat service's client: connect with a ticket-checked user id, service it every frame
// (sends what is queued, delivers what arrived, on the caller's thread), send private messages,
// receive them with the sender and the private channel's name, "local:other".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/transport.h"
#include "services/net/types.h"

namespace dv::services::chat {

using DisconnectCause = net::DisconnectCause;

enum class ChatState { Disconnected, Connecting, Authenticating, Connected, Disconnecting };

class ChatListener {
  public:
    virtual ~ChatListener() = default;
    virtual void onConnected() {}
    virtual void onDisconnected(DisconnectCause) {}
    // Also the copy of each message this client sent (then sender is the local user).
    virtual void onPrivateMessage(const std::string& /*sender*/, const std::string& /*message*/,
                                  const std::string& /*channelName*/) {}
};

// "local:other" for a message between the two.
std::string privateChannelName(const std::string& localUser, const std::string& otherUser);

class ChatClient {
  public:
    using TransportFactory = std::function<std::unique_ptr<protocol::ClientTransport>()>;
    // The listener must outlive the client or be replaced with setListener.
    explicit ChatClient(ChatListener& listener, TransportFactory factory = {});
    ~ChatClient();
    ChatClient(const ChatClient&) = delete;
    ChatClient& operator=(const ChatClient&) = delete;

    void setListener(ChatListener& listener) { listener_ = &listener; }
    void setAuthUserId(std::string userId) { userId_ = std::move(userId); }
    // Optional: when given, it must be the ticket's nickname.
    void setAuthNickname(std::string nickname) { nickname_ = std::move(nickname); }
    void setTicket(std::string ticket) { ticket_ = std::move(ticket); }
    const std::string& userId() const { return userId_; }

    bool connect(const std::string& address);
    void disconnect();
    void service();
    // False when not connected or the text is too long or not UTF-8; a message to a user who is
    // not connected is dropped by the service without a word.
    bool sendPrivateMessage(const std::string& target, const std::string& message);
    ChatState state() const { return state_; }
    bool canChat() const { return state_ == ChatState::Connected; }

  private:
    void handle(const protocol::TransportEvent& e);
    void closed(std::uint32_t value);

    ChatListener* listener_;
    TransportFactory factory_;
    std::unique_ptr<protocol::ClientTransport> transport_;
    ChatState state_ = ChatState::Disconnected;
    std::string userId_;
    std::string nickname_;
    std::string ticket_;
    bool disconnectRequested_ = false;
    std::uint64_t generation_ = 0;
};

}  // namespace dv::services::chat
