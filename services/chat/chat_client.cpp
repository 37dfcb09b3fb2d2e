/*
 * Drives one connection to the chat service as a state machine moved on by service(), which polls
 * the transport and hands the events to handle(). connect() starts in Connecting; the transport's
 * Connected event sends the Hello with user id, nickname and ticket, and the service's Welcome
 * opens the way for sendPrivateMessage(). An end reported by the transport goes through closed(),
 * which drops the transport and tells the listener. The user id must be set before connect().
 */
#include "services/chat/chat_client.h"

#include "engine/log.h"
#include "protocol/chat_messages.h"
#include "protocol/message.h"
#include "services/net/enet_transport.h"

namespace dv::services::chat {

namespace msg = dv::protocol::chat;
using protocol::CloseCause;
using protocol::TransportEvent;

std::string privateChannelName(const std::string& localUser, const std::string& otherUser) {
    return localUser + ":" + otherUser;
}

ChatClient::ChatClient(ChatListener& listener, TransportFactory factory)
    : listener_(&listener), factory_(std::move(factory)) {}

ChatClient::~ChatClient() {
    if (transport_ && state_ != ChatState::Disconnected) {
        transport_->disconnect();
        transport_->flush();
    }
}

bool ChatClient::connect(const std::string& address) {
    if (state_ != ChatState::Disconnected) return false;
    if (userId_.empty()) {
        dv::log::warning("chat", "no user id set, not connecting");
        return false;
    }
    // Kept in a local until connect() accepts the address, so a failed attempt leaves the client
    // as it was.
    auto transport = factory_ ? factory_() : net::makeEnetTransport();
    if (!transport || !transport->connect(address)) {
        dv::log::warning("chat", "chat address '{}' is not host:port", address);
        return false;
    }
    transport_ = std::move(transport);
    ++generation_;
    state_ = ChatState::Connecting;
    disconnectRequested_ = false;
    return true;
}

void ChatClient::disconnect() {
    if (!transport_ || state_ == ChatState::Disconnected || state_ == ChatState::Disconnecting) return;
    disconnectRequested_ = true;
    // The transport stays until its Disconnected event arrives, so service() must go on being
    // called for onDisconnected() to come.
    state_ = ChatState::Disconnecting;
    transport_->disconnect();
    transport_->flush();
}

void ChatClient::service() {
    if (!transport_) return;
    std::vector<TransportEvent> events;
    transport_->poll(events);
    std::uint64_t generation = generation_;
    for (auto& e : events) {
        handle(e);
        // The connection has closed, and a listener may already have started a new one; the
        // remaining events belong to the old transport and must not touch the new state.
        if (generation != generation_) break;
    }
    if (transport_) transport_->flush();
}

void ChatClient::handle(const TransportEvent& e) {
    switch (e.kind) {
        case TransportEvent::Kind::Connected: {
            if (state_ != ChatState::Connecting) return;
            state_ = ChatState::Authenticating;
            auto bytes = protocol::encode(msg::Hello{msg::kVersion, userId_, nickname_, ticket_});
            if (bytes.empty()) {
                dv::log::error("chat",
                               "user id, nickname or ticket too long or not UTF-8 for the chat service");
                return;
            }
            transport_->send(protocol::Channel::Reliable, bytes);
            return;
        }
        case TransportEvent::Kind::Disconnected:
            closed(e.closeValue);
            return;
        case TransportEvent::Kind::Data:
            break;
    }
    auto type = static_cast<msg::Type>(protocol::typeOf(e.bytes));
    if (type == msg::Type::Welcome) {
        msg::Welcome m;
        // A Welcome that arrives after disconnect() was called is ignored, so it cannot turn
        // Disconnecting back into Connected.
        if (!protocol::decode(e.bytes, m) || state_ != ChatState::Authenticating) return;
        state_ = ChatState::Connected;
        listener_->onConnected();
        return;
    }
    if (type == msg::Type::PrivateMessage) {
        msg::PrivateMessage m;
        if (!protocol::decode(e.bytes, m)) {
            dv::log::warning("chat", "malformed message from the chat service, dropped");
            return;
        }
        // The channel is named from the local side: the local user first.
        const std::string& other = m.sender == userId_ ? m.recipient : m.sender;
        // For local user "a", a message from "b" and the copy of one sent to "b" both land in
        // "a:b".
        listener_->onPrivateMessage(m.sender, m.content, privateChannelName(userId_, other));
        return;
    }
    dv::log::warning("chat", "unknown message {} from the chat service, dropped", static_cast<int>(type));
}

void ChatClient::closed(std::uint32_t value) {
    // Worked out first, as it needs the state from before the close. The listener is called last,
    // with the transport gone and the state Disconnected, so it may call connect() from there.
    DisconnectCause cause = net::disconnectCauseOf(value, disconnectRequested_, state_ == ChatState::Connecting);
    state_ = ChatState::Disconnected;
    transport_.reset();
    ++generation_;
    listener_->onDisconnected(cause);
}

bool ChatClient::sendPrivateMessage(const std::string& target, const std::string& message) {
    if (state_ != ChatState::Connected || target.empty()) return false;
    auto bytes = protocol::encode(msg::SendPrivate{target, message});
    if (bytes.empty()) return false;
    transport_->send(protocol::Channel::Reliable, bytes);
    return true;
}

}  // namespace dv::services::chat
