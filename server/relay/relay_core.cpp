#include "server/relay/relay_core.h"

#include <chrono>

#include "engine/log.h"
#include "protocol/hello.h"
#include "protocol/message.h"
#include "protocol/stream_values.h"
#include "server/relay/ticket_deadline.h"

namespace dv::server::relay {

namespace {

using protocol::Channel;
using protocol::CloseCause;
using protocol::PeerId;
using wire::ReturnCode;

std::int64_t systemUnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

RelayCore::RelayCore(RelaySettings settings, protocol::PeerLink& link)
    : settings_(std::move(settings)), link_(link) {
    if (!settings_.unixNow) settings_.unixNow = systemUnixNow;
}

RelayCore::~RelayCore() = default;

const Room* RelayCore::room(const std::string& name) const {
    auto it = rooms_.find(name);
    return it == rooms_.end() ? nullptr : it->second.get();
}

void RelayCore::onPeerConnected(PeerId id) {
    Peer p;
    p.id = id;
    p.connectedAt = now_;
    p.throttle = Throttle(settings_.messageRate, settings_.messageBurst, settings_.floodKickDebt, now_);
    peers_[id] = std::move(p);
    awaitingTicket_.push_back(id);
}

void RelayCore::onPeerDisconnected(PeerId id) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    leaveRoom(it->second);
    forget(id);
}

// A packet beyond the limits closes the connection: at the door as a refused ticket, later as a
// kick.
void RelayCore::onPeerOverrun(PeerId id) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    if (!it->second.authenticated) return refuse(id, "more than a hello may be");
    dv::log::warning("relay", "peer {} ({}): a packet beyond the limits, disconnected", id,
                     it->second.userId);
    ++stats_.kicked;
    kick(it->second, CloseCause::Kicked);
}

void RelayCore::onTick(double nowSeconds) {
    now_ = nowSeconds;
    // Peers that never showed a ticket are shown the door. The list is in connect order, so the
    // scan stops at the first peer still within its time.
    for (PeerId id : takeLatePeers(awaitingTicket_, peers_, now_, settings_.authTimeoutSeconds))
        refuse(id, "no ticket in time");
    endQuietRaces();
}

// The first stream of a room makes it a racing room: its members get the short silence limit.
void RelayCore::markRacing(Room& room) {
    auto [it, fresh] = racing_.try_emplace(&room, now_);
    it->second = now_;
    if (!fresh) return;
    dv::log::info("relay", "room {} is racing", room.name());
    for (auto& [number, a] : room.actors()) link_.setSilenceLimit(a.peer, settings_.racingSilenceSeconds);
}

// A room whose streams stopped a while ago races no more: its members get back the transport's
// own patience. Checked a few times a second; a room ends its race no sooner than the hold.
void RelayCore::endQuietRaces() {
    constexpr double kCheckSeconds = 0.25;
    if (now_ - racesCheckedAt_ < kCheckSeconds) return;
    racesCheckedAt_ = now_;
    std::erase_if(racing_, [&](const auto& entry) {
        auto& [room, lastStream] = entry;
        if (now_ - lastStream <= settings_.racingHoldSeconds) return false;
        dv::log::info("relay", "room {} races no more", room->name());
        for (auto& [number, a] : room->actors()) link_.setSilenceLimit(a.peer, 0);
        return true;
    });
}

void RelayCore::refuse(PeerId id, const char* why) {
    dv::log::info("relay", "peer {}: {}, closed", id, why);
    ++stats_.refused;
    link_.disconnect(id, CloseCause::InvalidTicket);
    forget(id);
}

void RelayCore::shutdown() {
    for (auto& [id, p] : peers_) {
        link_.disconnect(id, CloseCause::ServerShutdown);
        if (p.authenticated && settings_.directory) settings_.directory->playerLeft(p.userId, settings_.worker);
    }
    if (auto* directory = settings_.directory)
        for (auto& [name, room] : rooms_) directory->releaseRoom(name, settings_.worker);
    peers_.clear();
    peersByUser_.clear();
    awaitingTicket_.clear();
    racing_.clear();
    roomsByAge_.clear();
    rooms_.clear();
}

void RelayCore::forget(PeerId id) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    if (it->second.authenticated) {
        if (auto* directory = settings_.directory) directory->playerLeft(it->second.userId, settings_.worker);
        auto range = peersByUser_.equal_range(it->second.userId);
        for (auto u = range.first; u != range.second; ++u)
            if (u->second == id) {
                peersByUser_.erase(u);
                break;
            }
    }
    peers_.erase(it);
}

void RelayCore::kick(Peer& peer, CloseCause cause) {
    PeerId id = peer.id;
    leaveRoom(peer);
    link_.disconnect(id, cause);
    forget(id);
}

void RelayCore::badInput(Peer& peer, const char* what) {
    ++stats_.dropped;
    // One line per bad datagram, but a peer cannot fill the log.
    if (peer.badInputLogged < 5)
        dv::log::warning("relay", "peer {} ({}): {}, dropped", peer.id, peer.userId, what);
    else if (peer.badInputLogged == 5)
        dv::log::warning("relay", "peer {} ({}): more bad input, no longer logged", peer.id, peer.userId);
    ++peer.badInputLogged;
}

void RelayCore::onPeerData(PeerId id, Channel channel, std::span<const std::uint8_t> bytes) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    Peer& peer = it->second;
    ++stats_.datagramsIn;
    if (!peer.authenticated) {
        authenticate(peer, bytes);
        return;
    }
    switch (peer.throttle.take(now_)) {
        case Throttle::Verdict::Pass:
            break;
        case Throttle::Verdict::Drop:
            ++stats_.dropped;
            return;
        case Throttle::Verdict::Kick:
            dv::log::warning("relay", "peer {} ({}): flooding, disconnected", peer.id, peer.userId);
            ++stats_.kicked;
            kick(peer, CloseCause::Kicked);
            return;
    }
    std::size_t limit = channel == Channel::Stream ? wire::kMaxStreamDatagram : wire::kMaxReliableDatagram;
    if (bytes.size() > limit) {
        badInput(peer, "oversized datagram");
        return;
    }
    dispatch(peer, channel, bytes);
}

// The first datagram must be a Hello with a ticket the backend signed for this user. Anything
// else closes the connection; nothing is answered before the ticket holds, so a forged source
// address earns no reply larger than what it sent.
void RelayCore::authenticate(Peer& peer, std::span<const std::uint8_t> bytes) {
    auto ticket = protocol::checkHello(
        bytes, {wire::kVersion, wire::kMaxReliableDatagram, settings_.ticketKey, settings_.unixNow()});
    if (!ticket) return refuse(peer.id, ticket.error());
    peer.authenticated = true;
    peer.userId = ticket->userId;
    // A nickname the wire cannot carry (too long, not UTF-8) is left out: every message that
    // names this player would fail to encode otherwise.
    const std::string& nickname = ticket->nickname;
    peer.nickname =
        protocol::fitsString(nickname.data(), nickname.size(), wire::kMaxNickname) ? nickname : std::string{};
    peersByUser_.emplace(peer.userId, peer.id);
    if (auto* directory = settings_.directory) directory->playerArrived(peer.userId, settings_.worker);
    sendTo(peer, wire::Welcome{peer.userId, peer.nickname});
}

void RelayCore::dispatch(Peer& peer, Channel channel, std::span<const std::uint8_t> bytes) {
    auto type = static_cast<wire::Type>(protocol::typeOf(bytes));
    bool streamType = type == wire::Type::StreamData;
    if (streamType != (channel == Channel::Stream)) {
        badInput(peer, "message on the wrong channel");
        return;
    }
    auto run = [&](auto msg, auto handler) {
        if (!protocol::decode(bytes, msg)) {
            badInput(peer, "malformed message");
            return;
        }
        (this->*handler)(peer, msg);
    };
    switch (type) {
        case wire::Type::JoinRequest:
            if (wire::JoinRequest req; !protocol::decode(bytes, req))
                refuseJoin(peer, bytes);
            else
                handleJoin(peer, req);
            break;
        case wire::Type::LeaveRoom: {
            wire::LeaveRoom m;
            if (!protocol::decode(bytes, m))
                badInput(peer, "malformed message");
            else
                handleLeave(peer);
            break;
        }
        case wire::Type::SetProperties:
            run(wire::SetProperties{}, &RelayCore::handleProperties);
            break;
        case wire::Type::Rpc:
            run(wire::Rpc{}, &RelayCore::handleRpc);
            break;
        case wire::Type::Instantiate:
            run(wire::Instantiate{}, &RelayCore::handleInstantiate);
            break;
        case wire::Type::Destroy:
            run(wire::Destroy{}, &RelayCore::handleDestroy);
            break;
        case wire::Type::FindFriends:
            run(wire::FindFriends{}, &RelayCore::handleFriends);
            break;
        case wire::Type::StreamData:
            run(wire::StreamData{}, &RelayCore::handleStream);
            break;
        default:
            badInput(peer, "unknown operation");
            break;
    }
}

// ---- rooms ----

// Workers sharing a directory name rooms after themselves, so a new worker does not walk
// through the names the others hold (each a directory call) to find a free one.
std::string RelayCore::freeRoomName() {
    std::string prefix = settings_.directory ? "room-" + std::to_string(settings_.worker) + "-" : "room-";
    while (true) {
        std::string name = prefix + std::to_string(nextRoomName_++);
        if (!rooms_.count(name) && !heldElsewhere(name)) return name;
    }
}

Room* RelayCore::createRoom(std::string name, const wire::RoomOptions& options,
                            const std::optional<std::vector<std::string>>& expected) {
    if (rooms_.size() >= settings_.maxRooms) return nullptr;
    if (name.empty()) name = freeRoomName();
    if (settings_.directory && !settings_.directory->claimRoom(name, settings_.worker)) return nullptr;
    auto room = std::make_unique<Room>(name, nextRoomAge_++, options, expected);
    Room* raw = room.get();
    roomsByAge_[raw->age()] = raw;
    rooms_[name] = std::move(room);
    return raw;
}

// Rooms this user id is in, across its connections.
std::size_t RelayCore::roomsOfUser(const std::string& userId) const {
    std::size_t n = 0;
    auto range = peersByUser_.equal_range(userId);
    for (auto it = range.first; it != range.second; ++it) n += peers_.at(it->second).room != nullptr;
    return n;
}

bool RelayCore::heldElsewhere(const std::string& name) const {
    if (!settings_.directory || name.empty()) return false;
    auto worker = settings_.directory->roomWorker(name);
    return worker && *worker != settings_.worker;
}

Room* RelayCore::findRandomRoom(const std::string& userId) {
    for (auto& [age, room] : roomsByAge_)
        if (room->offeredToRandom(userId)) return room;
    return nullptr;
}

// A joiner waits for its answer: a request that cannot be read but names its kind is answered
// "invalid request" (and counted as bad input), so the client's join fails instead of hanging.
void RelayCore::refuseJoin(Peer& peer, std::span<const std::uint8_t> bytes) {
    badInput(peer, "malformed room request");
    if (bytes.size() < 2 || bytes[1] < static_cast<std::uint8_t>(wire::JoinKind::Create) ||
        bytes[1] > static_cast<std::uint8_t>(wire::JoinKind::JoinRandom))
        return;
    wire::JoinResult r;
    r.kind = static_cast<wire::JoinKind>(bytes[1]);
    r.code = ReturnCode::InvalidRequest;
    sendTo(peer, r);
}

void RelayCore::handleJoin(Peer& peer, const wire::JoinRequest& req) {
    auto fail = [&](ReturnCode code) {
        wire::JoinResult r;
        r.kind = req.kind;
        r.code = code;
        sendTo(peer, r);
    };
    if (peer.room) return fail(ReturnCode::AlreadyInRoom);
    if (roomsOfUser(peer.userId) >= settings_.maxRoomsPerUser) return fail(ReturnCode::TooManyRooms);
    if (req.expectedUsers)
        for (auto& id : *req.expectedUsers)
            if (id.empty()) return fail(ReturnCode::InvalidRequest);

    auto existing = rooms_.find(req.roomName);
    Room* room = existing == rooms_.end() ? nullptr : existing->second.get();
    switch (req.kind) {
        case wire::JoinKind::Create: {
            if (room || heldElsewhere(req.roomName)) return fail(ReturnCode::RoomExists);
            Room* created = createRoom(req.roomName, req.options, req.expectedUsers);
            // No room: another worker claimed the name a moment ago, or the relay is full.
            if (!created) return fail(heldElsewhere(req.roomName) ? ReturnCode::RoomExists : ReturnCode::TooManyRooms);
            return enterRoom(peer, *created, req.kind, true);
        }
        case wire::JoinKind::JoinOrCreate: {
            if (req.roomName.empty()) return fail(ReturnCode::InvalidRequest);
            if (!room) {
                // Another worker's room (or one it made a moment ago) is joined there.
                if (heldElsewhere(req.roomName)) return fail(ReturnCode::RoomElsewhere);
                Room* created = createRoom(req.roomName, req.options, req.expectedUsers);
                if (!created)
                    return fail(heldElsewhere(req.roomName) ? ReturnCode::RoomElsewhere : ReturnCode::TooManyRooms);
                return enterRoom(peer, *created, req.kind, true);
            }
            if (auto code = room->canJoin(peer.userId); code != ReturnCode::Ok) return fail(code);
            return enterRoom(peer, *room, req.kind, false);
        }
        case wire::JoinKind::Join: {
            if (!room) return fail(heldElsewhere(req.roomName) ? ReturnCode::RoomElsewhere : ReturnCode::RoomNotFound);
            if (auto code = room->canJoin(peer.userId); code != ReturnCode::Ok) return fail(code);
            return enterRoom(peer, *room, req.kind, false);
        }
        case wire::JoinKind::JoinRandom: {
            Room* found = findRandomRoom(peer.userId);
            if (!found) return fail(ReturnCode::NoMatchFound);
            return enterRoom(peer, *found, req.kind, false);
        }
    }
}

// The joiner hears the room, then every buffered event in order, before anything newer; the
// others hear of the joiner.
void RelayCore::enterRoom(Peer& peer, Room& room, wire::JoinKind kind, bool created) {
    const Actor& actor = room.addActor(peer.id, peer.userId, peer.nickname);
    peer.room = &room;
    peer.actor = actor.number;
    if (auto* directory = settings_.directory) directory->playerInRoom(peer.userId, settings_.worker, room.name());
    wire::JoinResult result;
    result.kind = kind;
    result.code = ReturnCode::Ok;
    result.created = created;
    result.room = room.stateFor(actor.number);
    sendTo(peer, result);
    for (auto& e : room.buffered()) sendRaw(peer.id, Channel::Reliable, e.datagram);
    if (racing_.count(&room)) link_.setSilenceLimit(peer.id, settings_.racingSilenceSeconds);
    for (auto& [number, other] : room.actors()) {
        if (number == actor.number) continue;
        auto bytes = protocol::encode(wire::PlayerJoined{room.infoFor(actor, number)});
        sendRaw(other.peer, Channel::Reliable, bytes);
    }
    dv::log::info("relay", "{} joined room {} as actor {} ({} players)", peer.userId, room.name(),
                  actor.number, room.actors().size());
}

void RelayCore::handleLeave(Peer& peer) {
    if (!peer.room) {
        badInput(peer, "leave while in no room");
        return;
    }
    leaveRoom(peer);
    sendTo(peer, wire::LeftRoom{});
}

// The actor's objects and buffered events go; the others hear who left and, if it was the
// master, who the master is now. An empty room closes.
void RelayCore::leaveRoom(Peer& peer) {
    Room* room = peer.room;
    if (!room) return;
    std::int32_t actor = peer.actor;
    peer.room = nullptr;
    peer.actor = 0;
    if (auto* directory = settings_.directory) directory->playerInRoom(peer.userId, settings_.worker, "");
    std::int32_t newMaster = room->removeActor(actor);
    if (racing_.count(room)) link_.setSilenceLimit(peer.id, 0);  // out of the race, if still here
    if (room->empty()) {
        racing_.erase(room);
        dv::log::info("relay", "room {} closed", room->name());
        if (auto* directory = settings_.directory) directory->releaseRoom(room->name(), settings_.worker);
        roomsByAge_.erase(room->age());
        rooms_.erase(room->name());
        return;
    }
    sendToRoom(*room, Channel::Reliable, protocol::encode(wire::PlayerLeft{actor}), 0);
    if (newMaster != 0)
        sendToRoom(*room, Channel::Reliable, protocol::encode(wire::MasterChanged{newMaster}), 0);
}

void RelayCore::handleProperties(Peer& peer, const wire::SetProperties& req) {
    wire::PropertiesResult result;
    result.requestId = req.requestId;
    if (!peer.room) {
        result.code = ReturnCode::NotInRoom;
        sendTo(peer, result);
        return;
    }
    wire::PropertyTable changed;
    result.code = peer.room->applyProperties(peer.actor, req.values, req.expected, changed);
    sendTo(peer, result);
    if (result.code == ReturnCode::Ok)
        sendToRoom(*peer.room, Channel::Reliable,
                   protocol::encode(wire::PropertiesChanged{peer.actor, changed}), 0);
}

// ---- calls, objects, streams ----

void RelayCore::handleRpc(Peer& peer, const wire::Rpc& req) {
    if (!peer.room) return badInput(peer, "call while in no room");
    Room& room = *peer.room;
    if (!room.viewExists(req.viewId)) return badInput(peer, "call on a view that does not exist");
    if (req.method.empty()) return badInput(peer, "call without a method name");
    wire::RpcEvent ev{peer.actor, req.viewId, req.method, req.args};
    auto bytes = protocol::encode(ev);
    if (bytes.empty()) return badInput(peer, "call too large");
    bool buffered = wire::isBuffered(req.target);
    if (buffered && !mayKeep(peer, room, bytes.size())) return;
    ++stats_.rpcsRelayed;
    // "all" and "others" (buffered or not) go to the others; the sender of "all" has run it.
    // "via server" comes back to the sender too, in the one order of this room.
    sendToRoom(room, Channel::Reliable, bytes, wire::returnsToSender(req.target) ? 0 : peer.actor);
    if (buffered) keep(room, {peer.actor, req.viewId, false, std::move(bytes)});
}

// A buffered datagram that would take the room's buffer beyond its limits is not relayed, and
// its sender is disconnected as flooding: the buffer is replayed to every joiner, so a call that
// could not be kept must not reach the present members either. The sender's own buffered
// datagrams leave with it. The peer is gone when this returns false.
bool RelayCore::mayKeep(Peer& peer, const Room& room, std::size_t bytes) {
    if (room.bufferHasRoomFor(bytes, settings_.maxBufferedPerRoom, settings_.maxBufferedBytesPerRoom)) return true;
    dv::log::warning("relay", "room {}: buffer full ({} datagrams, {} bytes), peer {} ({}) disconnected",
                     room.name(), room.buffered().size(), room.bufferedBytes(), peer.id, peer.userId);
    ++stats_.kicked;
    kick(peer, CloseCause::Kicked);
    return false;
}

void RelayCore::keep(Room& room, BufferedEvent event) {
    room.buffer(std::move(event), settings_.maxBufferedPerRoom, settings_.maxBufferedBytesPerRoom);
}

void RelayCore::handleInstantiate(Peer& peer, const wire::Instantiate& req) {
    if (!peer.room) return badInput(peer, "instantiation while in no room");
    if (req.templateName.empty()) return badInput(peer, "instantiation without a template");
    Room& room = *peer.room;
    if (!room.addObject(peer.actor, req.viewIds))
        return badInput(peer, "instantiation with view ids not its own");
    wire::InstantiateEvent ev{peer.actor, req};
    auto bytes = protocol::encode(ev);
    if (bytes.empty()) return badInput(peer, "instantiation too large");
    // Instantiations are always kept: a later joiner must see every live object.
    if (!mayKeep(peer, room, bytes.size())) return;
    sendToRoom(room, Channel::Reliable, bytes, peer.actor);
    keep(room, {peer.actor, req.viewIds.front(), true, std::move(bytes)});
}

void RelayCore::handleDestroy(Peer& peer, const wire::Destroy& req) {
    if (!peer.room) return badInput(peer, "destroy while in no room");
    if (!peer.room->removeObject(peer.actor, req.viewId))
        return badInput(peer, "destroy of an object not its own");
    sendToRoom(*peer.room, Channel::Reliable, protocol::encode(wire::DestroyEvent{req.viewId}), peer.actor);
}

void RelayCore::handleStream(Peer& peer, wire::StreamData& req) {
    if (!peer.room) return;  // streams still in flight after a leave are normal
    Room& room = *peer.room;
    // Every entry's data must read as the observers' segments: a NaN, an infinity or a broken
    // value is refused here, not left for every reader to find.
    for (auto& e : req.entries)
        if (!wire::decodeSegments(e.data, scratchSegments_))
            return badInput(peer, "stream data breaks its rules");
    // A stream may overtake its object's instantiation or trail its destruction: entries for
    // views the room does not know are left out quietly. Streaming on someone else's view is not.
    // The entries kept move into the event: a stream is relayed without a copy.
    for (auto& e : req.entries)
        if (room.viewExists(e.viewId) && !room.maySendStream(peer.actor, e.viewId))
            return badInput(peer, "stream for a view not its own");
    std::erase_if(req.entries, [&](const wire::StreamEntry& e) { return !room.viewExists(e.viewId); });
    if (req.entries.empty()) return;
    wire::StreamEvent ev{peer.actor, req.seq, std::move(req.entries)};
    auto bytes = protocol::encode(ev);
    if (bytes.empty() || bytes.size() > wire::kMaxStreamDatagram + 16)
        return badInput(peer, "stream too large");
    ++stats_.streamsRelayed;
    markRacing(room);
    sendToRoom(room, Channel::Stream, bytes, peer.actor);
}

void RelayCore::handleFriends(Peer& peer, const wire::FindFriends& req) {
    wire::FriendsResult result;
    result.requestId = req.requestId;
    for (auto& id : req.userIds) {
        wire::FriendEntry f;
        f.userId = id;
        auto range = peersByUser_.equal_range(id);
        for (auto it = range.first; it != range.second; ++it) {
            f.online = true;
            const Peer& p = peers_.at(it->second);
            if (p.room) {
                f.inRoom = true;
                f.roomName = p.room->name();
                break;
            }
        }
        // A player on another worker is known to the directory.
        if (!f.inRoom && settings_.directory) {
            PlayerPlace place = settings_.directory->findPlayer(id);
            f.online = f.online || place.online;
            if (!place.room.empty()) {
                f.inRoom = true;
                f.roomName = place.room;
            }
        }
        result.friends.push_back(std::move(f));
    }
    sendTo(peer, result);
}

// ---- sending ----

template <typename Msg>
void RelayCore::sendTo(const Peer& peer, const Msg& msg) {
    auto bytes = protocol::encode(msg);
    if (bytes.empty()) {
        dv::log::error("relay", "message {} to peer {} could not be encoded", static_cast<int>(Msg::kType),
                       peer.id);
        return;
    }
    sendRaw(peer.id, Channel::Reliable, bytes);
}

void RelayCore::sendRaw(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        dv::log::error("relay", "a message to peer {} could not be encoded, not sent", peer);
        return;
    }
    ++stats_.datagramsOut;
    link_.send(peer, channel, bytes);
}

void RelayCore::sendToRoom(const Room& room, Channel channel, std::span<const std::uint8_t> bytes,
                           std::int32_t except) {
    if (bytes.empty()) {
        dv::log::error("relay", "room {}: a message could not be encoded, not sent", room.name());
        return;
    }
    scratchPeers_.clear();
    for (auto& [number, a] : room.actors())
        if (number != except) scratchPeers_.push_back(a.peer);
    if (scratchPeers_.empty()) return;
    stats_.datagramsOut += scratchPeers_.size();
    link_.sendMany(scratchPeers_, channel, bytes);
}

}  // namespace dv::server::relay
