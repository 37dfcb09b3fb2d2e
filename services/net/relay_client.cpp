/*
 * Runs the client's side of the relay connection as a state machine driven by service(), which
 * polls the transport and passes each event through handle(). A Connected event sends the hello,
 * Welcome makes the client ready, and join results and leave answers move it in and out of a room.
 * The cached room is updated before the listener is told, so a callback sees the new state.
 * Requests are checked against the current state before they are encoded and sent.
 */
#include "services/net/relay_client.h"

#include <algorithm>

#include "engine/log.h"
#include "protocol/message.h"

namespace dv::services::net {

using protocol::Channel;
using protocol::CloseCause;
using protocol::TransportEvent;

const char* causeName(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::None:
            return "none";
        case DisconnectCause::ClientRequest:
            return "client request";
        case DisconnectCause::ServerTimeout:
            return "server timeout";
        case DisconnectCause::Kicked:
            return "kicked";
        case DisconnectCause::ServerShutdown:
            return "server shut down";
        case DisconnectCause::InvalidAuthentication:
            return "ticket refused";
        case DisconnectCause::ConnectFailed:
            return "could not connect";
    }
    return "unknown";
}

// A close this client asked for is reported as such whatever value came with it. A value without a
// case of its own means ConnectFailed while still connecting, and ServerTimeout after that.
DisconnectCause disconnectCauseOf(std::uint32_t closeValue, bool requested, bool connecting) {
    if (requested) return DisconnectCause::ClientRequest;
    switch (static_cast<CloseCause>(closeValue)) {
        case CloseCause::ClientRequest: return DisconnectCause::ClientRequest;
        case CloseCause::Kicked: return DisconnectCause::Kicked;
        case CloseCause::ServerShutdown: return DisconnectCause::ServerShutdown;
        case CloseCause::InvalidTicket: return DisconnectCause::InvalidAuthentication;
        default: return connecting ? DisconnectCause::ConnectFailed : DisconnectCause::ServerTimeout;
    }
}

// The flush pushes the disconnect out before the transport is destroyed. The listener gets no
// onDisconnected from here, since that comes only through service().
RelayClient::~RelayClient() {
    if (transport_ && state_ != ClientState::Disconnected) {
        transport_->disconnect();
        transport_->flush();
    }
}

// True from the accepted Welcome until the connection starts to close; Connecting and
// Authenticating don't count, so join() and findFriends() refuse until then.
bool RelayClient::isReady() const {
    switch (state_) {
        case ClientState::ConnectedToMaster:
        case ClientState::Joining:
        case ClientState::Joined:
        case ClientState::Leaving:
            return true;
        default:
            return false;
    }
}

bool RelayClient::connect(std::unique_ptr<protocol::ClientTransport> transport, const std::string& address,
                          Credentials credentials) {
    if (state_ != ClientState::Disconnected || !transport) return false;
    // A refused address returns before any member changes, so the client stays Disconnected and
    // connect() can be called again with a new transport.
    if (!transport->connect(address)) {
        dv::log::warning("net", "relay address '{}' is not host:port", address);
        return false;
    }
    transport_ = std::move(transport);
    // Lets a service() loop still running further up the stack see that its events belong to an
    // earlier connection.
    ++generation_;
    credentials_ = std::move(credentials);
    state_ = ClientState::Connecting;
    disconnectRequested_ = false;
    room_.reset();
    localActor_ = 0;
    pendingLeaves_ = 0;
    return true;
}

// Drops the room at once but keeps the transport: closed() runs, and the listener hears of it,
// only when a later service() polls the Disconnected event. A second call does nothing.
void RelayClient::disconnect() {
    if (!transport_ || state_ == ClientState::Disconnected || state_ == ClientState::Disconnecting) return;
    disconnectRequested_ = true;
    state_ = ClientState::Disconnecting;
    room_.reset();
    transport_->disconnect();
    transport_->flush();
}

void RelayClient::service() {
    if (!transport_) return;
    std::vector<protocol::TransportEvent> events;
    transport_->poll(events);
    // Handling an event can reach closed(), and the listener may call connect() from there.
    // Testing transport_ for null would miss that reconnect, while the changed number shows it and
    // stops old events from reaching the new connection.
    std::uint64_t generation = generation_;
    for (auto& e : events) {
        handle(e);
        if (generation != generation_) break;  // closed (and maybe reconnected) while handling
    }
}

void RelayClient::flush() {
    if (transport_) transport_->flush();
}

void RelayClient::handle(const TransportEvent& e) {
    switch (e.kind) {
        case TransportEvent::Kind::Connected: {
            // Only the first Connected event of a connection sends a hello, because the state
            // moves on to Authenticating here.
            if (state_ != ClientState::Connecting) return;
            state_ = ClientState::Authenticating;
            wire::Hello hello;
            hello.version = wire::kVersion;
            hello.userId = credentials_.userId;
            hello.nickname = credentials_.nickname;
            hello.ticket = credentials_.ticket;
            if (!send(hello))
                dv::log::error("net", "user id, nickname or ticket too long or not UTF-8 for the relay");
            break;
        }
        case TransportEvent::Kind::Disconnected:
            closed(e.closeValue);
            break;
        case TransportEvent::Kind::Data:
            handleData(e.bytes);
            break;
    }
}

void RelayClient::closed(std::uint32_t value) {
    // The cause must be worked out before state_ is overwritten, as it depends on whether the
    // client was still Connecting.
    DisconnectCause cause = disconnectCauseOf(value, disconnectRequested_, state_ == ClientState::Connecting);
    state_ = ClientState::Disconnected;
    room_.reset();
    localActor_ = 0;
    transport_.reset();
    ++generation_;
    // Called last, with the state already Disconnected and the old transport gone, so the listener
    // can call connect() from inside the callback.
    listener_.onDisconnected(cause);
}

void RelayClient::handleData(std::span<const std::uint8_t> bytes) {
    auto type = static_cast<wire::Type>(protocol::typeOf(bytes));
    // Counts and logs the message, then drops it; the connection stays up.
    auto bad = [&] {
        ++malformed_;
        dv::log::warning("net", "malformed message {} from the relay, dropped", static_cast<int>(type));
    };
    // The room's events count only while we are in that room.
    bool roomLive = room_.has_value() && state_ == ClientState::Joined;
    switch (type) {
        case wire::Type::Welcome: {
            wire::Welcome m;
            if (!protocol::decode(bytes, m)) return bad();
            if (state_ != ClientState::Authenticating) return;
            // The user id and nickname are taken from the relay's answer, not from the credentials
            // that were sent.
            userId_ = m.userId;
            nickname_ = m.nickname;
            state_ = ClientState::ConnectedToMaster;
            listener_.onConnected();
            return;
        }
        case wire::Type::JoinResult: {
            wire::JoinResult m;
            // A room must come with Ok and with no other code; either mismatch counts as
            // malformed.
            if (!protocol::decode(bytes, m) || (m.code == ReturnCode::Ok) != m.room.has_value()) return bad();
            if (m.code == ReturnCode::Ok) {
                enterRoom(*m.room);
            } else if (state_ == ClientState::Joining) {
                state_ = ClientState::ConnectedToMaster;
            }
            listener_.onJoinResult(m.kind, m.code, m.created);
            return;
        }
        case wire::Type::LeftRoom: {
            wire::LeftRoom m;
            if (!protocol::decode(bytes, m)) return bad();
            // Leaves can overlap: leave one room, enter the next before the answer comes, and
            // leave that too gives a count of 2. The first LeftRoom brings it to 1 and the state
            // stays Leaving; the second brings it to 0 and returns to ConnectedToMaster.
            if (pendingLeaves_ > 0) --pendingLeaves_;
            if (state_ == ClientState::Leaving && pendingLeaves_ == 0)
                state_ = ClientState::ConnectedToMaster;
            listener_.onLeftRoom();
            return;
        }
        case wire::Type::PlayerJoined: {
            wire::PlayerJoined m;
            if (!protocol::decode(bytes, m)) return bad();
            // A player already listed is ignored, so the list holds no duplicates and the listener
            // isn't told twice.
            if (!roomLive || room_->player(m.player.actor)) return;
            Player p = toPlayer(m.player);
            // Keeps the list sorted by actor number without a full sort: with actors 1 and 4
            // present, 3 goes in before 4.
            auto at = std::lower_bound(room_->players.begin(), room_->players.end(), p.actorNumber,
                                       [](const Player& a, int n) { return a.actorNumber < n; });
            room_->players.insert(at, p);
            listener_.onPlayerEntered(p);
            return;
        }
        case wire::Type::PlayerLeft: {
            wire::PlayerLeft m;
            if (!protocol::decode(bytes, m)) return bad();
            if (!roomLive) return;
            auto it = std::find_if(room_->players.begin(), room_->players.end(),
                                   [&](const Player& p) { return p.actorNumber == m.actor; });
            if (it == room_->players.end()) return;
            // Copied because the erase destroys the entry before the listener receives it.
            Player gone = *it;
            room_->players.erase(it);
            listener_.onPlayerLeft(gone);
            return;
        }
        case wire::Type::MasterChanged: {
            wire::MasterChanged m;
            if (!protocol::decode(bytes, m)) return bad();
            // An actor not in the list is ignored, which also keeps the lookup passed to the
            // listener from being null.
            if (!roomLive || !room_->player(m.actor)) return;
            markMaster(m.actor);
            listener_.onMasterChanged(*room_->player(m.actor));
            return;
        }
        case wire::Type::PropertiesResult: {
            wire::PropertiesResult m;
            if (!protocol::decode(bytes, m)) return bad();
            // Not tied to roomLive, so the answer to a request still arrives if the room has been
            // left in the meantime.
            listener_.onPropertiesResult(m.requestId, m.code);
            return;
        }
        case wire::Type::PropertiesChanged: {
            wire::PropertiesChanged m;
            if (!protocol::decode(bytes, m)) return bad();
            if (!roomLive) return;
            // Only the built-in keys change the cached room; the listener gets the whole table,
            // other keys included.
            applyProperties(m.values);
            listener_.onPropertiesChanged(m.values);
            return;
        }
        case wire::Type::RpcEvent: {
            wire::RpcEvent m;
            if (!protocol::decode(bytes, m)) return bad();
            if (roomLive) listener_.onRpc(m);
            return;
        }
        case wire::Type::InstantiateEvent: {
            wire::InstantiateEvent m;
            if (!protocol::decode(bytes, m)) return bad();
            if (roomLive) listener_.onInstantiate(m);
            return;
        }
        case wire::Type::DestroyEvent: {
            wire::DestroyEvent m;
            if (!protocol::decode(bytes, m)) return bad();
            if (roomLive) listener_.onDestroy(m.viewId);
            return;
        }
        case wire::Type::FriendsResult: {
            wire::FriendsResult m;
            if (!protocol::decode(bytes, m)) return bad();
            listener_.onFriends(m);
            return;
        }
        case wire::Type::StreamEvent: {
            wire::StreamEvent m;
            if (!protocol::decode(bytes, m)) return bad();
            if (roomLive) listener_.onStream(m);
            return;
        }
        default:
            return bad();
    }
}

// Reads localActor_ and the room's masterClientId for the two flags, so both must be set before
// players are converted.
Player RelayClient::toPlayer(const wire::PlayerInfo& info) const {
    Player p;
    p.actorNumber = info.actor;
    p.userId = info.userId;
    p.nickname = info.nickname;
    p.isLocal = info.actor == localActor_;
    p.isMasterClient = room_ && info.actor == room_->masterClientId;
    return p;
}

void RelayClient::markMaster(int actor) {
    room_->masterClientId = actor;
    for (auto& p : room_->players) p.isMasterClient = p.actorNumber == actor;
}

void RelayClient::enterRoom(const wire::RoomState& s) {
    Room r;
    r.name = s.name;
    r.maxPlayers = s.options.maxPlayers;
    r.isOpen = s.options.isOpen;
    r.isVisible = s.options.isVisible;
    r.publishUserId = s.options.publishUserId;
    r.expectedUsers = s.expectedUsers;
    r.masterClientId = s.masterActor;
    // The local actor and the room with its master are stored first, because toPlayer() in the
    // loop below compares each player against them.
    localActor_ = s.localActor;
    room_ = std::move(r);
    for (auto& info : s.players) room_->players.push_back(toPlayer(info));
    // PlayerJoined inserts by binary search, which needs this order from the start.
    std::sort(room_->players.begin(), room_->players.end(),
              [](const Player& a, const Player& b) { return a.actorNumber < b.actorNumber; });
    state_ = ClientState::Joined;
}

// A value of the wrong type leaves its field as it was, and keys not listed here are passed over.
// The expected users differ: anything but a string list clears them.
void RelayClient::applyProperties(const PropertyTable& values) {
    for (auto& p : values) {
        switch (p.key) {
            case wire::kKeyMaxPlayers:
                if (auto* b = std::get_if<std::uint8_t>(&p.value)) room_->maxPlayers = *b;
                break;
            case wire::kKeyIsOpen:
                if (auto* b = std::get_if<bool>(&p.value)) room_->isOpen = *b;
                break;
            case wire::kKeyIsVisible:
                if (auto* b = std::get_if<bool>(&p.value)) room_->isVisible = *b;
                break;
            case wire::kKeyExpectedUsers:
                if (auto* list = std::get_if<std::vector<std::string>>(&p.value))
                    room_->expectedUsers = *list;
                else
                    room_->expectedUsers.reset();
                break;
        }
    }
}

template <typename Msg>
bool RelayClient::send(const Msg& msg, Channel channel) {
    if (!transport_) return false;
    // An empty result means the message could not be encoded; nothing reaches the transport and
    // the caller gets false.
    auto bytes = protocol::encode(msg);
    if (bytes.empty()) return false;
    transport_->send(channel, bytes);
    return true;
}

bool RelayClient::join(const wire::JoinRequest& request) {
    if (!isReady()) return false;
    if (!send(request)) return false;
    // From inside a room the state stays Joined, so that room's events keep being delivered until
    // the result replaces it.
    if (state_ == ClientState::ConnectedToMaster) state_ = ClientState::Joining;
    return true;
}

bool RelayClient::leaveRoom() {
    if (state_ != ClientState::Joined || !room_) return false;
    if (!send(wire::LeaveRoom{})) return false;
    // The room is dropped without waiting for the relay, so its events still on the way are
    // discarded by the roomLive test. The state stays Leaving until LeftRoom arrives.
    room_.reset();
    localActor_ = 0;
    ++pendingLeaves_;
    state_ = ClientState::Leaving;
    return true;
}

// Returns the id that onPropertiesResult will carry. The cached room isn't touched here; it
// changes only when PropertiesChanged comes back.
std::uint32_t RelayClient::setProperties(const PropertyTable& values, const PropertyTable& expected) {
    if (!inRoom() || state_ != ClientState::Joined) return 0;
    // The counter starts at 1, leaving 0 to mean not sent, and is shared with findFriends() so the
    // two kinds of request draw different numbers. A failed send still uses one up.
    std::uint32_t id = nextRequestId_++;
    if (!send(wire::SetProperties{id, values, expected})) return 0;
    return id;
}

bool RelayClient::sendRpc(std::int32_t viewId, RpcTarget target, const std::string& method,
                          const std::vector<RpcArg>& args) {
    if (state_ != ClientState::Joined) return false;
    return send(wire::Rpc{viewId, target, method, args});
}

bool RelayClient::sendInstantiate(const wire::Instantiate& object) {
    if (state_ != ClientState::Joined) return false;
    return send(object);
}

bool RelayClient::sendDestroy(std::int32_t viewId) {
    if (state_ != ClientState::Joined) return false;
    return send(wire::Destroy{viewId});
}

bool RelayClient::sendStream(std::vector<wire::StreamEntry> entries) {
    if (state_ != ClientState::Joined || entries.empty()) return false;
    // The number is raised before use, so the first message carries 1. connect() doesn't reset it,
    // so it carries on across rooms and reconnects.
    return send(wire::StreamData{++streamSeq_, std::move(entries)}, Channel::Stream);
}

// Needs only an accepted ticket, not a room. The returned id is the one sent with the request, or
// 0 if nothing went out.
std::uint32_t RelayClient::findFriends(const std::vector<std::string>& userIds) {
    if (!isReady()) return 0;
    std::uint32_t id = nextRequestId_++;
    if (!send(wire::FindFriends{id, userIds})) return 0;
    return id;
}

}  // namespace dv::services::net
