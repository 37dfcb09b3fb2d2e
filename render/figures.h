#pragma once
// The shapes of the scene's actors: runners as jointed figures (torso, head, hair, arms, legs)
// whose pose reads their state at a glance, the floating boss, mystery boxes and the pieces of
// the course by kind. Each adds instances to a SceneDraw; none of them touches GL.
#include <string_view>

#include <glm/glm.hpp>

#include "render/palette.h"
#include "render/scene_view.h"

namespace dv::render {

// What a runner is doing, read from its state name.
enum class Motion { Run, Idle, Dash, Jump, Slide, WallRun, Hit, Cast };
Motion motionOf(std::string_view state);

// Joint angles (degrees) and offsets of one frame of a figure.
struct Pose {
    float bodyHeight = 0;  // feet above the ground
    float lean = 0;        // forward lean of the whole body
    float roll = 0;        // sideways tilt (dash, wall run)
    float crouch = 0;      // 0 standing, 1 flat on the back (slide)
    float leftArm = 0, rightArm = 0;   // swing forward
    float leftLeg = 0, rightLeg = 0;
    float armsUp = 0;      // 0 down, 1 raised (casting)
    float spin = 0;        // yaw of a stumbling runner
};
// The pose for `motion` at `age` seconds into the state; `cycle` is the running clock and
// `side` is -1 for moves to the left and 1 to the right.
Pose poseFor(Motion motion, float age, float cycle, float side);

struct RunnerLook {
    palette::CharacterLook character;
    engine::Color trim;
    bool hit = false;
    bool shielded = false;
    bool dashing = false;
};

// A figure standing at `base` (its feet), facing +z.
void addRunner(SceneDraw& out, const glm::mat4& base, const RunnerLook& look, const Pose& pose, float time);
void addBoss(SceneDraw& out, const glm::vec3& at, float time, bool casting);
void addMysteryBox(SceneDraw& out, const glm::vec3& center, float size, float time, float dissolve);

// The course's pieces by tag and name: `center` and `size` of the trigger volume.
void addPiece(SceneDraw& out, std::string_view tag, std::string_view name, const glm::vec3& center,
              const glm::vec3& size, float time);

// Helpers shared by the gatherers.
glm::mat4 boxAt(const glm::vec3& center, const glm::vec3& size);
void addBox(SceneDraw& out, const glm::vec3& center, const glm::vec3& size, engine::Color color, float glow = 0);
void addGlow(SceneDraw& out, const glm::vec3& center, float radius, engine::Color color);

}  // namespace dv::render
