#pragma once
// Puts the track into a race scene (or the tutorial): the road tagged "Road", the lane markers
// when the scene has none yet, the block templates (BlockContainer), the block spawner with its
// spawn points and boss triggers (BlockMaster, scene view 4), the "BossFinish" marker, the finish
// line ("EndScene") and the course's fixed pieces. The course comes from data/course
// (CourseData; read here when the program has not read it yet).
#include "engine/world.h"

namespace dv::game {

inline constexpr int kBlockSpawnerViewId = 4;

// False (with one error line) when the course data cannot be read; the scene then has no track.
bool buildCourse(engine::World& world, bool tutorial);

}  // namespace dv::game
