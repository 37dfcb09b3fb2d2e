#pragma once
// The chat service: ticket-checked user ids and private text messages between them. The
// recipient's connections get the message; the sender gets its own copy; a message to a user
// who is not connected is dropped without telling the sender. Transport-free like the relay.
// With a ChatReach (chat_reach.h) a recipient's connections to other processes get it too.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "protocol/chat_messages.h"
#include "protocol/signed_token.h"
#include "protocol/transport.h"
#include "server/chat/chat_reach.h"
#include "server/relay/throttle.h"

namespace dv::server::chat {

struct ChatSettings {
    protocol::PublicKey ticketKey;
    std::function<std::int64_t()> unixNow;  // empty: the system clock
    double authTimeoutSeconds = 10;  // as the relay's door: room for a lossy link's resends
    double messageRate = 20;  // per peer, as the relay's flood control
    double messageBurst = 40;
    double floodKickDebt = 40;
    ChatReach* reach = nullptr;  // other processes' users; null: this process's alone
};

struct ChatStats {
    std::uint64_t delivered = 0;
    std::uint64_t undeliverable = 0;  // recipient not connected (here, when there is no reach)
    std::uint64_t passedOn = 0;       // handed to the reach for other processes
    std::uint64_t dropped = 0;
    std::uint64_t refused = 0;
    std::uint64_t kicked = 0;
};

class ChatCore final : public protocol::PeerHandler {
  public:
    ChatCore(ChatSettings settings, protocol::PeerLink& link);

    void onPeerConnected(protocol::PeerId peer) override;
    void onPeerData(protocol::PeerId peer, protocol::Channel channel,
                    std::span<const std::uint8_t> bytes) override;
    void onPeerDisconnected(protocol::PeerId peer) override;
    void onPeerOverrun(protocol::PeerId peer) override;
    void onTick(double nowSeconds) override;
    void shutdown();
    // A message from another process for a user here: to each of its connections (the sender
    // had its copy there).
    void deliverFromElsewhere(const protocol::chat::PrivateMessage& message);

    const ChatStats& stats() const { return stats_; }
    std::size_t peerCount() const { return peers_.size(); }

  private:
    struct Peer {
        protocol::PeerId id = 0;
        bool authenticated = false;
        double connectedAt = 0;
        std::string userId;
        relay::Throttle throttle;
        int badInputLogged = 0;
    };
    void authenticate(Peer& peer, std::span<const std::uint8_t> bytes);
    void sendPrivate(Peer& peer, const protocol::chat::SendPrivate& msg);
    template <typename Msg>
    void sendTo(std::span<const protocol::PeerId> to, const Msg& m);
    void close(protocol::PeerId id, protocol::CloseCause cause);
    void badInput(Peer& peer, const char* what);

    ChatSettings settings_;
    protocol::PeerLink& link_;
    double now_ = 0;
    std::unordered_map<protocol::PeerId, Peer> peers_;
    std::unordered_multimap<std::string, protocol::PeerId> byUser_;
    std::vector<protocol::PeerId> awaitingTicket_;  // connected, no hello yet (in connect order)
    ChatStats stats_;
};

}  // namespace dv::server::chat
