// The real race scene ("SampleScene1") with the course: three clients find one room, the match
// starts, and after the countdown all three runners run the course to the finish line.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "engine/milestones.h"
#include "game/containers/preference_keys.h"
#include "game/containers/game_texts.h"
#include "game/containers/player_container.h"
#include "game/networking/match_data.h"
#include "game/player/player_controller.h"
#include "game/scenes/scenes.h"
#include "game/track/block_master.h"
#include "game/track/course_builder.h"
#include "game/track/course_data.h"
#include "protocol/sim_network.h"
#include "server/relay/in_process.h"
#include "services/net/network.h"

using namespace dv;
namespace net = dv::services::net;

namespace {
const std::filesystem::path kData = std::filesystem::path(DV_SOURCE_DIR) / "data";
// The race scene with its course, for as long as the race scene's builder does not add it itself.
constexpr const char* kRaceWithCourse = "SampleScene1 with its course";

const game::TextTables& shippedTexts() {
    // Loaded once per process on the first call and shared by every client after that. The static
    // outlives each test's worlds, so a reference to it stays valid. If loading throws, the static
    // stays unset and the next call tries again.
    static const game::TextTables tables = [] {
        std::string error;
        auto t = game::TextTables::load(kData / "texts", error);
        if (!t) throw std::runtime_error("text tables: " + error);
        return *t;
    }();
    return tables;
}

// Order of declaration matters: the relay is built on sim, and the worlds are destroyed before
// both. The transport factories capture `this`, so a Scene must stay where it was created once a
// client has been added.
struct Scene {
    protocol::SimNetwork sim{3};
    server::relay::InProcessRelay relay{sim};
    std::vector<std::unique_ptr<engine::World>> worlds;
    std::deque<std::vector<std::string>> errors;  // stable addresses for the log subscribers

    engine::World& add(const std::string& name) {
        engine::WorldConfig config;
        config.name = name;
        // Different names normally give different seeds, so the equal block layouts the test
        // expects do not come from the worlds sharing one.
        config.seed = std::hash<std::string>{}(name);
        worlds.push_back(std::make_unique<engine::World>(config));
        // Grows in step with worlds, so errors[i] belongs to worlds[i]; the last loop of the test
        // relies on that.
        errors.emplace_back();
        engine::World& w = *worlds.back();
        auto* sink = &errors.back();
        w.log().subscribe([sink](const log::Line& l) {
            if (l.level == log::Level::Error) sink->push_back(l.text);
        });
        w.system<game::GameTexts>().use(shippedTexts());
        std::string error;
        if (!w.system<game::MatchData>().load(kData, error)) throw std::runtime_error(error);
        if (!w.system<game::CourseData>().load(kData / "course", error)) throw std::runtime_error(error);
        auto& prefs = w.prefs();
        PrefKeys::set(prefs, PrefKeys::Language, "ENG");
        PrefKeys::set(prefs, PrefKeys::CharacterName, "igor");
        PrefKeys::set(prefs, PrefKeys::SkinNumber, 0);
        PrefKeys::set(prefs, PrefKeys::DogtagNumber, 0);
        PrefKeys::set(prefs, PrefKeys::Sound, "on");
        PrefKeys::set(prefs, PrefKeys::Music, "on");
        w.createObject("Player").addComponent<PlayerContainer>().playerProfile.nickname = name;
        auto& n = w.system<net::Network>();
        n.setTransportFactory([this] { return sim.openClient(); });
        n.setSettings({relay.address(), "", name, name, relay.ticketFor(name, name), 10, ""});
        game::registerScenes(w);
        w.scenes().add(kRaceWithCourse, [](engine::World& world) {
            game::buildRaceScene(world);
            // Looks for an existing spawner first, so the scene never ends up with two courses.
            if (!world.find("BlockSpawner")) game::buildCourse(world, false);
        });
        // Loaded last, so that the texts, match data, course data, preferences and profile are in
        // place when the scene is built.
        w.scenes().load(kRaceWithCourse);
        return w;
    }
    void step() {
        // The network moves first, then each world by the same 0.02 s, in the order they were
        // added. Simulated time stays equal on all clients.
        sim.step(0.02);
        for (auto& w : worlds) w->tick(0.02);
    }
    // Seconds are simulated, not real: a limit of 30 allows about 1500 steps. The condition is
    // checked before each step, so one that already holds costs no time, and once more after the
    // last step.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += 0.02) {
            if (done()) return true;
            step();
        }
        return done();
    }
};

// Calls to a boss that has no behaviour yet are dropped with an error line.
bool expected(const std::string& error) {
    // A substring match, so it also accepts "DeStableBossY".
    return error.find("StableBossY") != std::string::npos;
}
}  // namespace

TEST(RaceScene, ThreeClientsRunFromTheCountdownToTheFinishLine) {
    Scene s;
    // This reference survives the later add calls: the vector may move its pointers, but the
    // worlds themselves stay in place.
    engine::World& a = s.add("Ada");
    // Ada has to be in the room before the others connect. The final check expects the runner of
    // world i in lane i, so the clients must become actors in the order they were added: Ada lane
    // 0, Bea 1, Cem 2.
    ASSERT_TRUE(s.runUntil([&] { return a.system<net::Network>().inRoom(); }, 30));
    s.add("Bea");
    s.add("Cem");
    auto started = [&] {
        for (auto& w : s.worlds)
            if (!w->system<engine::Milestones>().reached("race-start")) return false;
        return true;
    };
    ASSERT_TRUE(s.runUntil(started, 60)) << "the match did not start";
    for (auto& w : s.worlds) {
        auto* spawner = w->find("BlockSpawner");
        // Fatal, as the spawner is dereferenced next.
        ASSERT_TRUE(spawner) << w->name() << ": the race scene has its course";
        EXPECT_EQ(spawner->getComponent<BlockMaster>()->spawnedBlocks,
                  a.find("BlockSpawner")->getComponent<BlockMaster>()->spawnedBlocks);
    }
    // Every client has to reach the milestone in its own world; one finished runner does not end
    // the wait.
    auto finished = [&] {
        for (auto& w : s.worlds)
            if (!w->system<engine::Milestones>().reached("finish")) return false;
        return true;
    };
    ASSERT_TRUE(s.runUntil(finished, 200)) << "not every runner crossed the finish line";
    for (std::size_t i = 0; i < s.worlds.size(); ++i) {
        auto* runner = Player_Controller::Shared(*s.worlds[i]);
        ASSERT_TRUE(runner);
        EXPECT_TRUE(runner->hasFinished());
        EXPECT_EQ(runner->currentLaneNumber, static_cast<int>(i)) << "nobody steered: the start lane of its actor";
        for (auto& e : s.errors[i]) EXPECT_TRUE(expected(e)) << s.worlds[i]->name() << ": " << e;
    }
}
