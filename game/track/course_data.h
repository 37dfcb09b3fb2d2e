#pragma once
// The race track as data (data/course/): the block templates (blocks.json), the race course
// (race.json: road, lanes, spawn points, boss-trigger positions, the boss-finish marker and the
// finish line) and the tutorial course (tutorial.json: its fixed pieces and action areas). Read
// once per client into this world system; the course builder and BlockContainer use it.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/system.h"

namespace dv::game {

// One object of a block or course: a trigger volume by its tag and name, or a mystery box.
struct CoursePiece {
    enum class Kind { Volume, MysteryBox };
    Kind kind = Kind::Volume;
    std::string name;
    std::string tag = "Untagged";
    engine::Vec3 position{};  // relative to the block (or the course origin)
    engine::Vec3 size{1, 1, 1};
    bool active = true;
    std::string actionDirection;  // a "TutorialEvent" area's expected input
};

struct BlockData {
    std::string name;
    float length = 0;
    std::vector<CoursePiece> pieces;
};

struct CourseLayout {
    std::vector<float> lanes;          // x of "Lane 1".."Lane 3"
    float roadStart = 0, roadEnd = 0;  // z
    float roadLeft = 0, roadRight = 0; // x
    std::vector<float> spawnPoints;    // z of the block spawn points, in track order
    std::vector<float> bossTriggers;   // z of the possible "BossSpawn" positions
    float bossFinish = 0;              // z of the "BossFinish" marker (0: none)
    float finish = 0;                  // z of the finish line (0: none)
    std::vector<CoursePiece> pieces;   // fixed pieces of the course
};

class CourseData : public engine::WorldSystem {
public:
    using WorldSystem::WorldSystem;
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    static constexpr std::size_t kMaxPieces = 256;  // per block or course

    std::vector<std::shared_ptr<const BlockData>> blocks;
    CourseLayout race;
    CourseLayout tutorial;

    // Reads blocks.json, race.json and tutorial.json of `courseDir`; false with the reason.
    bool load(const std::filesystem::path& courseDir, std::string& error);
    bool parse(std::string_view blocksJson, std::string_view raceJson, std::string_view tutorialJson,
               std::string& error);
    bool loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

// The size and height a piece of this tag (or name prefix) has when its data gives none.
engine::Vec3 defaultSizeOf(const CoursePiece& piece);
float defaultHeightOf(const CoursePiece& piece);

}  // namespace dv::game
