#pragma once
// Draws a SceneDraw: the opaque boxes and spheres lit by one sun and an ambient term with fog
// into the dusk (buildings get their windows here), the sky where nothing stands, then the
// glows as soft camera-facing discs added on top. What the camera cannot see is left out
// first; one instanced draw per shape and pass, so a frame costs a handful of draw calls
// however busy the street is.
#include <array>
#include <string>
#include <vector>

#include "render/gl_program.h"
#include "render/scene_view.h"

namespace dv::render {

// Whether an instance's bounding sphere reaches into the view of `planes` (the rest is culled).
bool inFrustum(const std::array<glm::vec4, 6>& planes, const Instance& instance);
// The instances of `all` that the view can see.
void cullTo(const std::vector<Instance>& all, const glm::mat4& viewProjection, std::vector<Instance>& out);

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
    GlProgram solid_, glow_, sky_;
    Mesh box_, sphere_, quad_;
    GLuint instances_ = 0, skyQuad_ = 0;
    std::vector<Instance> visible_;  // this pass's instances inside the view
    struct ViewUniforms {
        GLint viewProj = -1, eye = -1;
    };
    ViewUniforms solidView_, glowView_;  // what each frame sets; the rest is set once in init
    GLint uCamRight_ = -1, uCamUp_ = -1;
};

}  // namespace dv::render
