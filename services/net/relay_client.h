#pragma once
// The relay's client protocol over any ClientTransport: hello with the ticket, room operations,
// the room and player list as the relay reports them, and the events a room delivers. Knows
// nothing of worlds or objects (Network builds on it; the load bench uses it bare).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/relay_messages.h"
#include "protocol/transport.h"
#include "services/net/types.h"

namespace dv::services::net {

namespace wire = dv::protocol::relay;

class RelayClient {
  public:
    // Room events come only while in the room they belong to.
    class Listener {
      public:
        virtual ~Listener() = default;
        virtual void onConnected() {}
        virtual void onDisconnected(DisconnectCause) {}
        virtual void onJoinResult(wire::JoinKind, ReturnCode, bool /*created*/) {}
        virtual void onLeftRoom() {}
        virtual void onPlayerEntered(const Player&) {}
        virtual void onPlayerLeft(const Player&) {}
        virtual void onMasterChanged(const Player&) {}
        virtual void onPropertiesResult(std::uint32_t /*requestId*/, ReturnCode) {}
        virtual void onPropertiesChanged(const PropertyTable&) {}
        virtual void onRpc(const wire::RpcEvent&) {}
        virtual void onInstantiate(const wire::InstantiateEvent&) {}
        virtual void onDestroy(std::int32_t /*viewId*/) {}
        virtual void onStream(const wire::StreamEvent&) {}
        virtual void onFriends(const wire::FriendsResult&) {}
    };

    struct Credentials {
        std::string userId;
        std::string nickname;
        std::string ticket;
    };

    explicit RelayClient(Listener& listener) : listener_(listener) {}
    ~RelayClient();
    RelayClient(const RelayClient&) = delete;
    RelayClient& operator=(const RelayClient&) = delete;

    bool connect(std::unique_ptr<protocol::ClientTransport> transport, const std::string& address,
                 Credentials credentials);
    void disconnect();
    // Takes what arrived and delivers it to the listener, in arrival order.
    void service();
    void flush();

    ClientState state() const { return state_; }
    // Connected to the relay with the ticket accepted (in a room or not).
    bool isReady() const;
    bool inRoom() const { return room_.has_value(); }
    const Room* room() const { return room_ ? &*room_ : nullptr; }
    int localActor() const { return localActor_; }
    const std::string& userId() const { return userId_; }
    const std::string& nickname() const { return nickname_; }

    bool join(const wire::JoinRequest& request);
    bool leaveRoom();
    // 0 when not sent.
    std::uint32_t setProperties(const PropertyTable& values, const PropertyTable& expected);
    bool sendRpc(std::int32_t viewId, RpcTarget target, const std::string& method,
                 const std::vector<RpcArg>& args);
    bool sendInstantiate(const wire::Instantiate& object);
    bool sendDestroy(std::int32_t viewId);
    bool sendStream(std::vector<wire::StreamEntry> entries);
    std::uint32_t findFriends(const std::vector<std::string>& userIds);

    std::uint64_t malformedReceived() const { return malformed_; }
    double roundTripSeconds() const { return transport_ ? transport_->roundTripSeconds() : 0; }

  private:
    template <typename Msg>
    bool send(const Msg& msg, protocol::Channel channel = protocol::Channel::Reliable);
    void handle(const protocol::TransportEvent& event);
    void handleData(std::span<const std::uint8_t> bytes);
    void closed(std::uint32_t closeValue);
    void enterRoom(const wire::RoomState& state);
    void applyProperties(const PropertyTable& values);
    Player toPlayer(const wire::PlayerInfo& info) const;
    void markMaster(int actor);

    Listener& listener_;
    std::unique_ptr<protocol::ClientTransport> transport_;
    ClientState state_ = ClientState::Disconnected;
    Credentials credentials_;
    std::string userId_, nickname_;
    std::optional<Room> room_;
    int localActor_ = 0;
    int pendingLeaves_ = 0;
    bool disconnectRequested_ = false;
    std::uint32_t nextRequestId_ = 1;
    std::uint32_t streamSeq_ = 0;
    std::uint64_t malformed_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace dv::services::net
