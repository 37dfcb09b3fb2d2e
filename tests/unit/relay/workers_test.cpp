// Two relay workers (cores on recording links) sharing one directory: a room name is one room
// over both, a join by name on the wrong worker says where the room is, friend lookup sees the
// other worker's players, and a closed room or a gone player leaves no trace behind.
#include <gtest/gtest.h>

#include <ctime>

#include "protocol/message.h"
#include "server/relay/memory_directory.h"
#include "server/relay/relay_core.h"
#include "unit/relay/recording_link.h"

using namespace dv;
using namespace dv::server::relay;
using protocol::Channel;
using protocol::PeerId;
namespace w = dv::protocol::relay;
using dv::testing::RecordingLink;

namespace {

// The link is declared before the core, so it exists when the core is built on it and is still
// there when the core is destroyed.
struct Worker {
    RecordingLink link;
    RelayCore core;
    Worker(const protocol::PublicKey& key, RelayDirectory& directory, WorkerId id)
        : core(settingsFor(key, directory, id), link) {}
    // Static, because the constructor calls it to build the core's argument, before there is a
    // core. The ticket key is the public half of the pair; tickets are signed with the secret half
    // in hello().
    static RelaySettings settingsFor(const protocol::PublicKey& key, RelayDirectory& directory, WorkerId id) {
        RelaySettings s;
        s.ticketKey = key;
        s.directory = &directory;
        s.worker = id;
        return s;
    }
    template <typename Msg>
    void send(PeerId peer, const Msg& m) {
        // The encoded message goes straight into the core as if it had arrived on the reliable
        // channel. No socket or thread is involved, so a test can read the reply from the link as
        // soon as this returns.
        auto bytes = protocol::encode(m);
        core.onPeerData(peer, Channel::Reliable, bytes);
    }
    // The link keeps what it was sent from the start of the test, so the newest JoinResult is the
    // last one decoded. With none at all, a default one is returned.
    w::JoinResult lastJoin(PeerId peer) const {
        auto all = link.received<w::JoinResult>(peer);
        return all.empty() ? w::JoinResult{} : all.back();
    }
};

// The key and the directory come before the workers, which are handed both: they are built first
// and destroyed last. The ids 0 and 1 are the ones the directory is asked about in the tests.
struct TwoWorkers : ::testing::Test {
    protocol::KeyPair key = protocol::generateKeyPair();
    MemoryDirectory directory;
    Worker a{key.publicKey, directory, 0};
    Worker b{key.publicKey, directory, 1};

    // The connection is announced before the first message. The ticket carries the same user as
    // the Hello and a time 600 s ahead of the real clock.
    void hello(Worker& worker, PeerId peer, const std::string& user) {
        worker.core.onPeerConnected(peer);
        std::string ticket =
            protocol::signTicket({user, user, static_cast<std::int64_t>(std::time(nullptr)) + 600}, key.secretKey);
        worker.send(peer, w::Hello{w::kVersion, user, user, ticket});
    }
    // Peer numbers belong to one worker's link: peer 1 on a and peer 1 on b are two different
    // players.
    w::JoinResult join(Worker& worker, PeerId peer, w::JoinKind kind, const std::string& room) {
        worker.send(peer, w::JoinRequest{kind, room, {}, {}});
        return worker.lastJoin(peer);
    }
    // One name is asked for, so the answer is the first entry of the latest result. No result, or
    // an empty one, gives a default entry.
    w::FriendEntry lookUp(Worker& worker, PeerId peer, const std::string& user) {
        worker.send(peer, w::FindFriends{7, {user}});
        auto results = worker.link.received<w::FriendsResult>(peer);
        return results.empty() || results.back().friends.empty() ? w::FriendEntry{} : results.back().friends[0];
    }
};

}  // namespace

TEST_F(TwoWorkers, ARoomNameIsOneRoomOverBothWorkers) {
    hello(a, 1, "ana");
    hello(b, 1, "bo");
    ASSERT_EQ(join(a, 1, w::JoinKind::Create, "alpha").code, w::ReturnCode::Ok);
    struct Case {
        w::JoinKind kind;
        const char* room;
        w::ReturnCode code;
    };
    // Bo tries these on b while "alpha" lives on a. JoinOrCreate must not fall back to creating a
    // second "alpha", and Create is told the name is taken.
    const Case cases[] = {
        {w::JoinKind::Join, "alpha", w::ReturnCode::RoomElsewhere},
        {w::JoinKind::JoinOrCreate, "alpha", w::ReturnCode::RoomElsewhere},
        {w::JoinKind::Create, "alpha", w::ReturnCode::RoomExists},
        {w::JoinKind::Join, "nowhere", w::ReturnCode::RoomNotFound},
        {w::JoinKind::JoinRandom, "", w::ReturnCode::NoMatchFound},  // random stays on its worker
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " kind " + std::to_string(static_cast<int>(c.kind)));
        EXPECT_EQ(join(b, 1, c.kind, c.room).code, c.code);
        // Checked after each case, so a room left behind by a refused request is blamed on the
        // kind that made it.
        EXPECT_EQ(b.core.roomCount(), 0u);
    }
    EXPECT_EQ(directory.roomWorker("alpha"), WorkerId{0});

    // The room closes with its last player: the name is free for the other worker.
    a.core.onPeerDisconnected(1);
    EXPECT_FALSE(directory.roomWorker("alpha"));
    EXPECT_EQ(join(b, 1, w::JoinKind::Create, "alpha").code, w::ReturnCode::Ok);
    EXPECT_EQ(directory.roomWorker("alpha"), WorkerId{1});
}

TEST_F(TwoWorkers, RoomsNamedByTheRelayNeverMeetAcrossWorkers) {
    hello(a, 1, "ana");
    hello(b, 1, "bo");
    // An empty name leaves the naming to the relay. Both workers are equally fresh here, so names
    // counted per worker alone would collide.
    auto first = join(a, 1, w::JoinKind::Create, "");
    auto second = join(b, 1, w::JoinKind::Create, "");
    ASSERT_EQ(first.code, w::ReturnCode::Ok);
    ASSERT_EQ(second.code, w::ReturnCode::Ok);
    ASSERT_TRUE(first.room && second.room);
    EXPECT_NE(first.room->name, second.room->name);
    EXPECT_EQ(directory.roomWorker(second.room->name), WorkerId{1});
}

TEST_F(TwoWorkers, FriendLookupSeesPlayersOnTheOtherWorker) {
    hello(a, 1, "ana");
    hello(b, 1, "bo");
    // The Hello alone makes a player visible to the other worker; no room is needed yet.
    auto seen = lookUp(b, 1, "ana");
    EXPECT_TRUE(seen.online);
    EXPECT_FALSE(seen.inRoom);

    join(a, 1, w::JoinKind::JoinOrCreate, "alpha");
    seen = lookUp(b, 1, "ana");
    EXPECT_TRUE(seen.inRoom);
    EXPECT_EQ(seen.roomName, "alpha");

    // Leaving the room clears only the room. The player stays online until the connection ends,
    // and only then does a's count drop, while bo still counts on b.
    a.send(1, w::LeaveRoom{});
    EXPECT_FALSE(lookUp(b, 1, "ana").inRoom);
    a.core.onPeerDisconnected(1);
    EXPECT_FALSE(lookUp(b, 1, "ana").online);
    EXPECT_EQ(directory.connectionsOn(0), 0u);
    EXPECT_EQ(directory.connectionsOn(1), 1u);
}

TEST_F(TwoWorkers, AShutDownWorkerLeavesNothingInTheDirectory) {
    hello(a, 1, "ana");
    hello(a, 2, "cy");
    join(a, 1, w::JoinKind::Create, "alpha");
    // No disconnect is reported for ana or cy, so the shutdown itself has to clear the room and
    // both connections, including cy's, who is in no room.
    a.core.shutdown();
    EXPECT_FALSE(directory.roomWorker("alpha"));
    EXPECT_FALSE(directory.findPlayer("ana").online);
    EXPECT_EQ(directory.connectionsOn(0), 0u);
}
