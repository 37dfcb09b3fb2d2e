/*
 * Draws a SceneDraw with instanced meshes in three passes: opaque boxes and spheres, then the sky
 * behind them, then the glows added on top. init must succeed first, with a GL context current: it
 * builds the programs, the meshes and the uniforms that stay fixed. On each draw, a list is culled
 * against the view into the scratch vector visible_, uploaded to the one shared instance buffer
 * and drawn before the next list replaces it. The Instance layout, the attribute locations in the
 * shaders and the pointers in buildMesh have to agree.
 */
#include "render/gl_scene.h"

#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "render/palette.h"

namespace dv::render {

namespace {
// Three programs: the opaque shapes (lit per vertex: every face of a box is flat), the glows
// (camera-facing discs) and the sky. The opaque one never discards, so the rasteriser can test
// depth before shading and skip what nearer shapes hide.
const char* kSolidVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in float aGlow;
layout(location = 8) in float aPattern;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSun;
uniform vec3 uAmbient;
out vec3 vBase;
out vec3 vLight;
out float vGlow;
out float vDist;
out vec3 vWorld;
flat out vec4 vBox;  // a building's centre and height (0: no windows)
flat out float vStreetFace;
void main() {
    vec3 world = (aModel * vec4(aPos, 1.0)).xyz;
    // The models rotate and scale without shearing: the normal's matrix is the model's with
    // each axis divided by its scale twice.
    vec3 scale2 = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz),
                       dot(aModel[2].xyz, aModel[2].xyz));
    vec3 n = normalize(mat3(aModel) * (aNormal / scale2));
    float sun = max(dot(n, -uSunDir), 0.0);
    float sky = 0.5 + 0.5 * n.y;  // faces turned up catch more of the sky
    vLight = uAmbient * (0.6 + 0.6 * sky) + uSun * sun;
    vBase = aColor.rgb;
    vGlow = aGlow;
    vDist = length(world - uEye);
    vWorld = world;
    vBox = vec4(aModel[3].xyz, aPattern > 0.5 ? length(aModel[1].xyz) : 0.0);
    vStreetFace = abs(n.x) > 0.5 ? 1.0 : 0.0;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Windows are computed from the world position, not from geometry. The fragment is matched to its
// nearest row f and column w, and counts as glass within 0.5 vertically and 0.7 along z of that
// centre. A building 12 high has floor(12 / 2.2) = 5, so rows 1 to 4 get windows. The hash depends
// on row, column and building position alone, so a window keeps its state from frame to frame. Fog
// is squared, so halfway through the range it covers just a quarter, and full glow weakens it by
// 60%.
const char* kSolidFragment = R"(#version 330 core
in vec3 vBase;
in vec3 vLight;
in float vGlow;
in float vDist;
in vec3 vWorld;
flat in vec4 vBox;
flat in float vStreetFace;
uniform vec3 uFog;
uniform vec2 uFogRange;
uniform vec3 uWindowLit;
uniform vec3 uWindowDark;
out vec4 outColor;
void main() {
    vec3 base = vBase;
    float glow = vGlow;
    if (vBox.w > 0.0 && vStreetFace > 0.5) {
        // A building's street face: three windows a floor, 2.2 units apart, lit or dark by chance.
        float f = floor(vWorld.y / 2.2 + 0.5);
        float dz = vWorld.z - vBox.z;
        float w = floor(dz / 3.0 + 0.5);
        if (f >= 1.0 && f < floor(vBox.w / 2.2) && abs(vWorld.y - f * 2.2) < 0.5 && abs(w) <= 1.0 &&
            abs(dz - w * 3.0) < 0.7) {
            float lit = step(0.45, fract(sin(dot(vec3(f, w, vBox.z + vBox.x), vec3(12.9898, 78.233, 37.719))) * 43758.5453));
            base = mix(uWindowDark, uWindowLit, lit);
            glow = 0.9 * lit;
        }
    }
    float fog = clamp((vDist - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    vec3 color = mix(base * vLight, base * 1.15, glow);
    outColor = vec4(mix(color, uFog, fog * fog * (1.0 - 0.6 * glow)), 1.0);
}
)";

// Uses just the instance's position and the length of its first column, ignoring rotation, and
// spreads the quad along the camera's axes. Distance lowers the alpha instead of mixing in the fog
// colour, because these discs are added to the picture and a fog colour would brighten it.
const char* kGlowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec2 uFogRange;
out vec4 vColor;
out vec2 vLocal;
void main() {
    vec3 world = aModel[3].xyz + (uCamRight * aPos.x + uCamUp * aPos.y) * length(aModel[0].xyz);
    float fog = clamp((length(aModel[3].xyz - uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    vColor = vec4(aColor.rgb, aColor.a * (1.0 - fog));
    vLocal = aPos.xy * 2.0;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Soft discs: bright in the middle, fading to the rim.
const char* kGlowFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vLocal;
out vec4 outColor;
void main() {
    float r2 = dot(vLocal, vLocal);
    if (r2 >= 1.0) discard;
    outColor = vec4(vColor.rgb, vColor.a * pow(1.0 - r2, 0.8));
}
)";

const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
out float vUp;
void main() {
    vUp = aPos.y + 0.5;
    gl_Position = vec4(aPos.xy * 2.0, 1.0, 1.0);  // the far plane, behind everything drawn
}
)";

// Violet at the top to the warm horizon at 38% from the bottom, darker below it.
const char* kSkyFragment = R"(#version 330 core
in float vUp;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec4 outColor;
void main() {
    vec3 sky = vUp > 0.38 ? mix(uSkyHorizon, uSkyTop, (vUp - 0.38) / 0.62) : uSkyHorizon * mix(0.6, 1.0, vUp / 0.38);
    outColor = vec4(sky, 1.0);
}
)";

// n is the outward normal, and u and w span the face. u cross w must equal n, which winds both
// triangles the same way seen from outside; swapping the two would get the face culled. Each
// vertex is six floats, position then normal, as buildMesh expects.
void pushFace(std::vector<float>& v, glm::vec3 n, glm::vec3 u, glm::vec3 w) {
    glm::vec3 c = n * 0.5f;
    glm::vec3 corners[4] = {c - u * 0.5f - w * 0.5f, c + u * 0.5f - w * 0.5f, c + u * 0.5f + w * 0.5f,
                            c - u * 0.5f + w * 0.5f};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        v.insert(v.end(), {corners[i].x, corners[i].y, corners[i].z, n.x, n.y, n.z});
    }
}

std::vector<float> cubeData() {
    std::vector<float> v;
    pushFace(v, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    pushFace(v, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    pushFace(v, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    pushFace(v, {0, -1, 0}, {1, 0, 0}, {0, 0, 1});
    pushFace(v, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    pushFace(v, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    return v;
}

// A unit-diameter sphere, low in triangles: it is drawn small or blurred.
std::vector<float> sphereData() {
    // Gives 8 * 12 = 96 quads, or 576 vertices. In the first and last ring one triangle of each
    // quad collapses at the pole and covers no pixels.
    constexpr int kRings = 8, kSegments = 12;
    auto point = [](int ring, int seg) {
        float th = 3.14159265f * ring / kRings, ph = 6.2831853f * seg / kSegments;
        return glm::vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
    };
    std::vector<float> v;
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            glm::vec3 q[4] = {point(r, s), point(r + 1, s), point(r + 1, s + 1), point(r, s + 1)};
            // The corner order matches the winding of the cube's faces, since both meshes are
            // drawn under the same culling. The point on the unit sphere is itself the normal;
            // halved, it is the position.
            for (int i : {0, 2, 1, 0, 3, 2}) v.insert(v.end(), {q[i].x * 0.5f, q[i].y * 0.5f, q[i].z * 0.5f, q[i].x, q[i].y, q[i].z});
        }
    return v;
}

// A unit square facing the camera (glows) and, doubled, the whole screen (the sky).
std::vector<float> quadData() {
    std::vector<float> v;
    // The normal is unused by the glow and sky shaders, but it keeps the six-float layout that
    // buildMesh reads.
    const float corners[6][2] = {{-0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    for (const auto& c : corners) v.insert(v.end(), {c[0], c[1], 0, 0, 0, 1});
    return v;
}

glm::vec3 rgb(engine::Color c) { return {c.r, c.g, c.b}; }

// The view's six planes (inward normals, not normalised) from its matrix.
std::array<glm::vec4, 6> frustumOf(const glm::mat4& vp) {
    // GLM stores columns, so the transpose makes t[i] the matrix's row i. The clip rule -w <= x
    // then reads as dot(t[3] + t[0], point) >= 0, and the other five planes follow in the same
    // way.
    glm::mat4 t = glm::transpose(vp);
    return {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
}
}  // namespace

// Tests a sphere around the instance, with half the diagonal of its scaled box as radius: scales
// 2, 2 and 1 give 1.5. It may keep a shape just outside the view, but does not drop one that
// reaches in. As the planes are not normalised, the radius is multiplied by the normal's length
// instead.
bool inFrustum(const std::array<glm::vec4, 6>& planes, const Instance& instance) {
    glm::vec3 c(instance.model[3]);
    float radius = 0.5f * std::sqrt(glm::dot(glm::vec3(instance.model[0]), glm::vec3(instance.model[0])) +
                                    glm::dot(glm::vec3(instance.model[1]), glm::vec3(instance.model[1])) +
                                    glm::dot(glm::vec3(instance.model[2]), glm::vec3(instance.model[2])));
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -radius * glm::length(glm::vec3(p))) return false;
    return true;
}

// out is emptied before all is read, so the two must be different vectors. Clearing keeps its
// capacity, which spares allocations when the same vector is passed again.
void cullTo(const std::vector<Instance>& all, const glm::mat4& viewProjection, std::vector<Instance>& out) {
    auto planes = frustumOf(viewProjection);
    out.clear();
    for (const auto& i : all)
        if (inFrustum(planes, i)) out.push_back(i);
}

GlScene::~GlScene() {
    // Names still at zero were never created, as after an init that stopped at a shader error.
    for (Mesh* m : {&box_, &sphere_, &quad_}) {
        if (m->vertices) glDeleteBuffers(1, &m->vertices);
        if (m->vao) glDeleteVertexArrays(1, &m->vao);
    }
    if (instances_) glDeleteBuffers(1, &instances_);
    if (skyQuad_) glDeleteVertexArrays(1, &skyQuad_);
}

void GlScene::buildMesh(Mesh& mesh, const std::vector<float>& data) {
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    mesh.count = static_cast<GLsizei>(data.size() / 6);
    // glVertexAttribPointer records the buffer bound at the time of the call, so instances_ must
    // already exist, and this bind must come after the vertex attributes and before the instance
    // ones.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const GLsizei stride = sizeof(Instance);
    // A mat4 attribute fills four consecutive locations, here 2 to 5, one column each. The offsets
    // 0, 16, 32 and 48 rely on the model being the first member of Instance. Divisor 1 advances
    // the data once per instance instead of once per vertex.
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(glm::vec4) * i));
        glVertexAttribDivisor(2 + i, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Instance, glow)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Instance, pattern)));
    glVertexAttribDivisor(8, 1);
    glBindVertexArray(0);
}

bool GlScene::init(std::string& error) {
    if (!solid_.build(kSolidVertex, kSolidFragment, error) || !glow_.build(kGlowVertex, kGlowFragment, error) ||
        !sky_.build(kSkyVertex, kSkyFragment, error))
        return false;
    glGenBuffers(1, &instances_);
    buildMesh(box_, cubeData());
    buildMesh(sphere_, sphereData());
    buildMesh(quad_, quadData());
    // The sky reads only the quad's corners: its own array, without the instance attributes.
    glGenVertexArrays(1, &skyQuad_);
    glBindVertexArray(skyQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, quad_.vertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glBindVertexArray(0);

    // The light, fog and sky never change: a program keeps its uniforms, so they are set once
    // here and the frame sets only what moves with the camera.
    auto vec3 = [](const GlProgram& p, const char* name, glm::vec3 v) { glUniform3fv(p.uniform(name), 1, glm::value_ptr(v)); };
    for (const GlProgram* p : {&solid_, &glow_}) {
        p->use();
        // Solids and glows share one range so that they fade together: at distance 87.5 the factor
        // is 0.5, which hides a quarter of an unlit solid and takes half of a glow's alpha.
        glUniform2f(p->uniform("uFogRange"), 25.0f, 150.0f);
    }
    solid_.use();
    // This is the direction the light travels, downwards; the shader negates it to compare with
    // the normals.
    vec3(solid_, "uSunDir", glm::normalize(glm::vec3(0.45f, -0.75f, 0.55f)));
    vec3(solid_, "uSun", rgb(palette::kSun) * 0.85f);
    vec3(solid_, "uAmbient", rgb(palette::kAmbient));
    vec3(solid_, "uFog", rgb(palette::kFog));
    vec3(solid_, "uWindowLit", rgb(palette::kWindowLit));
    vec3(solid_, "uWindowDark", rgb(palette::kWindowDark));
    sky_.use();
    vec3(sky_, "uSkyTop", rgb(palette::kSkyTop));
    vec3(sky_, "uSkyHorizon", rgb(palette::kSkyHorizon));
    glUseProgram(0);
    // Locations stay valid until a program is linked again, so looking them up here saves a search
    // by name on every frame.
    solidView_ = {solid_.uniform("uViewProj"), solid_.uniform("uEye")};
    glowView_ = {glow_.uniform("uViewProj"), glow_.uniform("uEye")};
    uCamRight_ = glow_.uniform("uCamRight");
    uCamUp_ = glow_.uniform("uCamUp");
    return true;
}

void GlScene::drawInstances(const Mesh& mesh, const std::vector<Instance>& list) {
    if (list.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Respecifying the whole store lets the driver hand out fresh memory while an earlier draw
    // still reads the old data. The buffer keeps its name, so the pointers recorded in the vertex
    // arrays remain right.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(), GL_STREAM_DRAW);
    glBindVertexArray(mesh.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.count, static_cast<GLsizei>(list.size()));
    glBindVertexArray(0);
}

void GlScene::draw(const SceneDraw& scene, float aspect) {
    const glm::mat4 vp = scene.camera.viewProjection(aspect);
    auto useView = [&](const GlProgram& p, const ViewUniforms& u) {
        p.use();
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
        glUniform3fv(u.eye, 1, glm::value_ptr(scene.camera.eye));
    };

    useView(solid_, solidView_);
    glEnable(GL_DEPTH_TEST);
    // The sky lies at depth exactly 1, the usual clear value, so it needs less-or-equal; with
    // GL_LESS it would fail wherever nothing else was drawn.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors x (scene_view.cpp)
    cullTo(scene.boxes, vp, visible_);
    drawInstances(box_, visible_);
    cullTo(scene.spheres, vp, visible_);
    drawInstances(sphere_, visible_);

    // The sky only where nothing stands: at the far plane, after the opaque shapes.
    glDisable(GL_CULL_FACE);
    sky_.use();
    glBindVertexArray(skyQuad_);
    glDrawArrays(GL_TRIANGLES, 0, quad_.count);
    glBindVertexArray(0);

    // Glows: tested against the scene, never hiding one another, added onto what is behind.
    useView(glow_, glowView_);
    // The camera's right and up in the world, for the glows to face it.
    glm::mat4 view = glm::lookAt(scene.camera.eye, scene.camera.target, {0, 1, 0});
    // These are the first two rows of the view matrix, read across GLM's columns: the rotation's
    // rows are the camera's axes in world space. The mirrored x of the projection does not matter
    // to a round disc drawn without culling.
    glUniform3f(uCamRight_, view[0][0], view[1][0], view[2][0]);
    glUniform3f(uCamUp_, view[0][1], view[1][1], view[2][1]);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Source times alpha plus what is there: addition gives the same sum in any order, so the
    // glows need no sorting by depth.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    cullTo(scene.glows, vp, visible_);
    drawInstances(quad_, visible_);
    // Depth writes must be back on before the next clear, because glClear obeys the depth mask and
    // would leave the old depths in place. The remaining calls leave depth testing off and
    // ordinary alpha blending set for whatever is drawn next.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace dv::render
