#pragma once
// What the 3D view shows this frame, gathered from the world without touching GL: instances of
// two shapes (a unit box and a unit sphere), glowing translucent ones (particles, bolts, shield),
// name plates and the camera. SceneView keeps only what the drawing needs across frames (the
// camera's smoothing, when each runner's state began); it never changes the world.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math.h"

namespace dv::engine {
class World;
class SceneObject;
}  // namespace dv::engine

namespace dv::render {

struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    float glow = 0;     // 0: lit by the sun, 1: shines by itself
    float pattern = 0;  // 1: a building, whose street faces show windows
};

struct NamePlate {
    glm::vec3 at;  // world point above the runner's head
    std::string text;
    std::string dogtag;  // the dog tag's sprite key, "" for none
};

struct CameraView {
    glm::vec3 eye{0, 3, -6};
    glm::vec3 target{0, 1, 5};
    float fovDegrees = 60;
    glm::mat4 viewProjection(float aspect) const;
};

struct SceneDraw {
    bool has3d = false;  // scenes without a course (login, loading, menu) draw only the interface
    CameraView camera;
    std::vector<Instance> boxes, spheres;  // opaque
    std::vector<Instance> glows;           // translucent, added onto what is behind (spheres)
    std::vector<NamePlate> plates;
    void clear();
};

glm::vec4 toVec4(engine::Color c);
glm::vec3 toVec3(engine::Vec3 v);

class SceneView {
public:
    void gather(engine::World& world, SceneDraw& out);
    // Seconds since this runner's state last changed (0 on the first frame it is seen).
    float stateAge(const engine::SceneObject& runner, const std::string& state, double now);

private:
    void gatherCamera(engine::World& world, SceneDraw& out);
    void gatherShowcase(engine::World& world, SceneDraw& out);
    struct StateSeen {
        std::string state;
        double since = 0;
        double lastSeen = 0;
    };
    std::map<std::uint64_t, StateSeen> states_;
    bool cameraFollowing_ = false;
    CameraView follow_;
};

}  // namespace dv::render
