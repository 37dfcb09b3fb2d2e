// A whole race simulated in process, as fast as the machine runs it: one client world in the
// real race scene ("SampleScene1", the full course) on the autopilot against the real relay core
// on a simulated network, two bots filling the free places, the boss on the road. Every frame is
// one 0.02 s physics step. Prints, over --races N races (3 by default):
//   - the cost of one frame while the race runs (race-start to the local runner's finish):
//     median, p99 and mean in microseconds, with and without the autopilot's own time (the
//     pilot stands in for the player; the step is what the game costs);
//   - the whole race from the scene's load to its results: simulated seconds / wall seconds.
// Last line: one JSON object with the same figures. Run from anywhere (data/ as the game finds it).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/data_paths.h"
#include "engine/milestones.h"
#include "engine/world.h"
#include "game/client/autopilot.h"
#include "game/client/race_pilot.h"
#include "game/containers/game_texts.h"
#include "game/containers/player_container.h"
#include "game/containers/preference_keys.h"
#include "game/networking/match_data.h"
#include "game/scenes/scenes.h"
#include "game/store/store_catalogue.h"
#include "game/track/course_data.h"
#include "protocol/sim_network.h"
#include "server/relay/in_process.h"
#include "services/net/network.h"

using namespace dv;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kFrame = 0.02;

struct RaceFigures {
    std::vector<double> frameMicros;  // each frame between race-start and the local finish
    std::vector<double> stepMicros;   // the same frames without the pilot's own time
    double simulatedSeconds = 0;      // scene load to results
    double wallSeconds = 0;
    int errors = 0;
    bool finished = false;
};

RaceFigures runRace(const std::filesystem::path& data, const game::TextTables& texts, std::uint64_t seed) {
    protocol::SimNetwork sim(seed);
    server::relay::InProcessRelay relay(sim);
    engine::WorldConfig config;
    config.name = "Ada";
    config.seed = seed;
    engine::World w(config);
    RaceFigures out;
    w.log().subscribe([&](const log::Line& l) {
        if (l.level == log::Level::Error) ++out.errors;
    });
    w.system<game::GameTexts>().use(texts);
    std::string error;
    auto& match = w.system<game::MatchData>();
    if (!match.load(data, error) || !w.system<game::CourseData>().load(data / "course", error) ||
        !w.system<game::StoreData>().load(data, error)) {
        std::fprintf(stderr, "race_sim: %s\n", error.c_str());
        std::exit(2);
    }
    match.spawnBotCountdown = 1;  // bots fill the room at once: nobody else is searching
    auto& prefs = w.prefs();
    PrefKeys::set(prefs, PrefKeys::Language, "ENG");
    PrefKeys::set(prefs, PrefKeys::CharacterName, "igor");
    PrefKeys::set(prefs, PrefKeys::SkinNumber, 0);
    PrefKeys::set(prefs, PrefKeys::DogtagNumber, 0);
    PrefKeys::set(prefs, PrefKeys::Sound, "off");
    PrefKeys::set(prefs, PrefKeys::Music, "off");
    w.createObject("Player").addComponent<PlayerContainer>().playerProfile.nickname = "Ada";
    auto& net = w.system<services::net::Network>();
    net.setTransportFactory([&sim] { return sim.openClient(); });
    net.setSettings({relay.address(), "", "Ada", "Ada", relay.ticketFor("Ada", "Ada"), 10, ""});
    game::registerScenes(w);
    auto& autopilot = w.system<game::Autopilot>();
    autopilot.enable();
    // The pilot plays the player: its own time is timed apart from the frame it runs in.
    Clock::time_point pilotStart;
    double pilotMicros = 0;
    autopilot.addDriver(game::kRaceScene, [&](engine::World&) { pilotStart = Clock::now(); });
    game::addRacePilot(autopilot, game::kRaceScene);
    autopilot.addDriver(game::kRaceScene, [&](engine::World&) {
        pilotMicros = std::chrono::duration<double, std::micro>(Clock::now() - pilotStart).count();
    });

    auto& milestones = w.system<engine::Milestones>();
    auto start = Clock::now();
    double simulated = 0;
    w.scenes().load(game::kRaceScene);
    constexpr double kGiveUp = 600;  // simulated seconds
    while (simulated < kGiveUp && !milestones.reached("results")) {
        bool timed = milestones.reached("race-start") && !milestones.reached("finish");
        auto before = Clock::now();
        pilotMicros = 0;
        sim.step(kFrame);
        w.tick(kFrame);
        simulated += kFrame;
        if (timed) {
            double frame = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
            out.frameMicros.push_back(frame);
            out.stepMicros.push_back(frame - pilotMicros);
        }
    }
    out.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    out.simulatedSeconds = simulated;
    out.finished = milestones.reached("results");
    w.quit();
    return out;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    int races = 3;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--races" && i + 1 < argc) races = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: race_sim [--races N]\n");
            return 2;
        }
    }
    auto data = findDataDir("");
    if (!data) {
        std::fprintf(stderr, "race_sim: %s\n", data.error().c_str());
        return 2;
    }
    std::string error;
    auto texts = game::TextTables::load(data->path / "texts", error);
    if (!texts) {
        std::fprintf(stderr, "race_sim: text tables: %s\n", error.c_str());
        return 2;
    }
    log::setPrintLevel("error");

    std::vector<double> frames, steps, speedups;
    int errors = 0, unfinished = 0;
    for (int r = 0; r < races; ++r) {
        RaceFigures f = runRace(data->path, *texts, 1000 + static_cast<std::uint64_t>(r));
        frames.insert(frames.end(), f.frameMicros.begin(), f.frameMicros.end());
        steps.insert(steps.end(), f.stepMicros.begin(), f.stepMicros.end());
        speedups.push_back(f.wallSeconds > 0 ? f.simulatedSeconds / f.wallSeconds : 0);
        errors += f.errors;
        unfinished += f.finished ? 0 : 1;
        fmt::print("race {}: {:.1f} simulated s in {:.3f} wall s ({:.0f}x real time), {} race frames, {} errors{}\n",
                   r + 1, f.simulatedSeconds, f.wallSeconds, speedups.back(), f.frameMicros.size(), f.errors,
                   f.finished ? "" : ", NO RESULTS");
    }
    double mean = 0;
    for (double v : frames) mean += v;
    mean = frames.empty() ? 0 : mean / static_cast<double>(frames.size());
    double p50 = percentile(frames, 0.5), p99 = percentile(frames, 0.99);
    double stepP50 = percentile(steps, 0.5), stepP99 = percentile(steps, 0.99);
    double speedup = percentile(speedups, 0.5);
    fmt::print("race step (one 0.02 s physics step, 3 runners, the boss, the full course, without the pilot): "
               "median {:.1f} us, p99 {:.1f} us (goal <= 20 us)\n",
               stepP50, stepP99);
    fmt::print("race frame with the pilot deciding its moves: median {:.1f} us, p99 {:.1f} us, mean {:.1f} us\n",
               p50, p99, mean);
    fmt::print("whole race: {:.0f}x real time, median of {} (goal >= 500x)\n", speedup, races);
    fmt::print("{{\"bench\":\"race_sim\",\"races\":{},\"step_us_p50\":{:.2f},\"step_us_p99\":{:.2f},"
               "\"frame_us_p50\":{:.2f},\"frame_us_p99\":{:.2f},\"frame_us_mean\":{:.2f},\"race_speedup\":{:.1f},"
               "\"errors\":{},\"unfinished\":{}}}\n",
               races, stepP50, stepP99, p50, p99, mean, speedup, errors, unfinished);
    return unfinished == 0 ? 0 : 1;
}
