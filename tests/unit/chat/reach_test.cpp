// Two chat services, as two processes would run them, reaching each other's users: through a
// hook of the test's that hands messages straight across, and through Redis (RedisChatReach,
// against DV_TEST_REDIS_URL, which scripts/test starts; skipped without it). Messages from the
// other side are handed to the chat's core on the test's thread, as the service's thread would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "protocol/message.h"
#include "protocol/sim_network.h"
#include "server/chat/in_process.h"
#include "server/chat/redis_chat_reach.h"
#include "services/chat/chat_client.h"
#include "unit/chat/inbox.h"

using namespace dv;
using dv::testing::Inbox;
using server::chat::ChatReach;
using server::chat::RedisChatReach;
using services::chat::ChatClient;
namespace msg = dv::protocol::chat;

namespace {

std::optional<server::redis::RedisEndpoint> testRedis() {
    const char* url = std::getenv("DV_TEST_REDIS_URL");
    if (!url || !*url) return std::nullopt;
    auto endpoint = server::redis::parseRedisUrl(url);
    return endpoint ? std::optional(*endpoint) : std::nullopt;
}

// What reaches a service from the other side, waiting for its thread.
struct Inbound {
    std::mutex mutex;
    std::vector<msg::PrivateMessage> waiting;
    void push(msg::PrivateMessage m) {
        std::lock_guard lock(mutex);
        waiting.push_back(std::move(m));
    }
    std::vector<msg::PrivateMessage> take() {
        std::lock_guard lock(mutex);
        return std::exchange(waiting, {});
    }
};

// The test's hook: the other side's users, and its inbound queue.
struct Crossing final : ChatReach {
    std::multiset<std::string> here;  // users here, once each (a second arrival would be a fault)
    Crossing* other = nullptr;
    Inbound* otherInbound = nullptr;
    void userHere(const std::string& u) override { here.insert(u); }
    void userGone(const std::string& u) override { here.erase(here.find(u)); }
    void passOn(const msg::PrivateMessage& m) override {
        if (other->here.count(m.recipient)) otherInbound->push(m);
    }
};

class TwoServices : public ::testing::TestWithParam<bool> {
  protected:
    struct Side {
        Inbound inbound;
        std::unique_ptr<Crossing> crossing;
        std::unique_ptr<RedisChatReach> redis;
        std::unique_ptr<server::chat::InProcessChat> chat;
        ChatReach* reach() { return redis ? static_cast<ChatReach*>(redis.get()) : crossing.get(); }
    };
    struct User {
        Inbox inbox;
        std::unique_ptr<ChatClient> client;
    };

    void SetUp() override {
        if (GetParam() && !testRedis()) GTEST_SKIP() << "DV_TEST_REDIS_URL is not set; scripts/test starts a Redis for this";
        for (auto* side : {&a, &b}) {
            if (GetParam()) {
                auto r = RedisChatReach::connect(*testRedis());
                ASSERT_TRUE(r) << r.error();
                side->redis = std::move(*r);
                side->redis->listen([side](msg::PrivateMessage m) { side->inbound.push(std::move(m)); });
            } else {
                side->crossing = std::make_unique<Crossing>();
            }
        }
        if (!GetParam()) {
            a.crossing->other = b.crossing.get(), a.crossing->otherInbound = &b.inbound;
            b.crossing->other = a.crossing.get(), b.crossing->otherInbound = &a.inbound;
        }
        a.chat = std::make_unique<server::chat::InProcessChat>(sim, key, "chat-a", a.reach());
        b.chat = std::make_unique<server::chat::InProcessChat>(sim, key, "chat-b", b.reach());
    }
    void TearDown() override {
        users.clear();
        for (auto* side : {&a, &b})
            if (side->redis) side->redis->stopListening();
    }

    // A user id of this test alone (the Redis is shared with other tests).
    std::string id(const std::string& name) const { return name + "-" + suffix; }
    User& connect(Side& side, const std::string& name) {
        auto u = std::make_unique<User>();
        u->client = std::make_unique<ChatClient>(u->inbox, [this] { return sim.openClient(); });
        u->client->setAuthUserId(id(name));
        u->client->setTicket(side.chat->ticketFor(id(name), id(name)));
        u->client->connect(side.chat->address());
        users.push_back(std::move(u));
        return *users.back();
    }
    // Steps the network and the clients, handing each side what came from the other, until
    // `done` holds (five seconds at most: Redis answers on its own time).
    bool runUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            sim.step(1.0 / 60);
            for (auto* side : {&a, &b})
                for (auto& m : side->inbound.take()) side->chat->core().deliverFromElsewhere(m);
            for (auto& u : users) u->client->service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    static bool got(const User& u, const std::string& line) {
        return std::find(u.inbox.messages.begin(), u.inbox.messages.end(), line) != u.inbox.messages.end();
    }
    // "ana|hi|bo:ana" with this test's ids.
    std::string line(const std::string& sender, const std::string& text, const std::string& local,
                     const std::string& other) const {
        return id(sender) + "|" + text + "|" + id(local) + ":" + id(other);
    }

    protocol::SimNetwork sim{5};
    protocol::KeyPair key = protocol::generateKeyPair();
    Side a, b;
    std::vector<std::unique_ptr<User>> users;
    std::string suffix = std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
};

TEST_P(TwoServices, AMessageReachesEveryConnectionOfTheRecipientOnEitherSide) {
    User& ana = connect(a, "ana");
    User& boHere = connect(a, "bo");
    User& boThere = connect(b, "bo");
    User& cy = connect(b, "cy");
    ASSERT_TRUE(runUntil([&] {
        for (auto& u : users)
            if (!u->client->canChat()) return false;
        return true;
    }));
    if (!GetParam()) {
        EXPECT_EQ(b.crossing->here.count(id("bo")), 1u);
    }

    // Redis notes arrivals on its own thread: the first message may leave before cy's is noted.
    ASSERT_TRUE(runUntil([&] {
        ana.client->sendPrivateMessage(id("cy"), "ping");
        return got(cy, line("ana", "ping", "cy", "ana"));
    }));
    ana.client->sendPrivateMessage(id("bo"), "party-invite");
    ASSERT_TRUE(runUntil([&] {
        return got(boHere, line("ana", "party-invite", "bo", "ana")) &&
               got(boThere, line("ana", "party-invite", "bo", "ana"));
    }));
    auto copies = std::count(ana.inbox.messages.begin(), ana.inbox.messages.end(), line("ana", "party-invite", "ana", "bo"));
    EXPECT_EQ(copies, 1) << "the sender's copy comes from its own service, once";

    // Once cy has gone from b, nothing reaches b for it; bo's later message (sent after, in
    // order) shows the earlier one had its chance.
    cy.client->disconnect();
    ASSERT_TRUE(runUntil([&] { return a.chat->core().stats().passedOn > 0 && b.chat->core().peerCount() == 1; }));
    if (GetParam()) {  // b notes cy's departure in Redis on its own thread
        auto redis = server::redis::RedisConnection::open(*testRedis(), "test");
        ASSERT_TRUE(redis);
        ASSERT_TRUE(runUntil([&] { return (*redis)->command({"HLEN", "dv:chat:user:" + id("cy")}).integer() == 0; }));
    }
    ana.client->sendPrivateMessage(id("cy"), "too-late");
    ana.client->sendPrivateMessage(id("bo"), "last");
    ASSERT_TRUE(runUntil([&] { return got(boThere, line("ana", "last", "bo", "ana")); }));
    EXPECT_FALSE(got(cy, line("ana", "too-late", "cy", "ana")));
    EXPECT_EQ(b.chat->core().stats().undeliverable, 0u) << "not even sent to b";
    EXPECT_TRUE(got(ana, line("ana", "too-late", "ana", "cy"))) << "the sender still has its copy";
}

TEST_P(TwoServices, AMessageToSomeoneConnectedNowhereIsDroppedWithoutAWord) {
    User& ana = connect(a, "ana");
    User& bo = connect(b, "bo");
    ASSERT_TRUE(runUntil([&] { return ana.client->canChat() && bo.client->canChat(); }));
    ana.client->sendPrivateMessage(id("nobody"), "friend-request");
    ASSERT_TRUE(runUntil([&] {
        ana.client->sendPrivateMessage(id("bo"), "after");
        return got(bo, line("ana", "after", "bo", "ana"));
    }));
    EXPECT_TRUE(got(ana, line("ana", "friend-request", "ana", "nobody")));
    EXPECT_FALSE(got(bo, line("ana", "friend-request", "nobody", "ana")));
    EXPECT_EQ(a.chat->core().stats().undeliverable + b.chat->core().stats().undeliverable, 0u)
        << "no side counts what it was never sent";
}

INSTANTIATE_TEST_SUITE_P(ThroughAHookAndThroughRedis, TwoServices, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Redis" : "Hook"; });

// The other side's bytes are outside input: anything but a private message is dropped there.
TEST(RedisChatReach, BytesThatAreNoPrivateMessageAreDropped) {
    auto endpoint = testRedis();
    if (!endpoint) GTEST_SKIP() << "DV_TEST_REDIS_URL is not set; scripts/test starts a Redis for this";
    auto reach = RedisChatReach::connect(*endpoint);
    ASSERT_TRUE(reach) << reach.error();
    Inbound heard;
    (*reach)->listen([&](msg::PrivateMessage m) { heard.push(std::move(m)); });
    auto redis = server::redis::RedisConnection::open(*endpoint, "test");
    ASSERT_TRUE(redis);
    // The channel is found as other processes find it: through the user's entry.
    std::string user = "dee-" + std::to_string(::getpid());
    (*reach)->userHere(user);
    std::string channel;
    for (int i = 0; i < 100 && channel.empty(); ++i) {
        auto fields = (*redis)->command({"HKEYS", "dv:chat:user:" + user});
        if (fields.size() == 1) channel = "dv:chat:to:" + fields.element(0).text();
        else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(channel.empty());
    auto good = protocol::encode(msg::PrivateMessage{"eve", user, "hi"});
    for (std::string payload : {std::string("\x01garbage", 8), std::string(), std::string(good.begin(), good.end())})
        (*redis)->command({"PUBLISH", channel, payload});
    std::vector<msg::PrivateMessage> got;
    for (int i = 0; i < 100 && got.empty(); ++i) {
        got = heard.take();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].content, "hi");
    (*reach)->stopListening();
}

}  // namespace
