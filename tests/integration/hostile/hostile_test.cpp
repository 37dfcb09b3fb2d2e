// Hostile clients against a live relay on loopback while honest rooms race. Honest players
// stream and send numbered reliable calls; a hostile member of each room sends garbage, calls on
// views that do not exist, calls that cannot be read, objects, streams and destroys on views not
// its own; outsiders knock at full and closed rooms, flood, and send packets beyond the limits.
// What must hold: no room beyond its maximum, every honest call delivered once and in order
// (live and replayed to a later joiner), the flooder throttled then closed, and a member who
// fills a room's buffer closed while the room keeps its own. Every wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "integration/hostile/wire_client.h"
#include "integration/relay/local_relay.h"
#include "protocol/stream_values.h"

using namespace dv;
namespace w = dv::protocol::relay;
using dv::testing::WireClient;
using protocol::Channel;
using protocol::CloseCause;

namespace {

constexpr std::uint8_t kSeats = 3;
constexpr int kRaceTicks = 30;  // of 100 ms: each honest player sends a stream and a call per tick

class Hostile : public dv::testing::LocalRelayTest {
  protected:
    std::vector<std::unique_ptr<WireClient>> clients;

    // Connected and welcomed by the relay.
    WireClient& enter(const std::string& user) {
        auto c = std::make_unique<WireClient>();
        c->user = user;
        EXPECT_TRUE(c->transport->connect(relay->address()));
        clients.push_back(std::move(c));
        WireClient& client = *clients.back();
        EXPECT_TRUE(pumpUntil([&] { return client.connected; }, 5)) << user;
        client.send(w::Hello{w::kVersion, user, user, ticket(user)});
        EXPECT_TRUE(pumpUntil([&] { return !client.got<w::Welcome>().empty(); }, 5)) << user;
        return client;
    }

    bool pumpUntil(const std::function<bool()>& done, double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            for (auto& c : clients) c->pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void pumpFor(double seconds) {
        pumpUntil([] { return false; }, seconds);
    }

    // The relay's answer to a join.
    w::JoinResult join(WireClient& c, const w::JoinRequest& request) {
        std::size_t before = c.got<w::JoinResult>().size();
        c.send(request);
        EXPECT_TRUE(pumpUntil([&] { return c.got<w::JoinResult>().size() > before || c.closedWith; }, 5));
        auto answers = c.got<w::JoinResult>();
        return answers.size() > before ? answers.back() : w::JoinResult{};
    }
};

struct Seat {
    WireClient* client = nullptr;
    std::int32_t actor = 0;
    std::int32_t view() const { return actor * w::kViewsPerActor + 1; }
};

// The calls numbered "Step" that `receiver` got from `sender`, in arrival order.
std::vector<std::int32_t> stepsFrom(const WireClient& receiver, std::int32_t sender) {
    std::vector<std::int32_t> steps;
    for (auto& ev : receiver.got<w::RpcEvent>())
        if (ev.sender == sender && ev.method == "Step" && ev.args.size() == 1)
            if (auto* n = std::get_if<std::int32_t>(&ev.args[0])) steps.push_back(*n);
    return steps;
}

std::vector<std::uint8_t> runnerStream(float z) {
    return w::encodeSegments({{std::array<float, 3>{0, 0, z}, std::array<float, 3>{0, 0, 10}}});
}

// What a hostile member sends each tick at the room's honest players (`victim`): each must be
// dropped or refused without touching them. Below the flood limit, so it stays to keep trying.
void pester(WireClient& m, const Seat& victim, std::mt19937& rng) {
    for (Channel ch : {Channel::Reliable, Channel::Stream}) {
        std::vector<std::uint8_t> junk(1 + rng() % 200);
        for (auto& b : junk) b = static_cast<std::uint8_t>(rng());
        if (junk[0] == 2 || junk[0] == 3) junk[0] = 0xee;  // no accidental join or leave
        m.sendRaw(ch, junk);
    }
    m.send(w::Rpc{999999, w::RpcTarget::All, "Step", {std::int32_t{1}}});  // no such view
    m.send(w::Rpc{victim.view(), w::RpcTarget::Others, "", {}});           // no method name
    auto unreadable =
        protocol::encode(w::Rpc{victim.view(), w::RpcTarget::Others, "Step", {std::int32_t{7}}});
    unreadable[unreadable.size() - 5] = 9;  // an argument tag no one knows
    m.sendRaw(Channel::Reliable, unreadable);
    m.send(w::Destroy{victim.view()});
    m.send(w::Instantiate{"Runner", {}, {0, 0, 0, 1}, {victim.actor * w::kViewsPerActor + 2}});
    m.send(w::StreamData{1, {{victim.view(), runnerStream(-50)}}}, Channel::Stream);
    m.send(w::Rpc{victim.view(), w::RpcTarget::Others, "Step", {}}, Channel::Stream);  // wrong channel
    m.send(w::JoinRequest{w::JoinKind::JoinRandom, "", {}, {}});                       // already in a room
}

}  // namespace

TEST_F(Hostile, HonestRoomsRaceThroughHostileClients) {
    std::mt19937 rng(7);
    struct RaceRoom {
        std::string name;
        std::vector<Seat> honest;
        Seat hostile;
    };
    std::vector<RaceRoom> rooms = {{"race-0", {}, {}}, {"race-1", {}, {}}};
    for (auto& room : rooms) {
        for (int i = 0; i < 2; ++i) {
            WireClient& c = enter(room.name + "-player" + std::to_string(i));
            auto r = i == 0 ? join(c, {w::JoinKind::Create, room.name, {kSeats, true, true, false}, {}})
                            : join(c, {w::JoinKind::Join, room.name, {}, {}});
            ASSERT_EQ(r.code, w::ReturnCode::Ok) << c.user;
            room.honest.push_back({&c, r.room->localActor});
        }
        WireClient& m = enter(room.name + "-hostile");
        auto r = join(m, {w::JoinKind::JoinOrCreate, room.name, {200, true, true, false}, {}});
        ASSERT_EQ(r.code, w::ReturnCode::Ok);
        EXPECT_EQ(r.room->options.maxPlayers, kSeats) << "joining does not reset the room's options";
        room.hostile = {&m, r.room->localActor};
    }
    // race-1's master closes it, now that it is full.
    rooms[1].honest[0].client->send(w::SetProperties{1, {{w::kKeyIsOpen, false}}, {}});
    ASSERT_TRUE(pumpUntil([&] { return !rooms[1].honest[0].client->got<w::PropertiesResult>().empty(); }, 5));

    // Outsiders knock at the full room, the closed one, and anywhere.
    WireClient& crowd = enter("crowd");
    EXPECT_EQ(join(crowd, {w::JoinKind::Join, "race-0", {}, {}}).code, w::ReturnCode::RoomFull);
    EXPECT_EQ(join(crowd, {w::JoinKind::JoinOrCreate, "race-0", {9, true, true, false}, {}}).code,
              w::ReturnCode::RoomFull);
    EXPECT_EQ(join(crowd, {w::JoinKind::Join, "race-1", {}, {}}).code, w::ReturnCode::RoomClosed);
    EXPECT_EQ(join(crowd, {w::JoinKind::JoinRandom, "", {}, {}}).code, w::ReturnCode::NoMatchFound);
    EXPECT_EQ(join(crowd, {w::JoinKind::Create, "race-0", {}, {}}).code, w::ReturnCode::RoomExists);

    for (auto& room : rooms)
        for (auto& seat : room.honest)
            seat.client->send(w::Instantiate{"Runner", {}, {0, 0, 0, 1}, {seat.view()}});
    ASSERT_TRUE(pumpUntil(
        [&] {
            for (auto& room : rooms)
                for (auto& seat : room.honest)
                    if (seat.client->got<w::InstantiateEvent>().size() < room.honest.size() - 1) return false;
            return true;
        },
        5));

    WireClient& flooder = enter("flooder");
    WireClient& bigmouth = enter("bigmouth");
    for (int tick = 1; tick <= kRaceTicks; ++tick) {
        for (auto& room : rooms) {
            for (auto& seat : room.honest) {
                seat.client->send(
                    w::StreamData{static_cast<std::uint32_t>(tick), {{seat.view(), runnerStream(tick)}}},
                    Channel::Stream);
                auto target = tick % 10 == 0 ? w::RpcTarget::OthersBuffered : w::RpcTarget::Others;
                seat.client->send(w::Rpc{seat.view(), target, "Step", {std::int32_t{tick}}});
            }
            pester(*room.hostile.client, room.honest[0], rng);
        }
        if (tick == 10)
            for (int i = 0; i < 1500; ++i)
                flooder.send(w::FindFriends{static_cast<std::uint32_t>(i), {"crowd"}});
        if (tick == 15) bigmouth.sendRaw(Channel::Reliable, std::vector<std::uint8_t>(20000, 0x05));
        pumpFor(0.1);
    }

    // Every honest call arrived once and in order; nothing hostile reached an honest player.
    std::vector<std::int32_t> allSteps;
    for (int n = 1; n <= kRaceTicks; ++n) allSteps.push_back(n);
    for (auto& room : rooms) {
        for (auto& receiver : room.honest) {
            ASSERT_TRUE(pumpUntil(
                [&] {
                    for (auto& sender : room.honest)
                        if (sender.actor != receiver.actor &&
                            stepsFrom(*receiver.client, sender.actor).size() < allSteps.size())
                            return false;
                    return true;
                },
                5));
            for (auto& sender : room.honest)
                if (sender.actor != receiver.actor)
                    EXPECT_EQ(stepsFrom(*receiver.client, sender.actor), allSteps) << receiver.client->user;
            EXPECT_TRUE(receiver.client->open()) << receiver.client->user;
            EXPECT_TRUE(receiver.client->got<w::DestroyEvent>().empty()) << receiver.client->user;
            for (auto& ev : receiver.client->got<w::InstantiateEvent>())
                EXPECT_NE(ev.owner, room.hostile.actor) << "an object on views not its own";
            for (auto& ev : receiver.client->got<w::StreamEvent>())
                EXPECT_NE(ev.sender, room.hostile.actor) << "a stream on views not its own";
            for (auto& ev : receiver.client->got<w::RpcEvent>())
                EXPECT_FALSE(ev.sender == room.hostile.actor && ev.viewId == 999999);
            EXPECT_LE(receiver.client->got<w::PlayerJoined>().size(), kSeats - 1u)
                << "a room beyond its maximum";
            EXPECT_FALSE(receiver.client->got<w::StreamEvent>().empty()) << "the race streamed";
        }
        EXPECT_TRUE(room.hostile.client->open()) << "bad input is dropped; below the flood limit it stays";
        EXPECT_EQ(room.hostile.client->got<w::JoinResult>().back().code, w::ReturnCode::AlreadyInRoom);
    }

    // The flooder was answered while its bucket lasted, then dropped, then closed as flooding.
    ASSERT_TRUE(pumpUntil([&] { return flooder.closedWith.has_value(); }, 5));
    EXPECT_EQ(*flooder.closedWith, static_cast<std::uint32_t>(CloseCause::Kicked));
    auto answered = flooder.got<w::FriendsResult>().size();
    EXPECT_GT(answered, 0u);
    EXPECT_LT(answered, 1500u) << "not throttled";
    ASSERT_TRUE(bigmouth.closedWith.has_value());
    EXPECT_EQ(*bigmouth.closedWith, static_cast<std::uint32_t>(CloseCause::Kicked));
    EXPECT_GE(relay->snapshot().stats.kicked, 2u);

    // race-0's hostile member fills the room's buffer: it is closed, and the honest calls stay.
    WireClient& filler = *rooms[0].hostile.client;
    const w::Rpc big{5, w::RpcTarget::AllBuffered, "Spam", {std::string(1000, 'x')}};
    for (int i = 0; i < 600 && !filler.closedWith; ++i) {
        filler.send(big);
        if (i % 50 == 49) pumpFor(0.3);  // below the flood limit: the buffer is what stops it
    }
    ASSERT_TRUE(pumpUntil([&] { return filler.closedWith.has_value(); }, 5));
    EXPECT_EQ(*filler.closedWith, static_cast<std::uint32_t>(CloseCause::Kicked));

    // A later joiner hears every honest object and buffered call, in the order they were sent.
    WireClient& late = enter("late");
    auto r = join(late, {w::JoinKind::Join, "race-0", {}, {}});
    ASSERT_EQ(r.code, w::ReturnCode::Ok) << "the filler's seat is free again";
    EXPECT_LE(r.room->players.size(), kSeats);
    ASSERT_TRUE(pumpUntil([&] { return late.got<w::RpcEvent>().size() >= 2 * (kRaceTicks / 10); }, 5));
    pumpFor(0.2);
    for (auto& sender : rooms[0].honest)
        EXPECT_EQ(stepsFrom(late, sender.actor), (std::vector<std::int32_t>{10, 20, 30}));
    for (auto& ev : late.got<w::RpcEvent>()) EXPECT_NE(ev.method, "Spam");
    EXPECT_EQ(late.got<w::InstantiateEvent>().size(), rooms[0].honest.size());
}
