#include "render/gl_scene.h"

#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "render/palette.h"

namespace dv::render {

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in float aGlow;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out float vGlow;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vColor = aColor;
    vGlow = aGlow;
    gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in float vGlow;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform vec2 uFogRange;
uniform int uGlowPass;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    float dist = length(vWorld - uEye);
    float fog = clamp((dist - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    if (uGlowPass == 1) {
        // Soft spheres: bright in the middle, fading to the rim.
        float facing = abs(dot(n, normalize(uEye - vWorld)));
        float a = vColor.a * pow(facing, 1.6) * (1.0 - fog);
        outColor = vec4(vColor.rgb, a);
        return;
    }
    float sun = max(dot(n, -uSunDir), 0.0);
    float sky = 0.5 + 0.5 * n.y;  // faces turned up catch more of the sky
    vec3 lit = vColor.rgb * (uAmbient * (0.6 + 0.6 * sky) + uSun * sun);
    vec3 color = mix(lit, vColor.rgb * 1.15, vGlow);
    outColor = vec4(mix(color, uFog, fog * fog * (1.0 - 0.6 * vGlow)), 1.0);
}
)";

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
    constexpr int kRings = 8, kSegments = 12;
    auto point = [](int ring, int seg) {
        float th = 3.14159265f * ring / kRings, ph = 6.2831853f * seg / kSegments;
        return glm::vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
    };
    std::vector<float> v;
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            glm::vec3 q[4] = {point(r, s), point(r + 1, s), point(r + 1, s + 1), point(r, s + 1)};
            for (int i : {0, 2, 1, 0, 3, 2}) v.insert(v.end(), {q[i].x * 0.5f, q[i].y * 0.5f, q[i].z * 0.5f, q[i].x, q[i].y, q[i].z});
        }
    return v;
}

glm::vec3 rgb(engine::Color c) { return {c.r, c.g, c.b}; }
}  // namespace

GlScene::~GlScene() {
    for (Mesh* m : {&box_, &sphere_}) {
        if (m->vertices) glDeleteBuffers(1, &m->vertices);
        if (m->vao) glDeleteVertexArrays(1, &m->vao);
    }
    if (instances_) glDeleteBuffers(1, &instances_);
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
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const GLsizei stride = sizeof(Instance);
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
    glBindVertexArray(0);
}

bool GlScene::init(std::string& error) {
    if (!program_.build(kVertex, kFragment, error)) return false;
    glGenBuffers(1, &instances_);
    buildMesh(box_, cubeData());
    buildMesh(sphere_, sphereData());
    uViewProj_ = program_.uniform("uViewProj");
    uEye_ = program_.uniform("uEye");
    uGlowPass_ = program_.uniform("uGlowPass");
    uSunDir_ = program_.uniform("uSunDir");
    uSun_ = program_.uniform("uSun");
    uAmbient_ = program_.uniform("uAmbient");
    uFog_ = program_.uniform("uFog");
    uFogRange_ = program_.uniform("uFogRange");
    return true;
}

void GlScene::drawInstances(const Mesh& mesh, const std::vector<Instance>& list) {
    if (list.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(), GL_STREAM_DRAW);
    glBindVertexArray(mesh.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.count, static_cast<GLsizei>(list.size()));
    glBindVertexArray(0);
}

void GlScene::draw(const SceneDraw& scene, float aspect) {
    program_.use();
    glm::mat4 vp = scene.camera.viewProjection(aspect);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(uEye_, 1, glm::value_ptr(scene.camera.eye));
    glm::vec3 sunDir = glm::normalize(glm::vec3(0.45f, -0.75f, 0.55f));
    glUniform3fv(uSunDir_, 1, glm::value_ptr(sunDir));
    glm::vec3 sun = rgb(palette::kSun) * 0.85f, ambient = rgb(palette::kAmbient), fog = rgb(palette::kFog);
    glUniform3fv(uSun_, 1, glm::value_ptr(sun));
    glUniform3fv(uAmbient_, 1, glm::value_ptr(ambient));
    glUniform3fv(uFog_, 1, glm::value_ptr(fog));
    glUniform2f(uFogRange_, 25.0f, 150.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors x (scene_view.cpp)
    glUniform1i(uGlowPass_, 0);
    drawInstances(box_, scene.boxes);
    drawInstances(sphere_, scene.spheres);

    // Glows: tested against the scene, never hiding one another, added onto what is behind.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glUniform1i(uGlowPass_, 1);
    drawInstances(sphere_, scene.glows);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace dv::render
