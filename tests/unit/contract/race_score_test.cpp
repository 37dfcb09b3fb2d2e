// The highest score a race can give, as the backend bounds a save's silver by it.
#include <gtest/gtest.h>

#include "contract/race_score.h"

namespace dv::contract {
namespace {

TEST(HighestRaceScore, CountsFirstPlaceTheBossEveryBoxAndEveryUltimate) {
    // 140 units at speed 7 is 20 s: one ultimate. Two spawn points, the richest block holds two
    // boxes: four boxes. Five skills reach both rivals (5 × 2 × 200), ten boss hits (10 × 200).
    const char* course = R"({"road": {"start": -20, "end": 120}, "spawnPoints": [20, 60]})";
    const char* blocks = R"({"blocks": [
        {"pieces": [{"kind": "mysteryBox"}, {"name": "e_Crate"}]},
        {"pieces": [{"kind": "mysteryBox"}, {"kind": "mysteryBox"}]}]})";
    auto score = highestRaceScore(course, blocks);
    ASSERT_TRUE(score.ok()) << score.error();
    EXPECT_EQ(*score, 1000 + 10 * 200 + 5 * 2 * 200);
}

TEST(HighestRaceScore, RefusesCourseFilesItCannotRead) {
    const char* blocks = R"({"blocks": []})";
    const char* course = R"({"road": {"start": 0, "end": 100}, "spawnPoints": []})";
    struct Case {
        const char* what;
        const char* course;
        const char* blocks;
    };
    const Case cases[] = {
        {"not JSON", "{", blocks},
        {"no road", R"({"spawnPoints": []})", blocks},
        {"a road that ends before it starts", R"({"road": {"start": 10, "end": 0}, "spawnPoints": []})", blocks},
        {"no spawn points", R"({"road": {"start": 0, "end": 100}})", blocks},
        {"no blocks list", course, R"({"blocks": 3})"},
    };
    for (const auto& k : cases) EXPECT_FALSE(highestRaceScore(k.course, k.blocks).ok()) << k.what;
}

}  // namespace
}  // namespace dv::contract
