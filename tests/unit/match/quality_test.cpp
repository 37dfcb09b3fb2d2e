// The race's automatic graphics quality: a steady frame rate above 40 raises the level about
// every 3 s, one between 20 and 40 leaves it, one below 20 lowers it; a short spike changes
// nothing; the level stays within the engine's levels; the rate reads "59.8 FPS".
#include <gtest/gtest.h>

#include "engine/world.h"
#include "game/interface/quality_manager.h"

using namespace dv;

namespace {
struct QualityWorld {
    engine::World world;
    QualityManager* manager;
    explicit QualityWorld(int level) {
        world.app().setQualityLevel(level);
        auto& o = world.createObject("QualityManager");
        manager = &o.addComponent<QualityManager>();
        manager->txtFps = &world.createObject("txtFps").addComponent<engine::Text>();
        manager->qualityLevel = &world.createObject("qualityLevel").addComponent<engine::Text>();
    }
    // Frames at `fps` for `seconds` of real time.
    void frames(double fps, double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / fps) world.tick(1.0 / fps);
    }
    int level() { return world.app().qualityLevel(); }
};
}  // namespace

TEST(QualityManager, SteadyRatesStepTheLevelEvery3SecondsWithinTheLevels) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> run;  // (fps, seconds)
        int from, to;
    };
    const Case cases[] = {
        {"steady 45", {{45, 7.0}}, 1, 3},
        {"steady 45 at the top", {{45, 7.0}}, 5, 5},
        {"steady 30", {{30, 7.0}}, 3, 3},
        {"steady 15", {{15, 7.0}}, 3, 1},
        {"steady 15 at the bottom", {{15, 7.0}}, 0, 0},
        {"a spike to 50 back to 30 within 3 s", {{50, 2.5}, {30, 4.5}}, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QualityWorld q(c.from);
        for (auto [fps, seconds] : c.run) q.frames(fps, seconds);
        EXPECT_EQ(q.level(), c.to);
        EXPECT_EQ(q.manager->qualityLevel->text, std::to_string(c.to));
    }
}

TEST(QualityManager, AsksFor60FramesNoSleepAndShowsTheRateWithOneDecimal) {
    QualityWorld q(3);
    auto& app = q.world.app();
    EXPECT_EQ(app.targetFrameRate, 60);
    EXPECT_TRUE(app.neverSleep);
    EXPECT_EQ(app.antiAliasing, 0);
    EXPECT_EQ(app.vSyncCount, 0);
    q.frames(60, 1.0);
    EXPECT_EQ(q.manager->txtFps->text, q.manager->fpsText(q.manager->fps));
    EXPECT_EQ(q.manager->fpsText(59.83f), "59.8 FPS");
    EXPECT_EQ(q.manager->fpsText(60.0f), "60.0 FPS");
}

TEST(QualityManager, DynamicSettingsSetTheShadowsOfTheEndLevels) {
    struct Case {
        int level, cascades;
        float distance;
    };
    const Case cases[] = {{0, 0, 15}, {5, 2, 70}, {3, 7, 33}};  // level 3: unchanged
    for (const auto& c : cases) {
        QualityWorld q(c.level);
        q.world.app().shadowCascades = 7;
        q.world.app().shadowDistance = 33;
        q.manager->SetDynamicSettings();
        EXPECT_EQ(q.world.app().shadowCascades, c.cascades) << "level " << c.level;
        EXPECT_EQ(q.world.app().shadowDistance, c.distance) << "level " << c.level;
    }
}
