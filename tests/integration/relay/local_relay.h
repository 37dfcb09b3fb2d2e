#pragma once
// What the relay tests on loopback share: a relay service on a free port, checking tickets of a
// key of the test's own, and tickets of that key.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "protocol/signed_token.h"
#include "server/relay/relay_service.h"

namespace dv::testing {

inline std::unique_ptr<server::relay::RelayService> startLocalRelay(const protocol::KeyPair& key) {
    server::relay::RelayServiceSettings s;
    s.address = "127.0.0.1:0";
    s.core.ticketKey = key.publicKey;
    auto started = server::relay::startService(s);
    EXPECT_TRUE(started) << started.error();
    return started ? std::move(*started) : nullptr;
}

// Runs `step` (the clients' frames) every millisecond until `done` holds or ten seconds pass;
// whether it holds.
inline bool pumpUntil(const std::function<void()>& step, const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// A ticket for `user` (nickname the same), valid ten minutes.
inline std::string ticketFor(const protocol::KeyPair& key, const std::string& user) {
    return protocol::signTicket({user, user, static_cast<std::int64_t>(std::time(nullptr)) + 600},
                                key.secretKey);
}

// A test with its own relay, and tickets its relay takes.
class LocalRelayTest : public ::testing::Test {
  protected:
    protocol::KeyPair key = protocol::generateKeyPair();
    std::unique_ptr<server::relay::RelayService> relay;

    void SetUp() override {
        relay = startLocalRelay(key);
        ASSERT_TRUE(relay);
    }
    std::string ticket(const std::string& user) const { return ticketFor(key, user); }
};

}  // namespace dv::testing
