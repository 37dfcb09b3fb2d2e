/*
 * Builds the race or tutorial scene from course data that must already be loaded; otherwise
 * nothing is created. The spawner gets only bare spawn points and inactive boss triggers here, and
 * BlockMaster fills and activates them after the room is joined. Block boxes and the boxes of
 * fixed pieces take their network view numbers from separate ranges, which limits the number of
 * spawn points.
 */
#include "game/track/course_builder.h"

#include "engine/physics/collider.h"
#include "game/networking/game_network_view.h"
#include "game/track/block_container.h"
#include "game/track/block_master.h"
#include "game/track/course_data.h"
#include "game/track/course_pieces.h"

namespace dv::game {

namespace {
// The number of whole blocks whose view numbers fit below kFixedBoxViewBase. Division rounds down:
// a gap of 100 with 8 per block would allow 12.
constexpr int kMaxSpawnPoints = (kFixedBoxViewBase - kBoxViewBase) / kBoxesPerBlock;

bool courseData(engine::World& world, CourseData*& out) {
    auto& data = world.system<CourseData>();
    out = &data;
    if (data.loaded()) return true;
    world.log().error("track", "no course to build: the program has not read data/course");
    return false;
}

engine::SceneObject& marker(engine::World& world, const char* name, const char* tag, float z, const CourseLayout& c,
                            bool active = true) {
    CoursePiece piece;
    piece.name = name;
    piece.tag = tag;
    piece.position = {(c.roadLeft + c.roadRight) / 2, defaultHeightOf(piece), z};
    piece.size = defaultSizeOf(piece);
    piece.active = active;
    // A throwaway counter, so markers leave the course's running box number alone.
    int noBoxes = 0;
    return buildPiece(world, piece, nullptr, noBoxes);
}
}  // namespace

bool buildCourse(engine::World& world, bool tutorial) {
    CourseData* data = nullptr;
    if (!courseData(world, data)) return false;
    const CourseLayout& c = tutorial ? data->tutorial : data->race;

    for (int i = 0; i < 3; ++i) {
        std::string name = "Lane " + std::to_string(i + 1);
        // A lane already in the scene keeps its own position.
        if (!world.find(name)) world.createObject(name).transform.localPosition = {c.lanes[static_cast<std::size_t>(i)], 0, 0};
    }

    auto& road = world.createObject("Road");
    road.setTag("Road");
    // The box is 1 high and centred at -0.5, which puts the road's surface at height 0.
    road.transform.localPosition = {(c.roadLeft + c.roadRight) / 2, -0.5f, (c.roadStart + c.roadEnd) / 2};
    road.addComponent<engine::BoxCollider>(engine::Vec3{c.roadRight - c.roadLeft, 1.0f, c.roadEnd - c.roadStart});

    auto& container = world.createObject("BlockContainer").addComponent<BlockContainer>();
    container.blockArray = data->blocks;

    auto& spawnerObject = world.createObject("BlockSpawner");
    spawnerObject.addComponent<GameNetworkView>(ViewKind::BlockSpawner, kBlockSpawnerViewId);
    auto& master = spawnerObject.addComponent<BlockMaster>();
    for (std::size_t i = 0; i < c.spawnPoints.size(); ++i) {
        // A further point would reach into the view numbers of the fixed pieces.
        if (static_cast<int>(i) >= kMaxSpawnPoints) {
            world.log().error("track", "the course has more than {} spawn points; the rest stay empty", kMaxSpawnPoints);
            break;
        }
        auto& point = world.createObject("SpawnPoint " + std::to_string(i));
        point.transform.localPosition = {0, 0, c.spawnPoints[i]};
        master.blockSpawner.emplace_back(&point);
    }
    // The order matters, since SpawnBossTrigger picks a trigger by its index in this list.
    for (std::size_t i = 0; i < c.bossTriggers.size(); ++i)
        master.bossSpawner.emplace_back(&marker(world, "BossTrigger", "BossSpawn", c.bossTriggers[i], c, false));
    // A position of 0 means the course has no such marker.
    if (c.bossFinish != 0) marker(world, "BossFinish", "BossFinish", c.bossFinish, c);
    if (c.finish != 0) marker(world, "FinishLine", "EndScene", c.finish, c);

    // One counter serves all the pieces, so their order in the course data has to be the same on
    // every client for the view numbers to agree.
    int boxView = kFixedBoxViewBase;
    for (const auto& piece : c.pieces) buildPiece(world, piece, nullptr, boxView);

    world.log().info("track", "{} course built: {} spawn points, {} boss triggers", tutorial ? "tutorial" : "race",
                     master.blockSpawner.size(), master.bossSpawner.size());
    return true;
}

}  // namespace dv::game
