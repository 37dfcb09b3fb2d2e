#include "server/chat/chat_core.h"

#include <chrono>
#include <vector>

#include "engine/log.h"
#include "protocol/hello.h"
#include "protocol/message.h"
#include "server/relay/ticket_deadline.h"

namespace dv::server::chat {

namespace msg = dv::protocol::chat;
using protocol::Channel;
using protocol::CloseCause;
using protocol::PeerId;

ChatCore::ChatCore(ChatSettings settings, protocol::PeerLink& link)
    : settings_(std::move(settings)), link_(link) {
    // Filled in here so that authenticate can call unixNow without a check.
    if (!settings_.unixNow)
        settings_.unixNow = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
}

void ChatCore::onPeerConnected(PeerId id) {
    Peer p;
    p.id = id;
    // now_ is the time of the last tick, so the ticket timeout counts from there.
    p.connectedAt = now_;
    p.throttle =
        relay::Throttle(settings_.messageRate, settings_.messageBurst, settings_.floodKickDebt, now_);
    peers_[id] = std::move(p);
    awaitingTicket_.push_back(id);
}

void ChatCore::onPeerDisconnected(PeerId id) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    if (it->second.authenticated) dv::log::info("chat", "{} disconnected", it->second.userId);
    auto range = byUser_.equal_range(it->second.userId);
    for (auto u = range.first; u != range.second; ++u)
        if (u->second == id) {
            byUser_.erase(u);
            if (settings_.reach && !byUser_.count(it->second.userId)) settings_.reach->userGone(it->second.userId);
            break;
        }
    peers_.erase(it);
}

// Destroys the Peer, so a caller's reference to it is dead afterwards and must not be used.
void ChatCore::close(PeerId id, CloseCause cause) {
    link_.disconnect(id, cause);
    // The link does not report peers the core closed itself.
    onPeerDisconnected(id);
}

// As at the relay: a packet beyond the limits closes the connection, at the door as a refusal.
void ChatCore::onPeerOverrun(PeerId id) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    // Read now, because close erases the peer.
    bool member = it->second.authenticated;
    dv::log::warning("chat", "peer {} ({}): a packet beyond the limits, closed", id, it->second.userId);
    ++(member ? stats_.kicked : stats_.refused);
    close(id, member ? CloseCause::Kicked : CloseCause::InvalidTicket);
}

void ChatCore::onTick(double nowSeconds) {
    now_ = nowSeconds;
    for (PeerId id : relay::takeLatePeers(awaitingTicket_, peers_, now_, settings_.authTimeoutSeconds)) {
        ++stats_.refused;
        close(id, CloseCause::InvalidTicket);
    }
}

void ChatCore::shutdown() {
    for (auto& [id, p] : peers_) link_.disconnect(id, CloseCause::ServerShutdown);
    if (settings_.reach)
        for (auto u = byUser_.begin(); u != byUser_.end(); u = byUser_.equal_range(u->first).second)
            settings_.reach->userGone(u->first);
    peers_.clear();
    byUser_.clear();
    awaitingTicket_.clear();
}

void ChatCore::badInput(Peer& peer, const char* what) {
    ++stats_.dropped;
    // Each bad message is counted, but only the first five per peer are logged, so a broken client
    // cannot fill the log.
    if (peer.badInputLogged++ < 5)
        dv::log::warning("chat", "peer {} ({}): {}, dropped", peer.id, peer.userId, what);
}

void ChatCore::onPeerData(PeerId id, Channel channel, std::span<const std::uint8_t> bytes) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    Peer& peer = it->second;
    if (!peer.authenticated) {
        authenticate(peer, bytes);
        return;
    }
    // The throttle comes before the format checks, so malformed messages use up a peer's allowance
    // too.
    switch (peer.throttle.take(now_)) {
        case relay::Throttle::Verdict::Pass:
            break;
        case relay::Throttle::Verdict::Drop:
            ++stats_.dropped;
            return;
        case relay::Throttle::Verdict::Kick:
            dv::log::warning("chat", "peer {} ({}): flooding, disconnected", peer.id, peer.userId);
            ++stats_.kicked;
            close(id, CloseCause::Kicked);
            return;
    }
    if (bytes.size() > msg::kMaxDatagram) return badInput(peer, "oversized datagram");
    if (channel != Channel::Reliable) return badInput(peer, "message on the wrong channel");
    msg::SendPrivate m;
    if (protocol::typeOf(bytes) != static_cast<std::uint8_t>(msg::Type::SendPrivate))
        return badInput(peer, "unknown operation");
    if (!protocol::decode(bytes, m)) return badInput(peer, "malformed message");
    sendPrivate(peer, m);
}

// Nothing is answered before the ticket holds (see the relay).
void ChatCore::authenticate(Peer& peer, std::span<const std::uint8_t> bytes) {
    auto ticket = protocol::checkHello(
        bytes, {msg::kVersion, msg::kMaxDatagram, settings_.ticketKey, settings_.unixNow()});
    if (!ticket) {
        dv::log::info("chat", "peer {}: {}, closed", peer.id, ticket.error());
        ++stats_.refused;
        close(peer.id, CloseCause::InvalidTicket);
        return;
    }
    peer.authenticated = true;
    peer.userId = ticket->userId;
    byUser_.emplace(peer.userId, peer.id);
    if (settings_.reach && byUser_.count(peer.userId) == 1) settings_.reach->userHere(peer.userId);
    dv::log::info("chat", "{} connected", peer.userId);
    sendTo(std::span(&peer.id, 1), msg::Welcome{peer.userId});
}

void ChatCore::sendPrivate(Peer& peer, const msg::SendPrivate& m) {
    if (m.recipient.empty()) return badInput(peer, "message without a recipient");
    std::vector<PeerId> to;
    auto range = byUser_.equal_range(m.recipient);
    for (auto it = range.first; it != range.second; ++it) to.push_back(it->second);
    if (!to.empty())
        ++stats_.delivered;
    else if (!settings_.reach)
        ++stats_.undeliverable;
    msg::PrivateMessage out{peer.userId, m.recipient, m.content};
    // The recipient may hold connections to other processes too, whether or not it has one here.
    if (settings_.reach) {
        ++stats_.passedOn;
        settings_.reach->passOn(out);
    }
    // The sender's own copy, unless it is one of the recipient's connections already.
    if (std::find(to.begin(), to.end(), peer.id) == to.end()) to.push_back(peer.id);
    sendTo(to, out);
}

void ChatCore::deliverFromElsewhere(const msg::PrivateMessage& m) {
    std::vector<PeerId> to;
    auto range = byUser_.equal_range(m.recipient);
    for (auto it = range.first; it != range.second; ++it) to.push_back(it->second);
    if (to.empty()) {
        ++stats_.undeliverable;  // gone meanwhile
        return;
    }
    ++stats_.delivered;
    sendTo(to, m);
}

// Every field the chat sends it has read off the wire, so a message that does not encode is a
// fault of ours: one line, and nothing sent.
template <typename Msg>
void ChatCore::sendTo(std::span<const PeerId> to, const Msg& m) {
    auto bytes = protocol::encode(m);
    if (bytes.empty()) {
        dv::log::error("chat", "message {} could not be encoded, not sent", static_cast<int>(Msg::kType));
        return;
    }
    link_.sendMany(to, Channel::Reliable, bytes);
}

}  // namespace dv::server::chat
