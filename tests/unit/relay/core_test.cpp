// The relay core driven directly through a recording link: the door (tickets, nothing answered
// before them), flood control, and the room rules (places, reservations, compare-and-swap).
#include <gtest/gtest.h>

#include <ctime>

#include "protocol/message.h"
#include "server/relay/relay_core.h"
#include "unit/relay/recording_link.h"

using namespace dv;
using namespace dv::server::relay;
using protocol::Channel;
using protocol::CloseCause;
using protocol::PeerId;
namespace w = dv::protocol::relay;
using dv::testing::RecordingLink;

namespace {

// Tests call the core's peer and tick entry points directly and read the outcome from the
// recording link. Members are built in the order written, and that order matters: core's
// initializer runs settings(), which reads key, so key must stand above core.
struct CoreFixture {
    protocol::KeyPair key = protocol::generateKeyPair();
    RecordingLink link;
    RelayCore core{settings(), link};

    RelaySettings settings() {
        RelaySettings s;
        s.ticketKey = key.publicKey;
        return s;
    }
    // The third ticket field is the expiry in seconds since the epoch. The signing key is a
    // parameter so that a test can sign with one the core does not know.
    std::string ticket(const std::string& user, const protocol::KeyPair& k) const {
        return protocol::signTicket({user, user, static_cast<std::int64_t>(std::time(nullptr)) + 600},
                                    k.secretKey);
    }
    // An empty ticketText means a valid ticket is signed here, so a test that wants an empty one
    // on the wire has to build its own Hello.
    void hello(PeerId peer, const std::string& user, std::string ticketText = "") {
        core.onPeerConnected(peer);
        if (ticketText.empty()) ticketText = ticket(user, key);
        auto bytes = protocol::encode(w::Hello{w::kVersion, user, user, ticketText});
        core.onPeerData(peer, Channel::Reliable, bytes);
    }
    // Encodes the message, so the core decodes bytes as it would from a peer. Stream data must go
    // to onPeerData with Channel::Stream instead.
    template <typename Msg>
    void send(PeerId peer, const Msg& m) {
        auto bytes = protocol::encode(m);
        core.onPeerData(peer, Channel::Reliable, bytes);
    }
    // ana (peer 1, actor 1, the master) and bo (peer 2, actor 2) in room "r".
    void anaAndBoInARoom() {
        // Actor numbers follow the order of joining, so the creator must come first. The view ids
        // used with this room depend on it: 1001 is ana's, 2001 is bo's, and 5 is a scene view.
        hello(1, "ana");
        hello(2, "bo");
        send(1, w::JoinRequest{w::JoinKind::Create, "r", {}, {}});
        send(2, w::JoinRequest{w::JoinKind::Join, "r", {}, {}});
    }
};

}  // namespace

TEST(RelayDoor, RefusesWithoutAValidTicketAndAnswersNothingFirst) {
    protocol::KeyPair other = protocol::generateKeyPair();
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>(CoreFixture&)> datagram;
    };
    const Case cases[] = {
        {"garbage",
         [](CoreFixture&) {
             return std::vector<std::uint8_t>{0xde, 0xad, 0xbe, 0xef};
         }},
        {"a room request before the hello",
         [](CoreFixture&) {
             return protocol::encode(w::JoinRequest{w::JoinKind::JoinRandom, "", {}, {}});
         }},
        {"forged ticket",
         [&](CoreFixture& f) {
             // Well formed and unexpired, but signed with a key pair the core was never given, so
             // only the signature can be the reason to refuse it.
             return protocol::encode(w::Hello{w::kVersion, "ana", "ana", f.ticket("ana", other)});
         }},
        {"ticket of another user",
         [](CoreFixture& f) {
             return protocol::encode(w::Hello{w::kVersion, "ana", "ana", f.ticket("bo", f.key)});
         }},
        {"another protocol version",
         [](CoreFixture& f) {
             return protocol::encode(w::Hello{9, "ana", "ana", f.ticket("ana", f.key)});
         }},
        {"expired ticket",
         [](CoreFixture& f) {
             // Expiry 1000 is under seventeen minutes after the epoch of 1970. The right key signs
             // it, so nothing but its age is wrong.
             return protocol::encode(w::Hello{w::kVersion, "ana", "ana",
                                              protocol::signTicket({"ana", "ana", 1000}, f.key.secretKey)});
         }},
    };
    for (const auto& c : cases) {
        CoreFixture f;
        f.core.onPeerConnected(1);
        auto bytes = c.datagram(f);
        f.core.onPeerData(1, Channel::Reliable, bytes);
        EXPECT_EQ(f.link.bytesTo(1), 0u) << c.what;
        ASSERT_EQ(f.link.closed.size(), 1u) << c.what;
        EXPECT_EQ(f.link.closed[0].second, CloseCause::InvalidTicket) << c.what;
        EXPECT_EQ(f.core.peerCount(), 0u) << c.what;
    }
}

TEST(RelayDoor, AcceptsTheTicketAndClosesSilentPeers) {
    CoreFixture f;
    f.hello(1, "ana");
    auto welcome = f.link.received<w::Welcome>(1);
    ASSERT_EQ(welcome.size(), 1u);
    EXPECT_EQ(welcome[0].userId, "ana");

    f.core.onPeerConnected(2);  // never says anything
    const double door = RelaySettings{}.authTimeoutSeconds;
    // onTick takes an absolute time in seconds, not a step. Peer 2 connected before any tick, so
    // its wait counts from the start: with a timeout of 10, the ticks would be at 9, when it may
    // still stay, and 11, when it must go.
    f.core.onTick(door - 1);
    EXPECT_TRUE(f.link.closed.empty());
    f.core.onTick(door + 1);
    ASSERT_EQ(f.link.closed.size(), 1u);
    EXPECT_EQ(f.link.closed[0], std::make_pair(PeerId{2}, CloseCause::InvalidTicket));
    EXPECT_EQ(f.core.peerCount(), 1u);
}

// The ticket's nickname is what the relay tells the room; one the wire cannot carry is left out
// rather than breaking every message that names the player.
TEST(RelayDoor, ATicketNicknameTheWireCannotCarryIsLeftOut) {
    struct Case {
        const char* what;
        std::string ticketNickname;
        std::string told;
    };
    // The letters are ASCII, so bytes and characters count the same and the second row is exactly
    // one over. The byte 0xFF cannot occur in UTF-8, which makes the third row invalid however
    // short it is.
    const Case cases[] = {
        {"at the limit", std::string(w::kMaxNickname, 'N'), std::string(w::kMaxNickname, 'N')},
        {"past the limit", std::string(w::kMaxNickname + 1, 'N'), ""},
        {"not UTF-8", "Ana\xFF", ""},
    };
    for (const auto& c : cases) {
        CoreFixture f;
        auto ticketText = protocol::signTicket(
            {"ana", c.ticketNickname, static_cast<std::int64_t>(std::time(nullptr)) + 600}, f.key.secretKey);
        f.core.onPeerConnected(1);
        // The hello leaves its own nickname empty, so a name that comes back can only have come
        // from the ticket.
        f.core.onPeerData(1, Channel::Reliable,
                          protocol::encode(w::Hello{w::kVersion, "ana", "", ticketText}));
        // The room is needed because the nickname travels in two messages, the welcome and the
        // player list of the join result, and both must agree.
        f.send(1, w::JoinRequest{w::JoinKind::Create, "r", {}, {}});
        auto welcome = f.link.received<w::Welcome>(1);
        ASSERT_EQ(welcome.size(), 1u) << c.what;
        EXPECT_EQ(welcome[0].nickname, c.told) << c.what;
        auto joined = f.link.received<w::JoinResult>(1);
        ASSERT_EQ(joined.size(), 1u) << c.what;
        ASSERT_TRUE(joined[0].room) << c.what;
        EXPECT_EQ(joined[0].room->players.at(0).nickname, c.told) << c.what;
    }
}

TEST(RelayDoor, AFloodIsThrottledThenDisconnected) {
    CoreFixture f;
    f.hello(1, "ana");
    f.hello(2, "bo");
    f.send(1, w::JoinRequest{w::JoinKind::Create, "r", {}, {}});
    f.send(2, w::JoinRequest{w::JoinKind::Join, "r", {}, {}});
    auto before = f.core.stats().rpcsRelayed;
    // 2000 calls at one instant: the bucket (400) empties, the rest is dropped until the debt
    // passes the limit and the flooder is shown the door; the room lives on.
    for (int i = 0; i < 2000 && f.link.closed.empty(); ++i)
        f.send(1, w::Rpc{5, w::RpcTarget::Others, "Spam", {}});
    EXPECT_LE(f.core.stats().rpcsRelayed - before, 401u);
    ASSERT_EQ(f.link.closed.size(), 1u);
    EXPECT_EQ(f.link.closed[0], std::make_pair(PeerId{1}, CloseCause::Kicked));
    ASSERT_NE(f.core.room("r"), nullptr);
    EXPECT_EQ(f.core.room("r")->actors().size(), 1u);
    // Closing ana also took her out of the room, and bo, actor 2, inherited the role of master.
    EXPECT_EQ(f.core.room("r")->master(), 2);
}

TEST(RelayDoor, BadInputFromAMemberIsDroppedAndServingGoesOn) {
    CoreFixture f;
    f.hello(1, "ana");
    f.hello(2, "bo");
    f.send(1, w::JoinRequest{w::JoinKind::Create, "r", {}, {}});
    f.send(2, w::JoinRequest{w::JoinKind::Join, "r", {}, {}});
    // Ana sends all seven from inside a room. Destroy{1001} names an id from her own range, so it
    // fails for want of an object, while Instantiate fails because 2001 lies in bo's range.
    std::vector<std::vector<std::uint8_t>> bad = {
        {0x7f, 1, 2},                                                      // unknown operation
        {static_cast<std::uint8_t>(w::Type::Rpc), 1},                      // cut short
        protocol::encode(w::Rpc{4321, w::RpcTarget::All, "Nowhere", {}}),  // no such view
        std::vector<std::uint8_t>(w::kMaxReliableDatagram + 1, 0),         // oversized
        protocol::encode(w::StreamData{1, {{2001, {}}}}),                  // stream on the reliable channel
        protocol::encode(w::Instantiate{"T", {}, {0, 0, 0, 1}, {2001}}),   // another actor's view ids
        protocol::encode(w::Destroy{1001}),                                // nothing to destroy
    };
    for (auto& b : bad) f.core.onPeerData(1, Channel::Reliable, b);
    f.send(1, w::Rpc{5, w::RpcTarget::Others, "Still", {}});
    auto calls = f.link.received<w::RpcEvent>(2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "Still");
    EXPECT_TRUE(f.link.closed.empty());
    // One count for each bad datagram and none for the good call; one counted twice or ignored
    // silently would show here.
    EXPECT_EQ(f.core.stats().dropped, bad.size());
}

// ---- room rules ----

TEST(RoomRules, PlacesClosedRoomsAndReservations) {
    struct Case {
        const char* what;
        // The three values are the player limit, open and visible; a limit of 0 means none.
        w::RoomOptions options;
        std::vector<std::string> expected;
        std::vector<std::string> players;
        std::string joiner;
        w::ReturnCode result;
    };
    // A reservation holds a place only while its user is absent. With limit 3 and a and b present,
    // a place reserved for x leaves c nothing (2 + 1 = 3), but x may take it. One reserved for a,
    // who is already in, is not counted a second time, so c gets the third place. Being expected
    // opens neither a closed room nor a full one.
    const Case cases[] = {
        {"open, room left", {3, true, true}, {}, {"a", "b"}, "c", w::ReturnCode::Ok},
        {"full", {3, true, true}, {}, {"a", "b", "c"}, "d", w::ReturnCode::RoomFull},
        {"no limit", {0, true, true}, {}, {"a", "b", "c", "d"}, "e", w::ReturnCode::Ok},
        {"closed", {3, false, true}, {}, {"a"}, "b", w::ReturnCode::RoomClosed},
        {"closed to the expected too", {3, false, true}, {"b"}, {"a"}, "b", w::ReturnCode::RoomClosed},
        {"last place reserved for another", {3, true, true}, {"x"}, {"a", "b"}, "c", w::ReturnCode::RoomFull},
        {"last place reserved for the joiner", {3, true, true}, {"x"}, {"a", "b"}, "x", w::ReturnCode::Ok},
        {"reservation of a present player frees nothing",
         {3, true, true},
         {"a"},
         {"a", "b"},
         "c",
         w::ReturnCode::Ok},
        {"reserved but the room is full", {2, true, true}, {"x"}, {"a", "b"}, "x", w::ReturnCode::RoomFull},
    };
    for (const auto& c : cases) {
        // An empty list in the table becomes nullopt, the form for a room without reservations.
        Room room("r", 1, c.options,
                  c.expected.empty() ? std::nullopt : std::optional<std::vector<std::string>>(c.expected));
        PeerId peer = 1;
        for (auto& p : c.players) room.addActor(peer++, p, p);
        EXPECT_EQ(room.canJoin(c.joiner), c.result) << c.what;
    }
    Room hidden("h", 1, {3, true, false}, std::nullopt);
    // Being invisible only keeps the room from random joins; a player who knows its name still
    // gets in.
    EXPECT_FALSE(hidden.offeredToRandom("a"));
    EXPECT_EQ(hidden.canJoin("a"), w::ReturnCode::Ok);
}

TEST(RoomRules, CompareAndSwapAppliesWholeOrNothing) {
    using PV = w::PropertyValue;
    using Users = std::vector<std::string>;
    // values is what the request wants to set, expected what must still hold for that; an empty
    // expected makes it unconditional. Actor 1 is the master, actor 2 a plain member.
    struct Case {
        const char* what;
        std::int32_t byActor;
        // The limit is set as a 32-bit integer but expected as a byte, and the two must still
        // compare equal. 300 does not fit a byte (narrowed, it would become 44), so it has to be
        // refused.
        w::PropertyTable values, expected;
        w::ReturnCode result;
    };
    // The room starts with limit 3 and x expected. Row 1 makes the list x, y; row 2 fails against
    // that; row 3 finds what it expects and sets 4 and x, y, z; row 4 still expects 3 and fails.
    // The later rows carry no condition. Row 1 also shows that a plain member may change the
    // expected users, even where present and expected players (2 + 2) exceed the limit.
    const Case cases[] = {
        {"expected users on a fresh condition",
         2,
         {{w::kKeyExpectedUsers, PV{Users{"x", "y"}}}},
         {{w::kKeyExpectedUsers, PV{Users{"x"}}}},
         w::ReturnCode::Ok},
        {"stale users condition",
         2,
         {{w::kKeyExpectedUsers, PV{Users{"x", "z"}}}},
         {{w::kKeyExpectedUsers, PV{Users{}}}},
         w::ReturnCode::ConditionFailed},
        {"raise max on its byte condition",
         1,
         {{w::kKeyMaxPlayers, PV{std::int32_t{4}}}, {w::kKeyExpectedUsers, PV{Users{"x", "y", "z"}}}},
         {{w::kKeyMaxPlayers, PV{std::uint8_t{3}}}, {w::kKeyExpectedUsers, PV{Users{"x", "y"}}}},
         w::ReturnCode::Ok},
        {"stale max condition",
         1,
         {{w::kKeyMaxPlayers, PV{std::int32_t{5}}}},
         {{w::kKeyMaxPlayers, PV{std::uint8_t{3}}}},
         w::ReturnCode::ConditionFailed},
        {"max by a non-master", 2, {{w::kKeyMaxPlayers, PV{std::int32_t{9}}}}, {}, w::ReturnCode::NotMaster},
        {"closing by a non-master", 2, {{w::kKeyIsOpen, PV{false}}}, {}, w::ReturnCode::NotMaster},
        {"a no-op flag by a non-master", 2, {{w::kKeyIsOpen, PV{true}}}, {}, w::ReturnCode::Ok},
        {"unknown key", 1, {{42, PV{true}}}, {}, w::ReturnCode::InvalidRequest},
        {"max out of range",
         1,
         {{w::kKeyMaxPlayers, PV{std::int32_t{300}}}},
         {},
         w::ReturnCode::InvalidRequest},
        {"duplicate expected user",
         1,
         {{w::kKeyExpectedUsers, PV{Users{"q", "q"}}}},
         {},
         w::ReturnCode::InvalidRequest},
    };
    Room room("r", 1, {3, true, true}, Users{"x"});
    room.addActor(1, "a", "a");
    room.addActor(2, "b", "b");
    // The cases run in order on one room: each sees what the ones before it left.
    std::uint8_t max = 3;
    for (const auto& c : cases) {
        auto before = room.expectedUsers();
        w::PropertyTable changed;
        EXPECT_EQ(room.applyProperties(c.byActor, c.values, c.expected, changed), c.result) << c.what;
        if (c.result != w::ReturnCode::Ok) {
            EXPECT_EQ(room.expectedUsers(), before) << c.what << ": a refused request changed the room";
            EXPECT_EQ(room.options().maxPlayers, max) << c.what;
            EXPECT_TRUE(changed.empty()) << c.what;
        }
        max = room.options().maxPlayers;
    }
    EXPECT_EQ(room.options().maxPlayers, 4);
    EXPECT_EQ(*room.expectedUsers(), (Users{"x", "y", "z"}));
}

TEST(RoomRules, ALeaverTakesItsObjectsAndBufferedEventsAlong) {
    Room room("r", 1, {}, std::nullopt);
    room.addActor(1, "a", "a");
    room.addActor(2, "b", "b");
    ASSERT_TRUE(room.addObject(2, {2001, 2002}));
    EXPECT_FALSE(room.addObject(1, {2003})) << "view ids of another actor";
    EXPECT_FALSE(room.addObject(2, {2001})) << "view id in use";
    // Each entry gives the sender, the view, whether it creates an object, and the bytes to
    // replay. When b leaves, the second and third go because b sent them, and the fourth because
    // its view 2002 went with b's object. Only the first is left.
    room.buffer({1, 5, false, {1}}, 100);     // a's call on a scene view
    room.buffer({2, 5, false, {2}}, 100);     // b's call on a scene view
    room.buffer({2, 2001, true, {3}}, 100);   // b's object
    room.buffer({1, 2002, false, {4}}, 100);  // a's call on b's object
    EXPECT_TRUE(room.maySendStream(2, 2002));
    EXPECT_FALSE(room.maySendStream(1, 2002));
    EXPECT_TRUE(room.maySendStream(1, 5)) << "scene views stream from the master";
    // removeActor returns the new master's number, or 0 when the role does not move.
    EXPECT_EQ(room.removeActor(2), 0) << "the master stays";
    ASSERT_EQ(room.buffered().size(), 1u);
    EXPECT_EQ(room.buffered()[0].datagram, std::vector<std::uint8_t>{1});
    EXPECT_FALSE(room.viewExists(2001));
    // The newcomer becomes actor 3: the number 2 is not handed out again, so view ids such as 2001
    // do not fall to someone new.
    room.addActor(3, "c", "c");
    EXPECT_EQ(room.removeActor(1), 3) << "the lowest remaining actor becomes master";
}

// ---- the limits that keep the relay's memory bounded ----

// A member who fills the room's buffer is closed as flooding before its call goes anywhere; what
// the others buffered stays and is replayed to the next joiner, and the buffer never holds more
// than its limit.
TEST(RelayLimits, ABufferFillerIsClosedAndTheRoomKeepsItsOwnCalls) {
    CoreFixture f;
    f.hello(1, "ana");
    f.hello(2, "bo");
    f.send(1, w::JoinRequest{w::JoinKind::Create, "r", {}, {}});
    f.send(2, w::JoinRequest{w::JoinKind::Join, "r", {}, {}});
    f.send(2, w::Rpc{5, w::RpcTarget::OthersBuffered, "Ready", {std::string("bo")}});
    const w::Rpc big{5, w::RpcTarget::AllBuffered, "Spam", {std::string(1000, 'x')}};
    int sent = 0;
    // The cap of 1000 only ends the loop if the core never closes the peer; the comparison after
    // it then fails.
    while (f.link.closed.empty() && sent < 1000) {
        f.send(1, big);
        ++sent;
        // Checked after each call, so passing the limit even briefly is caught. Bo keeps the room
        // alive when ana is thrown out, so the room can still be read on the last round.
        ASSERT_LE(f.core.room("r")->bufferedBytes(), RelaySettings{}.maxBufferedBytesPerRoom);
    }
    ASSERT_EQ(f.link.closed, (std::vector<std::pair<PeerId, CloseCause>>{{1, CloseCause::Kicked}}));
    auto spamSeen = [&](PeerId p) {
        int n = 0;
        for (auto& ev : f.link.received<w::RpcEvent>(p)) n += ev.method == "Spam";
        return n;
    };
    // sent includes the call that caused the close. If the fifth call is the one too many, bo has
    // seen four.
    EXPECT_EQ(spamSeen(2), sent - 1) << "the call beyond the limit reached nobody";
    EXPECT_EQ(f.core.room("r")->buffered().size(), 1u) << "the filler's calls left with it";

    f.hello(3, "cy");
    f.send(3, w::JoinRequest{w::JoinKind::Join, "r", {}, {}});
    auto replayed = f.link.received<w::RpcEvent>(3);
    ASSERT_EQ(replayed.size(), 1u);
    EXPECT_EQ(replayed[0].method, "Ready");
}

// One user id is in a few rooms at most, however many connections it opens; a join beyond is
// answered "too many rooms", and a room left frees the place.
TEST(RelayLimits, RoomsPerUserAreLimited) {
    CoreFixture f;
    const auto limit = static_cast<PeerId>(RelaySettings{}.maxRoomsPerUser);
    // One connection more than the limit, all with the same user id. With a limit of 3, peers 1 to
    // 3 get rooms and peer 4 is refused.
    for (PeerId p = 1; p <= limit + 1; ++p) {
        f.hello(p, "ana");
        // With an empty name each create makes a room of its own, as the room count below
        // confirms.
        f.send(p, w::JoinRequest{w::JoinKind::Create, "", {}, {}});
    }
    auto answers = [&](PeerId p) { return f.link.received<w::JoinResult>(p); };
    for (PeerId p = 1; p <= limit; ++p) EXPECT_EQ(answers(p).back().code, w::ReturnCode::Ok);
    EXPECT_EQ(answers(limit + 1).back().code, w::ReturnCode::TooManyRooms);
    EXPECT_EQ(f.core.roomCount(), limit);

    f.hello(limit + 2, "bo");
    f.send(limit + 2, w::JoinRequest{w::JoinKind::Create, "", {}, {}});
    EXPECT_EQ(answers(limit + 2).back().code, w::ReturnCode::Ok) << "the limit is per user";

    // Peer 1 gives up its room and a different connection of ana's uses the freed place. That peer
    // needs no new hello, because the refusal left it connected.
    f.send(1, w::LeaveRoom{});
    f.send(limit + 1, w::JoinRequest{w::JoinKind::Create, "", {}, {}});
    EXPECT_EQ(answers(limit + 1).back().code, w::ReturnCode::Ok);
}

// ---- what the relay refuses, as the protocol document says ----

// Every kind of join is answered, in the layout the document gives: options travel only with
// create and join-or-create; a request that cannot be read is answered "invalid request".
TEST(RoomRules, EveryJoinIsAnsweredInTheDocumentsLayout) {
    const auto type = static_cast<std::uint8_t>(w::Type::JoinRequest);
    struct Case {
        const char* what;
        // Written by hand, not with encode, to pin the layout: type, kind, a two-byte name length
        // with the low byte first, the name, then the rest. In the second row 3 is a join by name,
        // and 1, 0, 'r' the one-letter name.
        std::vector<std::uint8_t> bytes;
        w::JoinKind kind;
        w::ReturnCode code;
    };
    // In the third row the options 3, 1, 1, 0 sit where a random join has none, so the bytes do
    // not parse. The last row names room x and breaks off inside the options, after the limit.
    const Case cases[] = {
        {"join random, no options", {type, 4, 0, 0, 0}, w::JoinKind::JoinRandom, w::ReturnCode::Ok},
        {"join by name, no options", {type, 3, 1, 0, 'r', 0}, w::JoinKind::Join, w::ReturnCode::Ok},
        {"join random with options (not the layout)",
         {type, 4, 0, 0, 3, 1, 1, 0, 0},
         w::JoinKind::JoinRandom,
         w::ReturnCode::InvalidRequest},
        {"create cut short", {type, 1, 1, 0, 'x', 3}, w::JoinKind::Create, w::ReturnCode::InvalidRequest},
    };
    for (const auto& c : cases) {
        CoreFixture f;
        f.hello(1, "ana");
        f.send(1, w::JoinRequest{w::JoinKind::Create, "r", {3, true, true, false}, {}});
        f.hello(2, "bo");
        f.core.onPeerData(2, Channel::Reliable, c.bytes);
        auto answers = f.link.received<w::JoinResult>(2);
        ASSERT_EQ(answers.size(), 1u) << c.what;
        // The kind is echoed even when the request could not be read to its end.
        EXPECT_EQ(answers[0].kind, c.kind) << c.what;
        EXPECT_EQ(answers[0].code, c.code) << c.what;
        EXPECT_EQ(f.core.room("r")->actors().size(), c.code == w::ReturnCode::Ok ? 2u : 1u) << c.what;
    }
}

// Stream data is read as the observers' segments; a NaN or an infinity anywhere in it, or bytes
// that are no segments at all, and the datagram is dropped as bad input.
TEST(RelayStreams, DataThatBreaksItsRulesIsNotRelayed) {
    auto withFloat = [](std::uint32_t bits) {
        // One segment of one vector (tag 5); the middle float is replaced.
        auto data = w::encodeSegments({{w::StreamValue{std::array<float, 3>{1, 2, 3}}}});
        // The three floats end the data, 4 bytes each, so the middle one starts 8 bytes from the
        // end. It is written low byte first: 0x40000000 becomes 00 00 00 40.
        std::size_t y = data.size() - 8;
        for (int i = 0; i < 4; ++i) data[y + i] = static_cast<std::uint8_t>(bits >> (8 * i));
        return data;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> data;
        bool relayed;
    };
    // In IEEE 754 a float whose exponent bits are all ones is not finite: with a zero fraction it
    // is an infinity, otherwise a NaN. Only the sign bit separates 0x7f800000 from 0xff800000.
    const Case cases[] = {
        {"finite", withFloat(0x40000000), true},  // 2.0
        {"NaN", withFloat(0x7fc00000), false},
        {"infinity", withFloat(0x7f800000), false},
        {"minus infinity", withFloat(0xff800000), false},
        {"no segments", {1, 2, 3}, false},
    };
    for (const auto& c : cases) {
        CoreFixture f;
        f.anaAndBoInARoom();
        // Scene view 5 streams from the master, ana.
        f.core.onPeerData(1, Channel::Stream, protocol::encode(w::StreamData{1, {{5, c.data}}}));
        EXPECT_EQ(f.link.received<w::StreamEvent>(2).size(), c.relayed ? 1u : 0u) << c.what;
        EXPECT_EQ(f.core.stats().dropped, c.relayed ? 0u : 1u) << c.what;
    }
}

// A stream's entries for views the room does not know are left out and the rest relayed, in
// order; one entry on a view of another actor drops the whole datagram.
TEST(RelayStreams, UnknownViewsAreLeftOutAndAnotherActorsViewDropsAll) {
    auto data = w::encodeSegments({{w::StreamValue{std::array<float, 3>{1, 2, 3}}}});
    struct Case {
        const char* what;
        std::vector<std::int32_t> views;  // sent by bo (actor 2, owner of 2001)
        std::vector<std::int32_t> relayed;
    };
    // 2005 lies in bo's range but was never instantiated, and 3001 belongs to no one present; both
    // are skipped. Views 5 and 1001 exist but are not bo's, so 2001 is lost with them. The foreign
    // view comes last in one row and first in the other, so the core must check every entry before
    // it relays any.
    const Case cases[] = {
        {"all known", {2001}, {2001}},
        {"unknown ones left out", {2005, 2001, 3001}, {2001}},
        {"only unknown", {2005}, {}},
        {"a scene view of the master", {2001, 5}, {}},
        {"the master's object", {1001, 2001}, {}},
    };
    for (const auto& c : cases) {
        CoreFixture f;
        f.anaAndBoInARoom();
        for (auto [peer, view] : {std::pair<PeerId, std::int32_t>{1, 1001}, {2, 2001}}) {
            w::Instantiate runner;
            runner.templateName = "Runner";
            runner.viewIds = {view};
            f.send(peer, runner);
        }
        w::StreamData sent{7, {}};
        for (auto v : c.views) sent.entries.push_back({v, data});
        f.core.onPeerData(2, Channel::Stream, protocol::encode(sent));
        auto got = f.link.received<w::StreamEvent>(1);
        std::vector<std::int32_t> views;
        for (auto& ev : got)
            for (auto& e : ev.entries) {
                views.push_back(e.viewId);
                EXPECT_EQ(e.data, data) << c.what;
            }
        EXPECT_EQ(views, c.relayed) << c.what;
        // When nothing remains, no event is sent at all, not an empty one.
        EXPECT_EQ(got.size(), c.relayed.empty() ? 0u : 1u) << c.what;
    }
}

// ---- racing rooms ----

// Streams make a room race: its members, and whoever joins it, get the short silence limit; a
// member who leaves, and everyone once the streams have stopped for the hold, get back the
// transport's own patience.
TEST(RelayRaces, MembersOfARacingRoomAreGivenTheShortSilenceLimit) {
    CoreFixture f;
    RelaySettings s;
    const double racing = s.racingSilenceSeconds;
    f.hello(1, "ana");
    f.hello(2, "bo");
    f.hello(3, "cy");
    f.hello(4, "di");
    f.send(1, w::JoinRequest{w::JoinKind::Create, "r", {}, {}});
    f.send(2, w::JoinRequest{w::JoinKind::Join, "r", {}, {}});
    // Cy's room stays quiet throughout, so a limit for peer 3 in a list below would mean that one
    // room's race had reached another.
    f.send(3, w::JoinRequest{w::JoinKind::Create, "elsewhere", {}, {}});
    EXPECT_TRUE(f.link.silenceLimits.empty()) << "no one races before a stream";

    // Ticks first, because the tick sets the time at which the core counts the stream, and the
    // hold runs from there.
    auto stream = [&](double at) {
        f.core.onTick(at);
        auto data = w::encodeSegments({{w::StreamValue{1.0f}}});
        f.core.onPeerData(1, Channel::Stream, protocol::encode(w::StreamData{1, {{5, data}}}));
    };
    using Limits = std::vector<std::pair<PeerId, double>>;
    stream(1.0);
    EXPECT_EQ(f.link.silenceLimits, (Limits{{1, racing}, {2, racing}}));
    f.send(4, w::JoinRequest{w::JoinKind::Join, "r", {}, {}});
    f.send(2, w::LeaveRoom{});
    EXPECT_EQ(f.link.silenceLimits, (Limits{{1, racing}, {2, racing}, {4, racing}, {2, 0}}));

    // Cleared before the second stream, so the empty check below also proves that a further stream
    // does not set the limits again.
    f.link.silenceLimits.clear();
    stream(2.0);
    // The hold counts from the last stream at 2.0, not the first at 1.0. With a hold of 5, the
    // ticks would be at 6.9 and 7.5.
    f.core.onTick(2.0 + s.racingHoldSeconds - 0.1);
    EXPECT_TRUE(f.link.silenceLimits.empty()) << "a pause in the streams is no end of the race";
    f.core.onTick(2.0 + s.racingHoldSeconds + 0.5);
    EXPECT_EQ(f.link.silenceLimits, (Limits{{1, 0}, {4, 0}}));
}
