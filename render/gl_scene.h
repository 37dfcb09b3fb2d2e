#pragma once
// Draws a SceneDraw: the opaque boxes and spheres lit by one sun and an ambient term with fog
// into the dusk, then the glowing translucent spheres added on top. One instanced draw per
// shape and pass, so a frame costs a handful of draw calls however busy the street is.
#include <string>
#include <vector>

#include "render/gl_program.h"
#include "render/scene_view.h"

namespace dv::render {

class GlScene {
public:
    GlScene() = default;
    ~GlScene();
    GlScene(const GlScene&) = delete;
    GlScene& operator=(const GlScene&) = delete;
    bool init(std::string& error);
    // Into the current viewport, whose aspect is `aspect`.
    void draw(const SceneDraw& scene, float aspect);

private:
    struct Mesh {
        GLuint vao = 0, vertices = 0;
        GLsizei count = 0;
    };
    void buildMesh(Mesh& mesh, const std::vector<float>& data);
    void drawInstances(const Mesh& mesh, const std::vector<Instance>& list);
    GlProgram program_;
    Mesh box_, sphere_;
    GLuint instances_ = 0;
    GLint uViewProj_ = -1, uEye_ = -1, uGlowPass_ = -1, uSunDir_ = -1, uSun_ = -1, uAmbient_ = -1, uFog_ = -1,
          uFogRange_ = -1;
};

}  // namespace dv::render
