// bench/frame: one race frame drawn by the front end - three runners on the course, the boss,
// about forty particles - in a 1280x720 window (hidden), timed over 600 frames with glFinish so
// the software rasteriser's work is counted. Prints the GL renderer, the median and the p99, and
// the median of each part: the world walk, the GL calls, the rasteriser's finish.
// Needs a display (Xvfb) or SDL_VIDEODRIVER=offscreen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <epoxy/gl.h>

#include "engine/audio/particle_effect.h"
#include "race_fixture.h"
#include "render/sdl_frontend.h"

int main() {
    dv::log::setPrintLevel("error");
    dv::testing::RaceCluster cluster(3);
    dv::testing::FixtureOptions options;
    options.course = true;
    auto& client = cluster.add("bench", options);
    cluster.spawnRunner(client);
    cluster.spawnRunner(client, 2);
    cluster.spawnRunner(client, 3);
    auto& w = *client.world;
    if (auto* boss = w.find("DarkMageRoot")) boss->findChild("DarkMage")->setActive(true);
    // Three burning effects around the runners: 36 particles, with the boss's glows about 40.
    for (auto* runner : client.runners()) {
        auto& fx = w.createObject("Fire_Effect", &runner->gameObject());
        fx.transform.localPosition = {0, 0.5f, 1.0f};
        fx.addComponent<dv::engine::ParticleEffect>().loop = true;
    }
    cluster.run(2.0);

    dv::render::SdlFrontend frontend({1280, 720, true});
    std::string error;
    if (!frontend.open(w, error)) {
        std::fprintf(stderr, "frame: %s\n", error.c_str());
        return 1;
    }
    std::vector<double> ms, gather, submit, finish;
    for (int i = 0; i < 660; ++i) {
        cluster.step();
        auto start = std::chrono::steady_clock::now();
        frontend.render();
        auto submitted = std::chrono::steady_clock::now();
        glFinish();
        auto end = std::chrono::steady_clock::now();
        if (i < 60) continue;  // the first frames fill the text cache
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        gather.push_back(frontend.lastTimes().gather);
        submit.push_back(frontend.lastTimes().submit);
        finish.push_back(std::chrono::duration<double, std::milli>(end - submitted).count());
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::sort(ms.begin(), ms.end());
    const auto& scene = frontend.lastScene();
    std::printf("renderer: %s\n", frontend.rendererName().c_str());
    std::printf("scene: %zu boxes, %zu spheres, %zu glows, %zu name plates\n", scene.boxes.size(),
                scene.spheres.size(), scene.glows.size(), scene.plates.size());
    std::printf("frame 1280x720 over %zu frames: median %.2f ms, p99 %.2f ms\n", ms.size(), ms[ms.size() / 2],
                ms[ms.size() * 99 / 100]);
    std::printf("median parts: gather %.2f ms, GL submit %.2f ms, rasterise (glFinish) %.2f ms\n", median(gather),
                median(submit), median(finish));
    return 0;
}
