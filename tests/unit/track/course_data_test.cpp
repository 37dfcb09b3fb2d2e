// The course as data: the shipped block templates, race course and tutorial course, and how bad
// course files are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/world.h"
#include "game/track/course_data.h"

using namespace dv;
using game::CourseData;
using game::CoursePiece;

namespace {
const std::filesystem::path kCourse = std::filesystem::path(DV_SOURCE_DIR) / "data" / "course";

// The world must stay declared before data: data is a reference into it, and members are built in
// the order they are declared. A failed load is an EXPECT, so the test goes on and its own checks
// fail as well.
struct Shipped {
    engine::World world;
    CourseData& data = world.system<CourseData>();
    Shipped() {
        std::string error;
        EXPECT_TRUE(data.load(kCourse, error)) << error;
    }
};

// rfind with start 0 can match at the front and nowhere else, so "b_wall" counts for "b_" while
// "tab_wall" does not.
bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
}  // namespace

TEST(ShippedCourse, TheBlocksMixEveryKindOfPiece) {
    Shipped s;
    ASSERT_GE(s.data.blocks.size(), 6u);
    std::map<std::string, int> kinds;
    const auto& lanes = s.data.race.lanes;
    for (auto& block : s.data.blocks) {
        // Counted afresh for each block, so two blocks with one volume each fail instead of adding
        // up to a pair.
        int stable = 0;
        for (auto& p : block->pieces) {
            if (p.kind == CoursePiece::Kind::MysteryBox) ++kinds["box"];
            if (p.tag == "StableY") ++stable;
            if (p.tag == "Wall_Run") {
                // At an edge: covering the outer lane's runner, not the middle one's.
                bool left = p.position.x < lanes[0], right = p.position.x > lanes[2];
                EXPECT_TRUE(left || right) << block->name;
                // The edge of the piece that faces the middle lane: half its width to the right
                // for a left piece, to the left for a right one. With lanes at 0.65, 2.75 and
                // 4.85, a left piece at x 0 and 2 wide has its inner edge at 1.0, which lies
                // between 0.65 and 2.35 and passes.
                float inner = p.position.x + (left ? 1 : -1) * p.size.x / 2;
                EXPECT_TRUE(left ? inner > lanes[0] && inner < lanes[1] - 0.4f : inner < lanes[2] && inner > lanes[1] + 0.4f)
                    << block->name;
            }
            ++kinds[p.tag];
            for (const char* prefix : {"b_", "e_", "f_"})
                if (startsWith(p.name, prefix)) ++kinds[prefix];
        }
        EXPECT_EQ(stable % 2, 0) << block->name << ": StableY volumes come in pairs";
    }
    // Looking up a key that was never counted inserts 0, so a missing sort of piece fails under
    // its own name.
    for (const char* k : {"Land_Obstacle", "Slide_Obstacle", "Hit_Obstacle", "b_", "e_", "f_", "Wall_Run", "StableY", "box"})
        EXPECT_GT(kinds[k], 0) << k;
}

TEST(ShippedCourse, TheRaceRunsTwelveSpawnPointsToTheFinishInAMinuteAndAHalfAtMost) {
    Shipped s;
    const auto& r = s.data.race;
    ASSERT_GE(r.spawnPoints.size(), 12u);
    // The checks below take back() as the farthest spawn point, which holds only while the list
    // ascends. Equal neighbours would still pass.
    EXPECT_TRUE(std::is_sorted(r.spawnPoints.begin(), r.spawnPoints.end()));
    // Measuring with the longest template keeps the finish behind the last block, whichever
    // template stands there.
    float longest = 0;
    for (auto& b : s.data.blocks) longest = std::max(longest, b->length);
    EXPECT_GE(r.finish, r.spawnPoints.back() + longest) << "the finish line ends the course";
    EXPECT_LT(r.finish, r.roadEnd);
    EXPECT_EQ(r.bossTriggers.size(), 3u);
    EXPECT_GT(r.bossFinish, r.bossTriggers.back());
    EXPECT_LT(r.bossFinish, r.finish);
    // At 7 units a second from z -8.2, the two limits put the finish between z 411.8 (60 s) and
    // 621.8 (90 s). Moving the finish line outside that range breaks this test.
    float seconds = (r.finish - (-8.2f)) / 7.0f;  // from the start line at the runners' speed
    EXPECT_GE(seconds, 60.0f);
    EXPECT_LE(seconds, 90.0f);
}

TEST(ShippedCourse, TheTutorialsAreasComeInTheTutorialsOrder) {
    Shipped s;
    // The z comes first in the pair so that the plain sort below puts the areas in the order a
    // runner meets them, whatever their order in the data.
    std::vector<std::pair<float, std::string>> areas;
    bool box = false, boss = false, wall = false;
    float tapZ = 0;
    for (auto& p : s.data.tutorial.pieces) {
        if (p.tag == "TutorialEvent") areas.emplace_back(p.position.z, p.actionDirection);
        if (p.actionDirection == "tap") tapZ = p.position.z;
    }
    // A second pass is needed because tapZ is known only once all pieces have been seen; a box may
    // be listed before or after the tap area.
    for (auto& p : s.data.tutorial.pieces) {
        box = box || (p.kind == CoursePiece::Kind::MysteryBox && p.position.z < tapZ);
        boss = boss || (p.tag == "BossSpawn" && p.position.z < tapZ);
        wall = wall || p.tag == "Wall_Run";
    }
    std::sort(areas.begin(), areas.end());
    std::vector<std::string> words;
    for (auto& a : areas) words.push_back(a.second);
    EXPECT_EQ(words, (std::vector<std::string>{"up", "down", "right", "left", "wallLeft", "tap", "ultTap", "boss",
                                               "defTap"}));
    EXPECT_TRUE(box) << "a skill to use at the tap area";
    EXPECT_TRUE(boss) << "the boss is there for the skills";
    EXPECT_TRUE(wall);
}

TEST(CourseFiles, BadFilesAreRefusedWithTheReason) {
    // A well-formed race text, also passed as the tutorial, so that in the table below the blocks
    // text is what gets refused.
    const std::string race = R"({"lanes": [0.65, 2.75, 4.85], "road": {"start": -20, "end": 600, "left": -1, "right": 7}})";
    struct Case {
        const char* blocks;
        // A fragment that the error text must contain, not the whole message, so rewording around
        // it does no harm.
        const char* expect;
    };
    const Case cases[] = {
        {"not json", "blocks"},
        {R"({"blocks": []})", "blocks"},
        {R"({"blocks": [{"name": "A", "pieces": [{"tag": "Land_Obstacle"}]}]})", "z is missing"},
        {R"({"blocks": [{"name": "A", "pieces": [{"tag": "Land_Obstacle", "lane": 5, "z": 1}]}]})", "lane"},
        {R"({"blocks": [{"name": "A", "pieces": [{"tag": "TutorialEvent", "z": 1}]}]})", "actionDirection"},
        {R"({"blocks": [{"name": "A", "pieces": [{"kind": "lamp", "z": 1}]}]})", "unknown kind"},
        {R"({"blocks": [{"name": "A", "pieces": [{"tag": "Hit_Obstacle", "z": 1, "size": [1, -2, 1]}]}]})", "size"},
        {R"({"blocks": [{"name": "A", "pieces": [{"tag": "Hit_Obstacle", "z": "far"}]}]})", "number"},
    };
    for (auto& c : cases) {
        // A new world for each case, so loaded() cannot carry over from the one before.
        engine::World w;
        std::string error;
        EXPECT_FALSE(w.system<CourseData>().parse(c.blocks, race, race, error)) << c.blocks;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.blocks << " -> " << error;
        EXPECT_FALSE(w.system<CourseData>().loaded());
    }
    engine::World w;
    std::string error;
    // Here the race text is the bad one: the error must speak of the lanes, not of the block that
    // has no pieces.
    EXPECT_FALSE(w.system<CourseData>().parse(R"({"blocks": [{"name": "A"}]})", "{}", race, error));
    EXPECT_NE(error.find("lanes"), std::string::npos) << error;
}
