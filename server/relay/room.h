#pragma once
// One room of the relay: its options, actors, master client, network objects and the buffer of
// calls and instantiations replayed to later joiners. Pure state and rules; the core sends.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/relay_messages.h"
#include "protocol/transport.h"

namespace dv::server::relay {

namespace wire = dv::protocol::relay;

struct Actor {
    std::int32_t number = 0;
    protocol::PeerId peer = 0;
    std::string userId;
    std::string nickname;
};

struct NetObject {
    std::int32_t owner = 0;
    std::vector<std::int32_t> viewIds;  // [0] names the object
};

// A datagram kept for later joiners, in the order the relay accepted it.
struct BufferedEvent {
    std::int32_t sender = 0;
    std::int32_t viewId = 0;  // the call's view, or the object's first view
    bool instantiation = false;
    std::vector<std::uint8_t> datagram;
};

class Room {
  public:
    Room(std::string name, std::uint64_t age, const wire::RoomOptions& options,
         std::optional<std::vector<std::string>> expectedUsers);

    const std::string& name() const { return name_; }
    std::uint64_t age() const { return age_; }
    const wire::RoomOptions& options() const { return options_; }
    const std::optional<std::vector<std::string>>& expectedUsers() const { return expected_; }
    const std::map<std::int32_t, Actor>& actors() const { return actors_; }
    std::int32_t master() const { return master_; }
    bool empty() const { return actors_.empty(); }
    const Actor* actor(std::int32_t number) const;

    // Closed rooms refuse everyone; a full room (reserved places counted) refuses users who
    // hold no reservation.
    wire::ReturnCode canJoin(const std::string& userId) const;
    // Join random: open, visible and a place for this user.
    bool offeredToRandom(const std::string& userId) const {
        return options_.isVisible && canJoin(userId) == wire::ReturnCode::Ok;
    }
    bool actorNumbersLeft() const { return nextActor_ <= wire::kMaxActorNumber; }

    const Actor& addActor(protocol::PeerId peer, const std::string& userId, const std::string& nickname);
    // Removes the actor with its objects and its buffered events. Returns the new master's
    // number when the master changed, else 0.
    std::int32_t removeActor(std::int32_t number);

    // Compare-and-swap of room properties: refused whole when a key or value is invalid, when
    // a non-master changes a master-only key, or when `expected` no longer holds. On success
    // `changed` gets the new values in the room's own types.
    wire::ReturnCode applyProperties(std::int32_t byActor, const wire::PropertyTable& values,
                                     const wire::PropertyTable& expected, wire::PropertyTable& changed);

    // Network objects. A scene view (1..999) always exists; others exist while their object does.
    bool viewExists(std::int32_t viewId) const;
    // Who may stream on the view: the object's owner, or the master for scene views.
    bool maySendStream(std::int32_t actor, std::int32_t viewId) const;
    bool addObject(std::int32_t owner, const std::vector<std::int32_t>& viewIds);
    // Removes the object named by its first view if `byActor` owns it; false otherwise.
    bool removeObject(std::int32_t byActor, std::int32_t firstViewId);

    // The buffer; false (and nothing kept) when the event would take it beyond `maxEntries`
    // events or `maxBytes` bytes of datagrams.
    bool buffer(BufferedEvent event, std::size_t maxEntries, std::size_t maxBytes = SIZE_MAX);
    bool bufferHasRoomFor(std::size_t bytes, std::size_t maxEntries, std::size_t maxBytes) const {
        return buffer_.size() < maxEntries && bufferedBytes_ + bytes <= maxBytes;
    }
    const std::vector<BufferedEvent>& buffered() const { return buffer_; }
    std::size_t bufferedBytes() const { return bufferedBytes_; }

    wire::RoomState stateFor(std::int32_t localActor) const;
    wire::PlayerInfo infoFor(const Actor& a, std::int32_t viewer) const;

  private:
    void eraseObject(std::map<std::int32_t, NetObject>::iterator it);
    void eraseBuffered(const std::function<bool(const BufferedEvent&)>& which);
    bool isReserved(const std::string& userId) const;
    int reservedPlacesFree(const std::string& except) const;

    std::string name_;
    std::uint64_t age_;
    wire::RoomOptions options_;
    std::optional<std::vector<std::string>> expected_;
    std::map<std::int32_t, Actor> actors_;
    std::int32_t nextActor_ = 1;
    std::int32_t master_ = 0;
    std::map<std::int32_t, NetObject> objects_;                // by first view id
    std::unordered_map<std::int32_t, std::int32_t> viewRoot_;  // view id → first view id
    std::vector<BufferedEvent> buffer_;
    std::size_t bufferedBytes_ = 0;
};

}  // namespace dv::server::relay
