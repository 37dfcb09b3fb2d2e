// The start of a match: the bot countdown, the bots' places, the intro's hand-off, the countdown
// texts, the spawn positions, duplicate starts and disconnects.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/audio/music_manager.h"
#include "engine/ui/fade_group.h"
#include "game/interface/interface_controller.h"
#include "game/networking/game_network_view.h"
#include "match_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
PlayerSetup player(const char* nickname, const char* language = "ENG") {
    PlayerSetup p;
    p.nickname = nickname;
    p.language = language;
    return p;
}

bool started(const MatchClient& c) {
    return c.match().startSequenceRan();
}
// True once this client's own world holds its local runner. Another player's runner appearing here
// does not count.
bool spawned(const MatchClient& c) {
    return NetworkInitiate::localPlayer(*c.world).get() != nullptr;
}

engine::Vec3 positionOf(const PlayerModelAssigner& runner) {
    return runner.gameObject().transform.position();
}

// What one client showed, second by second of the start, from the frame the start arrived.
struct Timeline {
    // An absolute cluster time, while the other times in this struct are seconds counted from it.
    // In each of them -1 means not seen yet.
    double startAt = -1;  // StartSpawnProcess ran
    double inspectorOffAt = -1;
    double spawnedAt = -1;
    std::vector<std::pair<double, std::string>> countdown;  // each change of the countdown text

    // Samples one frame, so it has to be called every frame. Until the start has run it records
    // nothing, and on the frame that sets startAt the later checks run too, with an offset of 0.
    void watch(MatchClient& c, double now) {
        if (startAt < 0 && started(c)) startAt = now;
        if (startAt < 0) return;
        if (inspectorOffAt < 0 && !c.world->find("InspectorCamera")) inspectorOffAt = now - startAt;
        if (spawnedAt < 0 && spawned(c)) spawnedAt = now - startAt;
        std::string text = c.match().countdown->text;
        // The empty text before the countdown is skipped, but a later return to empty is kept as a
        // change. Texts "", "3", "3", "2", "" over five frames give three entries: "3", "2", "".
        if (countdown.empty() ? !text.empty() : countdown.back().second != text)
            countdown.push_back({now - startAt, text});
    }
};

// A lone player's match, watched until its countdown has ended.
struct LoneMatch {
    MatchCluster cl;
    MatchClient* a;
    Timeline t;
    double joinedAt = -1;

    // EXPECT stands here because gtest's ASSERT macros return from the function, which a
    // constructor does not allow. A test therefore checks startAt itself before it relies on the
    // timeline.
    explicit LoneMatch(const char* language = "ENG") {
        a = &cl.add(player("Anka", language));
        EXPECT_TRUE(cl.untilInRoom(*a));
        joinedAt = cl.time;
        cl.runUntil(
            [&] {
                // The sampling is a side effect of the end condition, which is how the timeline
                // gets its one look per frame.
                t.watch(*a, cl.time);
                // The last expected change comes 17.8 s after the start, so 19 s leaves room to
                // catch an unwanted extra one.
                return t.startAt >= 0 && cl.time - t.startAt > 19;
            },
            60);
    }
};

// Events are noticed only when a frame is sampled, so a time can be one 0.02 s frame off. The tiny
// addition absorbs floating-point rounding at the limit.
constexpr double kFrame = 0.02 + 1e-6;
}  // namespace

TEST(StartSequence, ALonePlayerStartsAfterTheBotCountdownWithTwoBotsInPlaces2And3) {
    LoneMatch m;
    MatchClient& a = *m.a;
    ASSERT_GE(m.t.startAt, 0);
    // 15 s of frames from the room's creation, and the relay's way back.
    EXPECT_NEAR(m.t.startAt - m.joinedAt, 15.0, 0.1);
    EXPECT_TRUE(a.match().willSpawnBots);

    auto* bot2 = a.world->find("BotNumber2");
    auto* bot3 = a.world->find("BotNumber3");
    ASSERT_TRUE(bot2 && bot3);
    auto runners = a.runners();
    ASSERT_EQ(runners.size(), 3u);
    EXPECT_FALSE(runners[0]->isBot);
    // Keyed by bot number, so the order in which the bots were spawned does not matter. Two bots
    // with the same number would collapse into one entry and fail the size check below.
    std::map<int, const PlayerModelAssigner*> bots;
    for (auto* r : runners)
        if (r->isBot) bots[r->botNumber] = r;
    ASSERT_EQ(bots.size(), 2u);
    // The places lie about 2.1 apart along x: 0.65, then 2.752, then 4.85.
    EXPECT_FLOAT_EQ(positionOf(*runners[0]).x, 0.65f);
    EXPECT_FLOAT_EQ(positionOf(*bots[2]).x, 2.751999f);
    EXPECT_FLOAT_EQ(positionOf(*bots[3]).x, 4.85f);
    for (auto& [place, bot] : bots) {
        EXPECT_FLOAT_EQ(positionOf(*bot).y, 0.072f);
        EXPECT_FLOAT_EQ(positionOf(*bot).z, -8.2f);
        // The expected identity is read from the scene's BotNumber object rather than written out
        // here, so the test holds whichever nickname, model and costume the bot was given.
        auto* info = a.world->find("BotNumber" + std::to_string(place))->getComponent<IntroPlayerInfo>();
        EXPECT_EQ(bot->characterNickname, info->playerNickname);
        EXPECT_EQ(dressingOf(*bot).model, info->characterName);
        EXPECT_EQ(bot->skinNumberLocal, info->costumeNumber);
        EXPECT_TRUE(bot->senseTrigger()) << "PlaceAI gave the bot its sensing volume";
    }
    // gtest evaluates the streamed message only when the expectation fails, so front() is not
    // reached on an empty list.
    EXPECT_TRUE(a.errors.empty()) << a.errors.front();
}

// The master's bots wait for their announced identity, which comes back through the relay: on a
// lossy link (here a third of the reliable datagrams are resent 4 s late) it may still be on its
// way when the bots are spawned.
TEST(StartSequence, ABotWaitsForItsAnnouncedIdentityOnALossyLink) {
    MatchCluster cl(8, {.latency = 0.05, .loss = 0.3, .retransmitDelay = 4.0});
    MatchClient& a = cl.add(player("Anka"));
    ASSERT_TRUE(cl.untilInRoom(a, 60));
    // Waits for the runners only, since the bots may still lack their identity at this point.
    // Without this wait the check below would pass at once in a world that has no bots yet.
    ASSERT_TRUE(cl.runUntil([&] { return spawned(a) && a.runners().size() == 3; }, 60));
    // The sensing volume serves as the sign that a bot has received its identity.
    auto dressed = [&] {
        for (auto* r : a.runners())
            if (r->isBot && !r->senseTrigger()) return false;
        return true;
    };
    ASSERT_TRUE(cl.runUntil(dressed, 60));
    int bots = 0;
    for (auto* r : a.runners()) {
        if (!r->isBot) continue;
        ++bots;
        auto* holder = a.world->find("BotNumber" + std::to_string(r->botNumber));
        ASSERT_TRUE(holder) << r->botNumber;
        auto* info = holder->getComponent<IntroPlayerInfo>();
        EXPECT_EQ(r->characterNickname, info->playerNickname) << r->botNumber;
        EXPECT_EQ(dressingOf(*r).model, info->characterName) << r->botNumber;
        EXPECT_TRUE(r->senseTrigger()) << r->botNumber;
    }
    // The loop above passes when it meets no bot at all, so the count makes sure both were really
    // compared.
    EXPECT_EQ(bots, 2);
    EXPECT_TRUE(a.errors.empty()) << a.errors.front();
}

TEST(StartSequence, TheTimelineFromTheStartToTheRaceMusic) {
    LoneMatch m;
    const Timeline& t = m.t;
    EXPECT_NEAR(t.inspectorOffAt, 1.0, kFrame);
    IntroController& intro = m.a->intro();
    // Stops here if the intro never began, because its start time would then mean nothing in the
    // next check.
    ASSERT_TRUE(intro.introStarted());
    EXPECT_NEAR(intro.introStartTime() - t.startAt, 1.0, kFrame);
    // Countdown "3" when the intro hands back, 13.4 s after it began; the runner 1 s later.
    std::vector<std::pair<double, std::string>> want = {
        {14.4, "3"}, {15.0, "2"}, {15.6, "1"}, {16.2, "Start!"}, {17.8, ""}};
    ASSERT_EQ(t.countdown.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(t.countdown[i].second, want[i].second);
        EXPECT_NEAR(t.countdown[i].first, want[i].first, 2 * kFrame) << want[i].second;
    }
    // 14.4 + 1.0 = 15.4, so the runner appears while the countdown shows "2", between 15.0 and
    // 15.6. The next check measures from the "3" itself, which allows the tighter limit of one
    // frame.
    EXPECT_NEAR(t.spawnedAt, 15.4, 2 * kFrame);
    EXPECT_NEAR(t.spawnedAt - t.countdown.front().first, 1.0, kFrame);
}

TEST(StartSequence, OnlyTurkishAndEnglishHaveAStartWord) {
    struct Case {
        const char* language;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"TR", {"3", "2", "1", "Başla!", ""}},
        {"ENG", {"3", "2", "1", "Start!", ""}},
        {"GER", {"3", "2", "1", ""}},
        {"PT", {"3", "2", "1", ""}},
    };
    for (const auto& c : cases) {
        LoneMatch m(c.language);
        std::vector<std::string> texts;
        for (auto& [at, text] : m.t.countdown) texts.push_back(text);
        EXPECT_EQ(texts, c.texts) << c.language;
        // Four entries mean "3", "2", "1" and the empty text, so index 2 is the "1" and index 3
        // its removal. The gap follows from the English timeline: 17.8 - 15.6 = 2.2 s, the usual
        // 0.6 s of the "1" plus the 1.6 s of the start word.
        if (texts.size() == 4) {
            // Without a start word the "1" stays the full 1.6 s.
            EXPECT_NEAR(m.t.countdown[3].first - m.t.countdown[2].first, 2.2, 2 * kFrame) << c.language;
        }
    }
}

TEST(StartSequence, TwoHumansAndTheCountdownGetOneBotInPlace3) {
    MatchCluster cl;
    MatchClient& a = cl.add(player("Anka"));
    ASSERT_TRUE(cl.untilInRoom(a));
    MatchClient& b = cl.add(player("Bora"));
    // Both clients must show all three runners, because each world receives the others' runners
    // over the network in its own time.
    ASSERT_TRUE(cl.runUntil(
        [&] { return spawned(a) && spawned(b) && a.runners().size() == 3 && b.runners().size() == 3; }, 40));
    cl.run(0.5);
    // Bora holds place 2, so only the third place is left for a bot.
    EXPECT_TRUE(a.world->find("BotNumber3"));
    EXPECT_FALSE(a.world->find("BotNumber2"));
    for (auto* c : {&a, &b}) {
        auto runners = c->runners();
        ASSERT_EQ(runners.size(), 3u);
        // Views 1001 (Anka), 1008 (the bot, made by the master after its own runner), 2001 (Bora).
        EXPECT_FLOAT_EQ(positionOf(*c->runnerWithView(1001)).x, 0.65f) << c->setup.nickname;
        EXPECT_FLOAT_EQ(positionOf(*c->runnerWithView(2001)).x, 2.751999f) << c->setup.nickname;
        auto* bot = c->runnerWithView(1008);
        ASSERT_TRUE(bot) << c->setup.nickname;
        EXPECT_TRUE(bot->isBot) << c->setup.nickname;
        EXPECT_FLOAT_EQ(positionOf(*bot).x, 4.85f) << c->setup.nickname;
        // Anka's client made the bot, so this comparison matters on Bora's side: the same dressing
        // must have arrived there.
        EXPECT_EQ(dressingOf(*bot), dressingOf(*a.runnerWithView(1008))) << c->setup.nickname;
    }
    EXPECT_EQ(a.runnerWithView(1008)->botNumber, 3);
}

TEST(StartSequence, ADuplicateStartIsIgnored) {
    MatchCluster cl;
    MatchClient& a = cl.add(player("Anka"));
    ASSERT_TRUE(cl.untilInRoom(a));
    MatchClient& b = cl.add(player("Bora"));
    ASSERT_TRUE(cl.untilInRoom(b));
    MatchClient& c = cl.add(player("Cem"));
    // With three players in the room the start has to come within 5 s, well before the 15 s a lone
    // player waits.
    ASSERT_TRUE(cl.runUntil([&] { return started(a) && started(b) && started(c); }, 5));
    // A copy of the call, during the intro and again once the runners are out.
    a.world->find("Network")->getComponent<game::GameNetworkView>()->RPC(
        "StartSpawnProcess", net::RpcTarget::AllBufferedViaServer);
    ASSERT_TRUE(cl.runUntil([&] { return spawned(a) && spawned(b) && spawned(c); }, 20));
    // The second copy arrives with the runners already out, where a repeated sequence would spawn
    // them again.
    a.world->find("Network")->getComponent<game::GameNetworkView>()->RPC(
        "StartSpawnProcess", net::RpcTarget::AllBufferedViaServer);
    // Longer than the 15.4 s from a start to its runner, so a sequence wrongly run a second time
    // would show itself before the counts are taken.
    cl.run(20);
    for (auto* client : {&a, &b, &c}) {
        // Two copies were sent and each client, the sender included, must refuse both. The counts
        // of exactly one below show that the first start alone had an effect.
        EXPECT_EQ(client->linesWith("StartSpawnProcess ignored").size(), 2u) << client->setup.nickname;
        EXPECT_EQ(client->linesWith("Local runner spawned").size(), 1u) << client->setup.nickname;
        EXPECT_EQ(client->linesWith("intro place 1:").size(), 1u) << client->setup.nickname;
        EXPECT_EQ(client->runners().size(), 3u) << client->setup.nickname;
    }
}

TEST(StartSequence, ActorTwelveTakesPlaceOneAndSpawnsWhereTheSpawnPointStands) {
    MatchCluster cl;
    MatchClient& a = cl.add(player("Anka"));
    ASSERT_TRUE(cl.untilInRoom(a));
    MatchClient& b = cl.add(player("Bora"));
    ASSERT_TRUE(cl.untilInRoom(b));
    std::string room = a.net->currentRoom()->name;
    // Anka stays behind, which keeps the room there to be rejoined by name. Bora joined second, as
    // actor 2, so ten rounds lead to 12.
    while (b.actor() < 12) {  // actor numbers are never reused: each rejoin counts up
        b.net->leaveRoom();
        ASSERT_TRUE(cl.runUntil([&] { return !b.inRoom(); }, 2));
        b.net->joinRoom(room);
        ASSERT_TRUE(cl.untilInRoom(b, 2));
    }
    ASSERT_EQ(b.actor(), 12);
    // Only Bora's world is changed, and before the start, so the runner Bora's client spawns picks
    // up the new position.
    b.world->find("Network")->transform.setPosition({9.0f, 0.5f, -3.0f});
    ASSERT_TRUE(cl.runUntil([&] { return spawned(a) && spawned(b); }, 40));
    cl.run(0.5);
    for (auto* c : {&a, &b}) {
        auto* place1 = c->intro().playerList[0].get();
        ASSERT_TRUE(place1) << c->setup.nickname;
        EXPECT_EQ(place1->playerNickname, "Bora") << "slot 12 fills place 1, after Anka's slot 1";
        // View numbers begin with the owner's actor number: 1001 for actor 1, 2001 for actor 2 and
        // so 12001 here.
        ASSERT_TRUE(c->runnerWithView(12001)) << c->setup.nickname;
    }
    auto p = positionOf(*b.runnerWithView(12001));
    EXPECT_FLOAT_EQ(p.x, 9.0f);
    EXPECT_FLOAT_EQ(p.z, -3.0f);
    // The Network object in Anka's world was not moved, so 9.0 here must have come from Bora's
    // spawn.
    EXPECT_FLOAT_EQ(positionOf(*a.runnerWithView(12001)).x, 9.0f);
}

TEST(StartSequence, ADisconnectByTheClientShowsNoOverlayALostConnectionDoes) {
    MatchCluster cl;
    MatchClient& a = cl.add(player("Anka"));
    MatchClient& b = cl.add(player("Bora"));
    ASSERT_TRUE(cl.untilInRoom(a) && cl.untilInRoom(b));
    // Both clients get the same audio set-up, so the differences checked below come from the way
    // each connection ended.
    for (auto* c : {&a, &b}) {
        c->world->createObject("AudioManager").setKeepAcrossScenes(true);
        c->world->system<engine::MusicManager>().play("Map1Normal");
    }
    a.net->disconnect();  // the end of a match does this
    ASSERT_TRUE(cl.sim.cut(*b.transport));
    // Bora's client has to notice the loss by itself, hence the generous limit.
    ASSERT_TRUE(cl.runUntil([&] { return !b.net->isConnected(); }, 30));
    // Outlasts the 1.2 s after which the audio object is destroyed. Anka disconnected earlier
    // still, so its object has had more than that time to vanish and must not have.
    cl.run(1.5);

    auto* overlayA = a.match().disconnectOverlay.get();
    EXPECT_EQ(overlayA->alpha(), 0.0f);
    EXPECT_FALSE(overlayA->interactable);
    EXPECT_FALSE(a.world->find("DisconnectCamera"));
    EXPECT_TRUE(a.world->find("AudioManager"));
    EXPECT_TRUE(a.world->system<engine::MusicManager>().isPlaying("Map1Normal"));

    auto* overlayB = b.match().disconnectOverlay.get();
    EXPECT_EQ(overlayB->alpha(), 1.0f);
    EXPECT_TRUE(overlayB->interactable);
    EXPECT_TRUE(overlayB->blocksInput);
    EXPECT_TRUE(b.world->find("DisconnectCamera"));
    EXPECT_FALSE(b.world->find("AudioManager")) << "destroyed 1.2 s after the loss";
    EXPECT_FALSE(b.world->system<engine::MusicManager>().isPlaying("Map1Normal"));
}
