// The relay's directory in Redis under its workers' threads: one connection shared behind a
// mutex. Each thread plays a worker doing nothing but joins: claim a room, a player arrives,
// enters it, a friend lookup, leaves, the room is released (seven calls, as a join and a leave
// cost a worker). Prints the calls a second over all threads and each call's mean and p99 wait,
// for 1, 2, 4 and 8 threads, then one JSON line.
//   redis_directory [--redis redis://HOST:PORT] [--seconds S]   (default: DV_TEST_REDIS_URL, 2 s)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "server/relay/redis_directory.h"

using namespace dv::server;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    std::string url = std::getenv("DV_TEST_REDIS_URL") ? std::getenv("DV_TEST_REDIS_URL") : "";
    double seconds = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--redis") url = argv[i + 1];
        if (a == "--seconds") seconds = std::atof(argv[i + 1]);
    }
    auto endpoint = redis::parseRedisUrl(url);
    if (!endpoint) {
        std::fprintf(stderr, "redis_directory: %s\n", endpoint.error().c_str());
        return 2;
    }
    auto directory = relay::RedisDirectory::connect(*endpoint);
    if (!directory) {
        std::fprintf(stderr, "redis_directory: %s\n", directory.error().c_str());
        return 1;
    }
    relay::RedisDirectory& d = **directory;
    relay::WorkerId first = d.reserveWorkers(8);
    std::string json = "{\"bench\":\"redis_directory\"";
    for (int threads : {1, 2, 4, 8}) {
        std::atomic<bool> stop{false};
        std::vector<std::vector<double>> waits(threads);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                relay::WorkerId w = first + static_cast<relay::WorkerId>(t);
                auto timed = [&](auto call) {
                    auto start = Clock::now();
                    call();
                    waits[t].push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                };
                for (long n = 0; !stop; ++n) {
                    std::string room = "bench-" + std::to_string(w) + "-" + std::to_string(n % 64);
                    std::string user = "runner-" + std::to_string(w) + "-" + std::to_string(n % 64);
                    timed([&] { d.claimRoom(room, w); });
                    timed([&] { d.playerArrived(user, w); });
                    timed([&] { d.playerInRoom(user, w, room); });
                    timed([&] { d.findPlayer("friend-of-" + user); });
                    timed([&] { d.playerInRoom(user, w, ""); });
                    timed([&] { d.playerLeft(user, w); });
                    timed([&] { d.releaseRoom(room, w); });
                }
            });
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        stop = true;
        for (auto& t : workers) t.join();
        std::vector<double> all;
        for (auto& w : waits) all.insert(all.end(), w.begin(), w.end());
        std::sort(all.begin(), all.end());
        double mean = 0;
        for (double v : all) mean += v;
        mean /= static_cast<double>(all.size());
        double p99 = all[all.size() * 99 / 100];
        double perSecond = static_cast<double>(all.size()) / seconds;
        std::printf("%d thread(s): %8.0f calls/s  mean %6.1f us  p99 %6.1f us\n", threads, perSecond, mean, p99);
        json += ",\"threads_" + std::to_string(threads) + "\":{\"calls_per_s\":" + std::to_string(static_cast<long>(perSecond)) +
                ",\"mean_us\":" + std::to_string(mean) + ",\"p99_us\":" + std::to_string(p99) + "}";
    }
    std::printf("%s}\n", json.c_str());
    return 0;
}
