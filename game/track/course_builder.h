#pragma once
// Puts the track into a race scene (or the tutorial): the road tagged "Road", the lane markers
// when the scene has none yet, the block templates (BlockContainer), the block spawner with its
// spawn points and boss triggers (BlockMaster, scene view 4), the "BossFinish" marker, the finish
// line ("EndScene") and the course's fixed pieces. The course is the world's CourseData, which
// the program (or the test) reads from data/course before any scene is built.
#include "engine/world.h"

namespace dv::game {

inline constexpr int kBlockSpawnerViewId = 4;

// False (with one error line) when no course was read; the scene then has no track.
bool buildCourse(engine::World& world, bool tutorial);

}  // namespace dv::game
