#pragma once
// The relay's messages (PROTOCOL.md shows their bytes). Channel 0 (reliable, ordered) carries
// everything but streams; channel 1 (unreliable, sequenced) carries StreamData/StreamEvent.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "protocol/byte_stream.h"
#include "protocol/hello.h"

namespace dv::protocol::relay {

inline constexpr std::uint8_t kVersion = 1;

using protocol::kMaxNickname;
using protocol::kMaxUserId;
inline constexpr std::size_t kMaxRoomName = 64;
inline constexpr std::size_t kMaxMethodName = 64;
inline constexpr std::size_t kMaxTemplateName = 64;
inline constexpr std::size_t kMaxStringArg = 1024;
inline constexpr std::size_t kMaxArgs = 16;
inline constexpr std::size_t kMaxExpectedUsers = 32;
inline constexpr std::size_t kMaxProperties = 8;
inline constexpr std::size_t kMaxFriends = 64;
inline constexpr std::size_t kMaxPlayersListed = 255;
inline constexpr std::size_t kMaxViewsPerObject = 16;
inline constexpr std::size_t kMaxStreamEntries = 64;
inline constexpr std::size_t kMaxStreamEntryBytes = 1024;
// What a client may send, per channel; the relay's host refuses a longer packet as it arrives,
// before ENet reassembles it.
inline constexpr std::size_t kMaxReliableDatagram = 8192;
inline constexpr std::size_t kMaxStreamDatagram = 1200;
// Scene views (placed in scene data) have ids below this; instantiated views are actor*1000+n.
inline constexpr std::int32_t kViewsPerActor = 1000;
inline constexpr std::int32_t kMaxActorNumber = 2'000'000;

enum class Type : std::uint8_t {
    // client → relay
    Hello = 1,
    JoinRequest = 2,
    LeaveRoom = 3,
    SetProperties = 4,
    Rpc = 5,
    Instantiate = 6,
    Destroy = 7,
    FindFriends = 8,
    StreamData = 9,
    // relay → client
    Welcome = 64,
    JoinResult = 65,
    LeftRoom = 66,
    PlayerJoined = 67,
    PlayerLeft = 68,
    MasterChanged = 69,
    PropertiesResult = 70,
    PropertiesChanged = 71,
    RpcEvent = 72,
    InstantiateEvent = 73,
    DestroyEvent = 74,
    FriendsResult = 75,
    StreamEvent = 76,
};
static_assert(static_cast<std::uint8_t>(Type::Hello) == protocol::Hello::kType);

enum class ReturnCode : std::uint16_t {
    Ok = 0,
    RoomNotFound = 1,
    RoomFull = 2,
    RoomClosed = 3,
    NoMatchFound = 4,
    RoomExists = 5,
    AlreadyInRoom = 6,
    NotInRoom = 7,
    InvalidRequest = 8,
    ConditionFailed = 9,  // a compare-and-swap condition no longer held
    NotMaster = 10,
    TooManyRooms = 11,  // this user is in as many rooms as one user may be, or the relay is full
    RoomElsewhere = 12,  // the room is on another relay worker: ask the backend for a ticket to it
};
inline constexpr std::uint16_t kLastReturnCode = 12;
const char* returnCodeName(ReturnCode code);

enum class JoinKind : std::uint8_t { Create = 1, JoinOrCreate = 2, Join = 3, JoinRandom = 4 };

// The six target groups of a remote call.
enum class RpcTarget : std::uint8_t {
    All = 0,                   // everyone; the sender runs it at once
    Others = 1,                // everyone but the sender
    AllBuffered = 2,           // as All, and kept for later joiners
    OthersBuffered = 3,        // as Others, and kept for later joiners
    AllViaServer = 4,          // everyone, the sender too, in the relay's one order
    AllBufferedViaServer = 5,  // as AllViaServer, and kept for later joiners
};
inline bool isBuffered(RpcTarget t) {
    return t == RpcTarget::AllBuffered || t == RpcTarget::OthersBuffered ||
           t == RpcTarget::AllBufferedViaServer;
}
inline bool returnsToSender(RpcTarget t) {
    return t == RpcTarget::AllViaServer || t == RpcTarget::AllBufferedViaServer;
}
inline bool runsLocallyAtOnce(RpcTarget t) {
    return t == RpcTarget::All || t == RpcTarget::AllBuffered;
}

// A remote call's argument: string, 32-bit int, 32-bit float or bool (in this variant order).
using RpcArg = std::variant<std::string, std::int32_t, float, bool>;

// Room properties by their standard keys.
inline constexpr std::uint8_t kKeyMaxPlayers = 255;
inline constexpr std::uint8_t kKeyIsVisible = 254;
inline constexpr std::uint8_t kKeyIsOpen = 253;
inline constexpr std::uint8_t kKeyExpectedUsers = 247;
using PropertyValue =
    std::variant<std::monostate, bool, std::uint8_t, std::int32_t, std::vector<std::string>>;
struct Property {
    std::uint8_t key = 0;
    PropertyValue value;
};
using PropertyTable = std::vector<Property>;

struct RoomOptions {
    std::uint8_t maxPlayers = 0;  // 0: no limit
    bool isOpen = true;
    bool isVisible = true;
    bool publishUserId = false;  // players see each other's user ids
};

struct PlayerInfo {
    std::int32_t actor = 0;
    std::string userId;  // empty when the room does not publish user ids (the own one is always there)
    std::string nickname;
};

struct RoomState {
    std::string name;
    RoomOptions options;
    std::optional<std::vector<std::string>> expectedUsers;
    std::int32_t masterActor = 0;
    std::int32_t localActor = 0;
    std::vector<PlayerInfo> players;  // by actor number
};

// The longest message on the wire either way: a JoinResult for a room of 255 players with the
// longest names and a full list of expected users (the ENet hosts' packet size limit).
inline constexpr std::size_t kMaxPlayerInfoBytes = 4 + 2 * (2 + kMaxUserId);
inline constexpr std::size_t kMaxRoomStateBytes = (2 + kMaxRoomName) + 4 +
                                                  (1 + 2 + kMaxExpectedUsers * (2 + kMaxUserId)) + 4 + 4 +
                                                  (2 + kMaxPlayersListed * kMaxPlayerInfoBytes);
inline constexpr std::size_t kMaxMessage = 1 + 1 + 2 + 1 + 1 + kMaxRoomStateBytes;

// ---- field helpers ----

template <typename S, typename E>
bool enumU8(S& s, E& e, std::uint8_t first, std::uint8_t last) {
    std::uint8_t v = static_cast<std::uint8_t>(e);
    if (!s.u8(v) || v < first || v > last) return false;
    e = static_cast<E>(v);
    return true;
}

template <typename S>
bool returnCode(S& s, ReturnCode& code) {
    std::uint16_t v = static_cast<std::uint16_t>(code);
    if (!s.u16(v) || v > kLastReturnCode) return false;
    code = static_cast<ReturnCode>(v);
    return true;
}

template <typename S, std::size_t N>
bool floats(S& s, std::array<float, N>& a) {
    for (auto& f : a)
        if (!s.f32(f)) return false;
    return true;
}

// An alternative of a tagged value (call argument, property value, stream value) that reads
// and writes the same wherever it stands; each variant adds its own strings and lists.
inline constexpr auto kPlainValue = [](auto& s, auto& v) -> bool {
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, std::monostate>)
        return true;
    else if constexpr (std::is_same_v<T, bool>)
        return s.boolean(v);
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return s.u8(v);
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return s.i32(v);
    else if constexpr (std::is_same_v<T, float>)
        return s.f32(v);
    else
        return floats(s, v);  // vector or rotation
};

// Tags 1 string, 2 int, 3 float, 4 bool.
template <typename S>
bool serialize(S& s, RpcArg& a) {
    return variantOf<1>(
        s, a, Overloaded{kPlainValue, [](auto& st, std::string& v) { return st.string(v, kMaxStringArg); }});
}

// Tags 0 null, 1 bool, 2 u8, 3 int, 4 user list.
template <typename S>
bool serialize(S& s, PropertyValue& v) {
    return variantOf<0>(s, v, Overloaded{kPlainValue, [](auto& st, std::vector<std::string>& l) {
                                             return st.list(l, kMaxExpectedUsers, stringOf(kMaxUserId));
                                         }});
}

template <typename S>
bool serialize(S& s, PropertyTable& t) {
    return s.list(t, kMaxProperties,
                  [](auto& st, Property& p) { return st.u8(p.key) && serialize(st, p.value); });
}

template <typename S>
bool serialize(S& s, RoomOptions& o) {
    return s.u8(o.maxPlayers) && s.boolean(o.isOpen) && s.boolean(o.isVisible) && s.boolean(o.publishUserId);
}

template <typename S>
bool serialize(S& s, PlayerInfo& p) {
    return s.i32(p.actor) && s.string(p.userId, kMaxUserId) && s.string(p.nickname, kMaxNickname);
}

template <typename S>
bool serializeUserList(S& s, std::optional<std::vector<std::string>>& v) {
    return s.optional(v, [](auto& st, std::vector<std::string>& l) {
        return st.list(l, kMaxExpectedUsers, stringOf(kMaxUserId));
    });
}

template <typename S>
bool serialize(S& s, RoomState& r) {
    return s.string(r.name, kMaxRoomName) && serialize(s, r.options) &&
           serializeUserList(s, r.expectedUsers) && s.i32(r.masterActor) && s.i32(r.localActor) &&
           s.list(r.players, kMaxPlayersListed, [](auto& st, PlayerInfo& p) { return serialize(st, p); });
}

template <typename S>
bool serializeArgs(S& s, std::vector<RpcArg>& args) {
    return s.list(args, kMaxArgs, [](auto& st, RpcArg& a) { return serialize(st, a); });
}

// ---- messages of one shape, told apart by their type ----

template <Type K>
struct EmptyMessage {
    static constexpr Type kType = K;
};
template <typename S, Type K>
bool serialize(S&, EmptyMessage<K>&) {
    return true;
}

template <Type K>
struct ActorMessage {
    static constexpr Type kType = K;
    std::int32_t actor = 0;
};
template <typename S, Type K>
bool serialize(S& s, ActorMessage<K>& m) {
    return s.i32(m.actor);
}

template <Type K>
struct ViewMessage {
    static constexpr Type kType = K;
    std::int32_t viewId = 0;  // an object's: its first view
};
template <typename S, Type K>
bool serialize(S& s, ViewMessage<K>& m) {
    return s.i32(m.viewId);
}

// ---- client → relay ----

// Hello (hello.h), of version kVersion.
using protocol::Hello;

// Create, join-or-create, join by name and join random share one request.
struct JoinRequest {
    static constexpr Type kType = Type::JoinRequest;
    JoinKind kind = JoinKind::JoinRandom;
    std::string roomName;  // Create: empty lets the relay pick a name
    RoomOptions options;   // Create and JoinOrCreate only: on the wire for those kinds alone
    std::optional<std::vector<std::string>> expectedUsers;
};
// The kinds that may make a room carry its options.
inline bool carriesRoomOptions(JoinKind kind) {
    return kind == JoinKind::Create || kind == JoinKind::JoinOrCreate;
}
template <typename S>
bool serialize(S& s, JoinRequest& m) {
    return enumU8(s, m.kind, 1, 4) && s.string(m.roomName, kMaxRoomName) &&
           (!carriesRoomOptions(m.kind) || serialize(s, m.options)) && serializeUserList(s, m.expectedUsers);
}

using LeaveRoom = EmptyMessage<Type::LeaveRoom>;

// New values, applied only if every key of `expected` still has that value.
struct SetProperties {
    static constexpr Type kType = Type::SetProperties;
    std::uint32_t requestId = 0;
    PropertyTable values;
    PropertyTable expected;
};
template <typename S>
bool serialize(S& s, SetProperties& m) {
    return s.u32(m.requestId) && serialize(s, m.values) && serialize(s, m.expected);
}

struct Rpc {
    static constexpr Type kType = Type::Rpc;
    std::int32_t viewId = 0;
    RpcTarget target = RpcTarget::All;
    std::string method;
    std::vector<RpcArg> args;
};
template <typename S>
bool serialize(S& s, Rpc& m) {
    return s.i32(m.viewId) && enumU8(s, m.target, 0, 5) && s.string(m.method, kMaxMethodName) &&
           serializeArgs(s, m.args);
}

struct Instantiate {
    static constexpr Type kType = Type::Instantiate;
    std::string templateName;
    std::array<float, 3> position{};
    std::array<float, 4> rotation{0, 0, 0, 1};  // x, y, z, w
    std::vector<std::int32_t> viewIds;          // the object's views in build order
};
template <typename S>
bool serialize(S& s, Instantiate& m) {
    return s.string(m.templateName, kMaxTemplateName) && floats(s, m.position) && floats(s, m.rotation) &&
           s.list(m.viewIds, kMaxViewsPerObject, int32Of());
}

using Destroy = ViewMessage<Type::Destroy>;

struct FindFriends {
    static constexpr Type kType = Type::FindFriends;
    std::uint32_t requestId = 0;
    std::vector<std::string> userIds;
};
template <typename S>
bool serialize(S& s, FindFriends& m) {
    return s.u32(m.requestId) && s.list(m.userIds, kMaxFriends, stringOf(kMaxUserId));
}

struct StreamEntry {
    std::int32_t viewId = 0;
    std::vector<std::uint8_t> data;  // the view's observers' segments (see stream_values.h)
};
template <typename S>
bool serializeEntries(S& s, std::vector<StreamEntry>& e) {
    return s.list(e, kMaxStreamEntries, [](auto& st, StreamEntry& x) {
        return st.i32(x.viewId) && st.bytes(x.data, kMaxStreamEntryBytes);
    });
}

struct StreamData {
    static constexpr Type kType = Type::StreamData;
    std::uint32_t seq = 0;  // per sender, rising; readers drop what is not newer
    std::vector<StreamEntry> entries;
};
template <typename S>
bool serialize(S& s, StreamData& m) {
    return s.u32(m.seq) && serializeEntries(s, m.entries);
}

// ---- relay → client ----

struct Welcome {
    static constexpr Type kType = Type::Welcome;
    std::string userId;
    std::string nickname;
};
template <typename S>
bool serialize(S& s, Welcome& m) {
    return s.string(m.userId, kMaxUserId) && s.string(m.nickname, kMaxNickname);
}

struct JoinResult {
    static constexpr Type kType = Type::JoinResult;
    JoinKind kind = JoinKind::JoinRandom;
    ReturnCode code = ReturnCode::Ok;
    bool created = false;
    std::optional<RoomState> room;  // when code is Ok
};
template <typename S>
bool serialize(S& s, JoinResult& m) {
    return enumU8(s, m.kind, 1, 4) && returnCode(s, m.code) && s.boolean(m.created) &&
           s.optional(m.room, [](auto& st, RoomState& r) { return serialize(st, r); });
}

using LeftRoom = EmptyMessage<Type::LeftRoom>;

struct PlayerJoined {
    static constexpr Type kType = Type::PlayerJoined;
    PlayerInfo player;
};
template <typename S>
bool serialize(S& s, PlayerJoined& m) {
    return serialize(s, m.player);
}

// The actor's objects are destroyed by every client when this arrives.
using PlayerLeft = ActorMessage<Type::PlayerLeft>;

using MasterChanged = ActorMessage<Type::MasterChanged>;

struct PropertiesResult {
    static constexpr Type kType = Type::PropertiesResult;
    std::uint32_t requestId = 0;
    ReturnCode code = ReturnCode::Ok;
};
template <typename S>
bool serialize(S& s, PropertiesResult& m) {
    return s.u32(m.requestId) && returnCode(s, m.code);
}

struct PropertiesChanged {
    static constexpr Type kType = Type::PropertiesChanged;
    std::int32_t byActor = 0;
    PropertyTable values;  // the new values, in the room's own types
};
template <typename S>
bool serialize(S& s, PropertiesChanged& m) {
    return s.i32(m.byActor) && serialize(s, m.values);
}

struct RpcEvent {
    static constexpr Type kType = Type::RpcEvent;
    std::int32_t sender = 0;
    std::int32_t viewId = 0;
    std::string method;
    std::vector<RpcArg> args;
};
template <typename S>
bool serialize(S& s, RpcEvent& m) {
    return s.i32(m.sender) && s.i32(m.viewId) && s.string(m.method, kMaxMethodName) &&
           serializeArgs(s, m.args);
}

struct InstantiateEvent {
    static constexpr Type kType = Type::InstantiateEvent;
    std::int32_t owner = 0;
    Instantiate object;
};
template <typename S>
bool serialize(S& s, InstantiateEvent& m) {
    return s.i32(m.owner) && serialize(s, m.object);
}

using DestroyEvent = ViewMessage<Type::DestroyEvent>;

struct FriendEntry {
    std::string userId;
    bool online = false;
    bool inRoom = false;
    std::string roomName;
};
struct FriendsResult {
    static constexpr Type kType = Type::FriendsResult;
    std::uint32_t requestId = 0;
    std::vector<FriendEntry> friends;  // in the order asked
};
template <typename S>
bool serialize(S& s, FriendsResult& m) {
    return s.u32(m.requestId) && s.list(m.friends, kMaxFriends, [](auto& st, FriendEntry& f) {
        return st.string(f.userId, kMaxUserId) && st.boolean(f.online) && st.boolean(f.inRoom) &&
               st.string(f.roomName, kMaxRoomName);
    });
}

struct StreamEvent {
    static constexpr Type kType = Type::StreamEvent;
    std::int32_t sender = 0;
    std::uint32_t seq = 0;
    std::vector<StreamEntry> entries;
};
template <typename S>
bool serialize(S& s, StreamEvent& m) {
    return s.i32(m.sender) && s.u32(m.seq) && serializeEntries(s, m.entries);
}

}  // namespace dv::protocol::relay
