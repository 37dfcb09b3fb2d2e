#pragma once
// The relay: ticket-checked peers, rooms, remote calls to the six target groups with the room
// buffer, network objects, observed streams and friend lookup. Transport-free: a transport calls
// the PeerHandler methods on one thread and the core answers through the PeerLink.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/relay_messages.h"
#include "protocol/stream_values.h"
#include "protocol/transport.h"
#include "server/relay/relay_settings.h"
#include "server/relay/room.h"
#include "server/relay/throttle.h"

namespace dv::server::relay {

struct RelayStats {
    std::uint64_t datagramsIn = 0;
    std::uint64_t datagramsOut = 0;
    std::uint64_t rpcsRelayed = 0;
    std::uint64_t streamsRelayed = 0;
    std::uint64_t dropped = 0;  // malformed, unknown, not allowed or throttled
    std::uint64_t refused = 0;  // peers refused at the door (ticket)
    std::uint64_t kicked = 0;   // peers disconnected for flooding
};

class RelayCore final : public protocol::PeerHandler {
  public:
    RelayCore(RelaySettings settings, protocol::PeerLink& link);
    ~RelayCore() override;

    void onPeerConnected(protocol::PeerId peer) override;
    void onPeerData(protocol::PeerId peer, protocol::Channel channel,
                    std::span<const std::uint8_t> bytes) override;
    void onPeerDisconnected(protocol::PeerId peer) override;
    void onPeerOverrun(protocol::PeerId peer) override;
    void onTick(double nowSeconds) override;

    // Closes every connection with the shutdown cause.
    void shutdown();

    const RelayStats& stats() const { return stats_; }
    std::size_t peerCount() const { return peers_.size(); }
    std::size_t roomCount() const { return rooms_.size(); }
    const Room* room(const std::string& name) const;

  private:
    struct Peer {
        protocol::PeerId id = 0;
        bool authenticated = false;
        double connectedAt = 0;
        std::string userId;
        std::string nickname;
        Room* room = nullptr;
        std::int32_t actor = 0;
        Throttle throttle;
        int badInputLogged = 0;
    };

    void authenticate(Peer& peer, std::span<const std::uint8_t> bytes);
    void dispatch(Peer& peer, protocol::Channel channel, std::span<const std::uint8_t> bytes);
    void handleJoin(Peer& peer, const wire::JoinRequest& req);
    void refuseJoin(Peer& peer, std::span<const std::uint8_t> bytes);
    void handleLeave(Peer& peer);
    void handleProperties(Peer& peer, const wire::SetProperties& req);
    void handleRpc(Peer& peer, const wire::Rpc& req);
    void handleInstantiate(Peer& peer, const wire::Instantiate& req);
    void handleDestroy(Peer& peer, const wire::Destroy& req);
    void handleFriends(Peer& peer, const wire::FindFriends& req);
    void handleStream(Peer& peer, wire::StreamData& req);  // its entries move on

    Room* createRoom(std::string name, const wire::RoomOptions& options,
                     const std::optional<std::vector<std::string>>& expected);
    void enterRoom(Peer& peer, Room& room, wire::JoinKind kind, bool created);
    void leaveRoom(Peer& peer);
    void forget(protocol::PeerId id);
    void markRacing(Room& room);
    void endQuietRaces();
    void kick(Peer& peer, protocol::CloseCause cause);
    void refuse(protocol::PeerId id, const char* why);
    Room* findRandomRoom(const std::string& userId);
    std::size_t roomsOfUser(const std::string& userId) const;
    bool mayKeep(Peer& peer, const Room& room, std::size_t bytes);
    void keep(Room& room, BufferedEvent event);
    bool heldElsewhere(const std::string& name) const;  // another worker's room
    std::string freeRoomName();
    void badInput(Peer& peer, const char* what);

    template <typename Msg>
    void sendTo(const Peer& peer, const Msg& msg);
    void sendRaw(protocol::PeerId peer, protocol::Channel channel, std::span<const std::uint8_t> bytes);
    // To every actor of the room but `except` (0: to all).
    void sendToRoom(const Room& room, protocol::Channel channel, std::span<const std::uint8_t> bytes,
                    std::int32_t except);

    RelaySettings settings_;
    protocol::PeerLink& link_;
    double now_ = 0;
    std::unordered_map<protocol::PeerId, Peer> peers_;
    std::map<std::string, std::unique_ptr<Room>> rooms_;
    std::map<std::uint64_t, Room*> roomsByAge_;  // join random fills the oldest room first
    std::uint64_t nextRoomAge_ = 1;
    std::uint64_t nextRoomName_ = 1;
    std::unordered_multimap<std::string, protocol::PeerId> peersByUser_;
    std::unordered_map<Room*, double> racing_;  // racing rooms, with the time of their last stream
    double racesCheckedAt_ = 0;
    std::vector<protocol::PeerId> awaitingTicket_;  // connected, no hello yet (in connect order)
    std::vector<protocol::PeerId> scratchPeers_;
    std::vector<wire::StreamSegment> scratchSegments_;
    RelayStats stats_;
};

}  // namespace dv::server::relay
