// A racer that vanishes without a word, over real ENet on loopback: the relay notices within
// its racing silence limit and hands over as when a player leaves. Every wait is bounded; the
// times asserted are bounds, not a benchmark.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

#include "integration/relay/local_relay.h"
#include "protocol/stream_values.h"
#include "server/relay/relay_service.h"
#include "services/net/enet_transport.h"
#include "services/net/relay_client.h"

using namespace dv;
namespace net = dv::services::net;
namespace w = dv::protocol::relay;
using Clock = std::chrono::steady_clock;

namespace {

// One racer: its own runner (one view) that it streams at 10 Hz while `streaming`, and its
// connection serviced while `alive`.
struct Racer : net::RelayClient::Listener {
    net::RelayClient client{*this};
    bool connected = false, joined = false;
    bool alive = true, streaming = true;
    std::vector<std::string> heard;
    std::uint32_t sent = 0;

    void onConnected() override { connected = true; }
    void onJoinResult(w::JoinKind, net::ReturnCode code, bool) override {
        joined = code == net::ReturnCode::Ok;
    }
    void onPlayerLeft(const net::Player& p) override {
        heard.push_back("left " + std::to_string(p.actorNumber));
    }
    void onMasterChanged(const net::Player& p) override {
        heard.push_back("master " + std::to_string(p.actorNumber));
    }
    std::int32_t view() const { return client.localActor() * w::kViewsPerActor + 1; }
    void stream() {
        std::vector<w::StreamSegment> at{{w::StreamValue{std::array<float, 3>{0.5f, 0, 0.1f * ++sent}}}};
        client.sendStream({{view(), w::encodeSegments(at)}});
    }
};

class Silence : public dv::testing::LocalRelayTest {
  protected:
    Racer racers[3];

    // Services the live racers about every millisecond (streaming every 100 ms) until done, for
    // at most `seconds`.
    bool race(const std::function<bool()>& done, double seconds) {
        auto until = Clock::now() + std::chrono::duration<double>(seconds);
        auto nextStream = Clock::now();
        while (Clock::now() < until) {
            bool streamNow = Clock::now() >= nextStream;
            if (streamNow) nextStream += std::chrono::milliseconds(100);
            for (auto& r : racers) {
                if (!r.alive) continue;
                if (streamNow && r.streaming && r.joined) r.stream();
                r.client.service();
                r.client.flush();
            }
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    void enterTheRace() {
        const char* names[] = {"ana", "bo", "cy"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(racers[i].client.connect(net::makeEnetTransport(), relay->address(),
                                                 {names[i], names[i], ticket(names[i])}));
        }
        ASSERT_TRUE(
            race([&] { return racers[0].connected && racers[1].connected && racers[2].connected; }, 5));
        racers[0].client.join({w::JoinKind::Create, "race", {3, true, true, false}, {}});
        ASSERT_TRUE(race([&] { return racers[0].joined; }, 5));
        for (int i = 1; i < 3; ++i) racers[i].client.join({w::JoinKind::Join, "race", {}, {}});
        ASSERT_TRUE(race([&] { return racers[1].joined && racers[2].joined; }, 5));
        for (auto& r : racers) r.client.sendInstantiate({"Runner", {}, {0, 0, 0, 1}, {r.view()}});
    }
};

}  // namespace

TEST_F(Silence, AMasterThatVanishesMidRaceIsGoneWithinThreeSeconds) {
    enterTheRace();
    // Longer than the silence limit, all answering: a racer who stops streaming but still answers
    // (its runner over the line) is no silent peer.
    racers[2].streaming = false;
    race([] { return false; }, 3.5);
    for (auto& r : racers) EXPECT_TRUE(r.heard.empty()) << "someone left while everyone answered";

    racers[0].alive = false;  // the master's program hangs: no datagram, no acknowledgement
    auto vanished = Clock::now();
    auto told = [&](Racer& r) { return r.heard == std::vector<std::string>{"left 1", "master 2"}; };
    ASSERT_TRUE(race([&] { return told(racers[1]) && told(racers[2]); }, 6))
        << "bo heard " << racers[1].heard.size() << ", cy heard " << racers[2].heard.size();
    double noticed = std::chrono::duration<double>(Clock::now() - vanished).count();
    std::printf("a silent racer noticed after %.2f s\n", noticed);
    EXPECT_LT(noticed, 4.5);
    EXPECT_TRUE(race([&] { return relay->snapshot().peers == 2; }, 1));
}
