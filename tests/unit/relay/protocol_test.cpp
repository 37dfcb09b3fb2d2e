// Wire formats: every message survives a round trip, measures what it writes, and every kind of
// damaged input is refused without a crash.
#include <gtest/gtest.h>

#include <random>

#include "protocol/chat_messages.h"
#include "protocol/message.h"
#include "protocol/relay_messages.h"
#include "protocol/stream_values.h"

using namespace dv::protocol;
using namespace dv::protocol::relay;

namespace {

// Compares the bytes of a second encoding instead of the fields, so message types need no equality
// operator. The decoded message is returned for callers that also want to check single values.
template <typename Msg>
Msg roundTrip(const Msg& m) {
    auto bytes = encode(m);
    // encode() returns no bytes for a message it refuses, so this catches a sample that breaks a
    // field rule.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.size(), measure(m));
    Msg out;
    EXPECT_TRUE(decode(bytes, out));
    EXPECT_EQ(encode(out), bytes) << "decoded message encodes differently";
    return out;
}

// Cuts the datagram at every length and flips each byte; nothing may crash, no cut may parse.
template <typename Msg>
void expectRobust(const Msg& m) {
    auto bytes = encode(m);
    // Starts at 0, so an empty datagram has to be refused as well.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        Msg out;
        EXPECT_FALSE(decode(std::span(bytes.data(), n), out)) << "cut at " << n;
    }
    auto longer = bytes;
    // A reader must use up the whole datagram; bytes left over make it invalid.
    longer.push_back(0);
    Msg out;
    EXPECT_FALSE(decode(longer, out)) << "trailing byte accepted";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto damaged = bytes;
        damaged[i] ^= 0xFF;
        // A flipped byte can still give a valid message, for instance another number, so the
        // result is ignored and only a crash or a sanitizer report would fail here.
        Msg any;
        (void)decode(damaged, any);
    }
}

// Fills in the optional user list and includes a player with an empty id and a nickname of
// multi-byte letters, so both the round trip and the damage tests cover them.
RoomState sampleRoom() {
    RoomState r;
    r.name = "12345";
    r.options = {3, true, false, true};
    r.expectedUsers = std::vector<std::string>{"ana", "bo"};
    r.masterActor = 1;
    r.localActor = 2;
    r.players = {{1, "ana", "Ana"}, {2, "", "Çiğdem"}};
    return r;
}

}  // namespace

TEST(RelayMessages, RoundTrips) {
    roundTrip(Hello{kVersion, "user", "Nick", "tok.en"});
    auto join = roundTrip(
        JoinRequest{JoinKind::JoinOrCreate, "room", {3, false, true, true}, std::vector<std::string>{"x"}});
    EXPECT_EQ(join.options.maxPlayers, 3);
    EXPECT_FALSE(join.options.isOpen);
    auto result = roundTrip(JoinResult{JoinKind::Create, ReturnCode::Ok, true, sampleRoom()});
    ASSERT_TRUE(result.room);
    EXPECT_EQ(result.room->players[1].nickname, "Çiğdem");
    EXPECT_EQ(*result.room->expectedUsers, (std::vector<std::string>{"ana", "bo"}));
    // Mixes the value types a property can hold, including the empty one. The limit is a 32-bit
    // integer in one table and a byte in the other.
    auto props = roundTrip(SetProperties{7,
                                         {{kKeyMaxPlayers, PropertyValue{std::int32_t{4}}},
                                          {kKeyExpectedUsers, PropertyValue{std::vector<std::string>{"a"}}}},
                                         {{kKeyMaxPlayers, PropertyValue{std::uint8_t{3}}},
                                          {kKeyExpectedUsers, PropertyValue{std::monostate{}}}}});
    // std::get throws if the variant holds another type, so this also proves that the byte was not
    // widened on the way.
    EXPECT_EQ(std::get<std::uint8_t>(props.expected[0].value), 3);
    auto rpc =
        roundTrip(Rpc{1001,
                      RpcTarget::AllBufferedViaServer,
                      "TakeDamage",
                      {RpcArg{std::string("fire")}, RpcArg{std::int32_t{-5}}, RpcArg{2.5f}, RpcArg{true}}});
    EXPECT_EQ(std::get<std::int32_t>(rpc.args[1]), -5);
    EXPECT_EQ(std::get<float>(rpc.args[2]), 2.5f);
    roundTrip(RpcEvent{2, 5, "StartSpawnProcess", {}});
    roundTrip(InstantiateEvent{1, Instantiate{"Runner", {0.65f, 0.072f, -8.2f}, {0, 0, 0, 1}, {1001, 1002}}});
    roundTrip(FriendsResult{3, {{"a", true, true, "r1"}, {"b", false, false, ""}}});
    // The second view carries no data and must still come back as an entry of its own.
    roundTrip(StreamEvent{1, 99, {{1001, {1, 2, 3}}, {5, {}}}});
    roundTrip(PropertiesChanged{1, {{kKeyIsOpen, PropertyValue{false}}}});
    roundTrip(chat::PrivateMessage{"a", "b", "party-invite"});
}

TEST(RelayMessages, DamagedInputIsRefused) {
    expectRobust(Hello{kVersion, "user", "Nick", "ticket"});
    expectRobust(JoinResult{JoinKind::Join, ReturnCode::Ok, false, sampleRoom()});
    expectRobust(Rpc{7, RpcTarget::Others, "M", {RpcArg{std::string("s")}, RpcArg{1.0f}, RpcArg{false}}});
    expectRobust(
        SetProperties{1, {{kKeyExpectedUsers, PropertyValue{std::vector<std::string>{"a", "b"}}}}, {}});
    expectRobust(StreamData{5, {{1001, {1, 2}}}});
    expectRobust(chat::SendPrivate{"bob", "friend-request"});
}

TEST(RelayMessages, FieldRulesHoldOnRead) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Numbers are written low byte first: 1, 0, 0, 0 is the 32-bit view id, and each 1, 0 is a
    // 16-bit length or count. The argument bytes open with a type tag: 1 for a string, 3 for a
    // float, 4 for a bool.
    auto rpcWith = [](std::vector<std::uint8_t> argBytes) {
        // Rpc: view 1, target 0, method "M", one argument.
        std::vector<std::uint8_t> b{static_cast<std::uint8_t>(Type::Rpc), 1, 0, 0, 0, 0, 1, 0, 'M', 1, 0};
        for (auto x : argBytes) b.push_back(x);
        return b;
    };
    // The string case claims 0x10 = 16 bytes but has one. C0 80 is a two-byte spelling of the zero
    // character, ED A0 80 encodes the surrogate U+D800, and E2 opens a three-byte sequence that
    // never continues. The first FindFriends case announces 10 names with no bytes behind them.
    const Case cases[] = {
        {"bool other than 0/1", rpcWith({4, 2})},
        {"NaN float", rpcWith({3, 0x00, 0x00, 0xC0, 0x7F})},
        {"infinite float", rpcWith({3, 0x00, 0x00, 0x80, 0x7F})},
        {"unknown argument tag", rpcWith({9, 0})},
        {"string longer than the datagram", rpcWith({1, 0x10, 0x00, 'a'})},
        {"overlong UTF-8", rpcWith({1, 2, 0, 0xC0, 0x80})},
        {"UTF-8 surrogate", rpcWith({1, 3, 0, 0xED, 0xA0, 0x80})},
        {"cut UTF-8 sequence", rpcWith({1, 2, 0, 'a', 0xE2})},
        {"target out of range", {static_cast<std::uint8_t>(Type::Rpc), 1, 0, 0, 0, 6, 1, 0, 'M', 0, 0}},
        {"count beyond the bytes left", {static_cast<std::uint8_t>(Type::FindFriends), 0, 0, 0, 0, 10, 0}},
        {"more friends than allowed", {static_cast<std::uint8_t>(Type::FindFriends), 0, 0, 0, 0, 65, 0}},
    };
    for (const auto& c : cases) {
        Rpc rpc;
        FindFriends ff;
        bool parsed =
            c.bytes[0] == static_cast<std::uint8_t>(Type::Rpc) ? decode(c.bytes, rpc) : decode(c.bytes, ff);
        EXPECT_FALSE(parsed) << c.what;
    }
    Rpc ok;
    // C3 A7 is the letter ç. Accepting it shows that the hand-built header is sound, so the
    // refusals above come from the argument bytes.
    EXPECT_TRUE(decode(rpcWith({1, 2, 0, 0xC3, 0xA7}), ok)) << "valid UTF-8 refused";
}

// A refused write yields an empty buffer, so each message here breaks one rule: an id one byte too
// long, one argument too many, and a float that is not finite.
TEST(RelayMessages, WritesRefuseWhatReadsWouldRefuse) {
    EXPECT_TRUE(encode(Hello{kVersion, std::string(kMaxUserId + 1, 'u'), "", ""}).empty());
    EXPECT_TRUE(encode(Rpc{1, RpcTarget::All, "M", std::vector<RpcArg>(kMaxArgs + 1, RpcArg{true})}).empty());
    EXPECT_TRUE(
        encode(Rpc{1, RpcTarget::All, "M", {RpcArg{std::numeric_limits<float>::infinity()}}}).empty());
}

TEST(RelayMessages, RandomBytesNeverCrashAReader) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        std::vector<std::uint8_t> b(rng() % 64);
        for (auto& x : b) x = static_cast<std::uint8_t>(rng());
        // The first byte is the message type. Keeping it below 80 makes a match with a real type
        // more likely, so more buffers reach the field readers.
        if (!b.empty()) b[0] = static_cast<std::uint8_t>(rng() % 80);
        JoinResult jr;
        SetProperties sp;
        StreamEvent se;
        InstantiateEvent ie;
        FriendsResult fr;
        (void)decode(b, jr);
        (void)decode(b, sp);
        (void)decode(b, se);
        (void)decode(b, ie);
        (void)decode(b, fr);
        std::vector<StreamSegment> segs;
        (void)decodeSegments(b, segs);
    }
}

TEST(StreamValues, SegmentsRoundTrip) {
    std::vector<StreamSegment> in{
        {StreamValue{std::string("run")}},
        {},
        {StreamValue{std::array<float, 3>{1, 2, 3}}, StreamValue{0.5f}, StreamValue{true}}};
    auto data = encodeSegments(in);
    std::vector<StreamSegment> out;
    ASSERT_TRUE(decodeSegments(data, out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(std::get<std::string>(out[0][0]), "run");
    EXPECT_TRUE(out[1].empty());
    EXPECT_EQ(std::get<float>(out[2][1]), 0.5f);
}

TEST(RelayMessages, TheDocumentedExampleIsWhatIsWritten) {
    // PROTOCOL.md, "Example".
    const std::vector<std::uint8_t> documented = {0x05, 0xe9, 0x03, 0x00, 0x00, 0x00, 0x0a, 0x00, 'A',  'd',
                                                  'd',  'T',  'o',  'S',  'c',  'o',  'r',  'e',  0x01, 0x00,
                                                  0x02, 0x64, 0x00, 0x00, 0x00};
    // Traced through: 05 is the type, e9 03 00 00 is 1001, 00 is the target All, 0a 00 is the name
    // length 10, 01 00 is one argument, 02 tags a 32-bit integer, and 64 00 00 00 is 100.
    EXPECT_EQ(encode(Rpc{1001, RpcTarget::All, "AddToScore", {RpcArg{std::int32_t{100}}}}), documented);
}

// The hosts' packet size limit is the longest message: a JoinResult for a full room of the
// longest names measures exactly that, and nothing the relay reads may be longer.
TEST(RelayMessages, TheLongestMessageIsAFullRoomsJoinResult) {
    RoomState room;
    room.name.assign(kMaxRoomName, 'r');
    room.expectedUsers = std::vector<std::string>(kMaxExpectedUsers, std::string(kMaxUserId, 'e'));
    for (std::size_t i = 0; i < kMaxPlayersListed; ++i)
        room.players.push_back(
            {static_cast<std::int32_t>(i + 1), std::string(kMaxUserId, 'u'), std::string(kMaxNickname, 'n')});
    // An exact match, so a change to one of these name or count limits, or to the layout of
    // JoinResult, has to be carried over into kMaxMessage.
    EXPECT_EQ(measure(JoinResult{JoinKind::Create, ReturnCode::Ok, true, room}), kMaxMessage);
    EXPECT_LE(kMaxReliableDatagram, kMaxMessage);
    // The friends list has its own count and name limits, so its longest form is measured against
    // the same ceiling.
    std::vector<FriendEntry> friends(
        kMaxFriends, {std::string(kMaxUserId, 'f'), true, true, std::string(kMaxRoomName, 'r')});
    EXPECT_LE(measure(FriendsResult{1, friends}), kMaxMessage);
}
