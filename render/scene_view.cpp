#include "render/scene_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/audio/particle_effect.h"
#include "engine/physics/collider.h"
#include "engine/world.h"
#include "game/enemy/boss_controller.h"
#include "game/interface/end_manager.h"
#include "game/interface/profile_manager.h"
#include "game/player/player_controller.h"
#include "game/player/projectile.h"
#include "game/store/showcase_turn.h"
#include "game/track/mystery_box_controller.h"
#include "game/track/renderer.h"
#include "render/figures.h"
#include "render/palette.h"

namespace dv::render {

namespace {
constexpr float kAhead = 150;  // how far down the road the view draws
constexpr float kBehind = 15;
constexpr float kPodiumWidth = 2.4f, kPodiumDepth = 1.2f;  // each place's block (its spot is the top)

std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float hash01(std::uint32_t x) { return static_cast<float>(hash(x) & 0xFFFF) / 65535.0f; }

bool visible(const engine::SceneObject& o) { return !o.destroyed() && o.activeInHierarchy(); }

// A Renderer switched off hides its object; objects without one are shown.
bool shown(const engine::SceneObject& o) {
    for (const engine::SceneObject* p = &o; p; p = p->parent())
        if (auto* r = p->getComponent<game::Renderer>(); r && !r->enabled()) return false;
    return true;
}

int skinNumberOf(const std::string& objectName) {
    auto us = objectName.rfind('_');
    if (us == std::string::npos || us + 1 >= objectName.size()) return 0;
    int n = objectName[us + 1] - '0';
    return n >= 0 && n < static_cast<int>(palette::kSkinTrim.size()) ? n : 0;
}

// The street around the road: sidewalks, curbs, lane lines, buildings (their lit windows are the
// shader's), lamps.
void addStreet(SceneDraw& out, const engine::SceneObject& road, const engine::BoxCollider& box, float viewZ,
               std::span<const float> lanes) {
    glm::vec3 c = toVec3(road.transform.position()) + toVec3(box.center);
    glm::vec3 s = toVec3(engine::Vec3::scale(box.size, road.transform.lossyScale()));
    float z0 = std::max(c.z - s.z / 2, viewZ - kBehind), z1 = std::min(c.z + s.z / 2, viewZ + kAhead);
    if (z1 <= z0) return;
    float left = c.x - s.x / 2, right = c.x + s.x / 2, mid = (z0 + z1) / 2, len = z1 - z0;
    addBox(out, {c.x, -0.25f, mid}, {s.x, 0.5f, len}, palette::kAsphalt);
    for (int side : {-1, 1}) {
        float edge = side < 0 ? left : right;
        addBox(out, {edge + side * 0.1f, 0.06f, mid}, {0.2f, 0.12f, len}, palette::kCurb);
        addBox(out, {edge + side * 2.2f, 0.04f, mid}, {4.0f, 0.08f, len}, palette::kSidewalk);
    }
    // Dashed lines between the lanes.
    for (std::size_t i = 0; i + 1 < lanes.size(); ++i) {
        float x = (lanes[i] + lanes[i + 1]) / 2;
        for (float z = std::floor(z0 / 4) * 4; z < z1; z += 4)
            addBox(out, {x, 0.005f, z + 1}, {0.1f, 0.02f, 2.0f}, palette::kLaneLine, 0.25f);
    }
    // Buildings in lots of 10 units, both sides; window lights fixed per building.
    for (int side : {-1, 1}) {
        float face = side < 0 ? left - 4.2f : right + 4.2f;
        for (int lot = static_cast<int>(std::floor(z0 / 10)); lot * 10 < z1; ++lot) {
            std::uint32_t seed = static_cast<std::uint32_t>(lot * 2 + (side > 0)) * 2654435761U;
            float height = 6 + 14 * hash01(seed);
            float depth = 8, width = 9.2f;
            float z = lot * 10 + 5;
            auto color = palette::kBuildings[hash(seed + 1) % palette::kBuildings.size()];
            out.boxes.push_back({boxAt({face + side * depth / 2, height / 2, z}, {depth, height, width}),
                                 toVec4(color), 0, 1});  // its windows are drawn on its face
            addBox(out, {face + side * depth / 2, height + 0.15f, z}, {depth + 0.2f, 0.3f, width + 0.2f},
                   palette::scaled(color, 0.7f));
        }
        // Street lamps every 20 units, staggered between the sides.
        for (float z = std::floor(z0 / 20) * 20 + (side > 0 ? 10 : 0); z < z1; z += 20) {
            float x = side < 0 ? left - 0.7f : right + 0.7f;
            addBox(out, {x, 2.5f, z}, {0.14f, 5, 0.14f}, palette::kLampPole);
            addBox(out, {x - side * 0.5f, 4.95f, z}, {1.0f, 0.1f, 0.12f}, palette::kLampPole);
            addBox(out, {x - side * 0.95f, 4.85f, z}, {0.35f, 0.12f, 0.25f}, palette::kLampLight, 1);
            addGlow(out, {x - side * 0.95f, 4.75f, z}, 0.45f, palette::withAlpha(palette::kLampLight, 0.25f));
        }
    }
}

// By the words in an effect's name or in the name of what it sits on.
engine::Color effectColor(std::string_view name, std::string_view owner = {}) {
    auto has = [&](const char* w) {
        return name.find(w) != std::string_view::npos || owner.find(w) != std::string_view::npos;
    };
    if (has("Frost") || has("frost") || has("Tear") || has("Blue")) return palette::kBoltFrost;
    if (has("Electric") || has("electric") || has("Music") || has("Notes")) return palette::kBoltElectric;
    if (has("Fire") || has("fire") || has("Flame") || has("Burn") || has("Red")) return palette::kBoltFire;
    if (has("Green")) return {0.4f, 1.0f, 0.5f, 1};
    if (has("Shield")) return palette::kShield;
    if (has("Lucky") || has("Box") || has("Sparkle") || has("Mesh")) return palette::kSparkle;
    if (has("Dark") || has("Boss")) return palette::kBossGlow;
    return palette::kEffect;
}

// A playing particle system: a puff of sparks rising and spreading from its object.
void addParticles(SceneDraw& out, const engine::ParticleEffect& effect, double now) {
    const auto& o = effect.gameObject();
    glm::vec3 at = toVec3(o.transform.position());
    engine::Color color = effectColor(o.name(), o.parent() ? std::string_view(o.parent()->name()) : "");
    float age = static_cast<float>(now - effect.lastPlayTime());
    std::uint32_t seed = static_cast<std::uint32_t>(o.id()) * 977U;
    constexpr int kCount = 12;
    for (int i = 0; i < kCount; ++i) {
        float life = 0.8f + 0.6f * hash01(seed + i);
        float t = std::fmod(age + life * hash01(seed + 31 * i), life) / life;
        float a = 6.283f * hash01(seed + 7 * i);
        float r = 0.15f + 0.6f * t * hash01(seed + 13 * i);
        glm::vec3 p = at + glm::vec3(r * std::cos(a), 0.5f + 1.2f * t, r * std::sin(a));
        addGlow(out, p, 0.12f * (1 - t) + 0.03f, palette::withAlpha(color, 0.85f * (1 - t)));
    }
}
}  // namespace

glm::vec4 toVec4(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
glm::vec3 toVec3(engine::Vec3 v) { return {v.x, v.y, v.z}; }

// The game's world has x to the right of a runner looking down +z (lane 0 is the left lane),
// the mirror of GL's right-handed view: the view flips x, and GL_CW faces are the front ones.
glm::mat4 CameraView::viewProjection(float aspect) const {
    glm::mat4 mirror = glm::scale(glm::mat4(1), {-1, 1, 1});
    return glm::perspective(glm::radians(fovDegrees), aspect, 0.1f, 400.0f) * mirror *
           glm::lookAt(eye, target, {0, 1, 0});
}

void SceneDraw::clear() {
    has3d = false;
    boxes.clear();
    spheres.clear();
    glows.clear();
    plates.clear();
}

float SceneView::stateAge(const engine::SceneObject& runner, const std::string& state, double now) {
    auto& seen = states_[runner.id()];
    if (seen.state != state || now - seen.lastSeen > 1.0) {
        seen.state = state;
        seen.since = now;
    }
    seen.lastSeen = now;
    return static_cast<float>(now - seen.since);
}

void SceneView::gatherCamera(engine::World& world, SceneDraw& out) {
    // The results' podium and the intro's contestants are seen from cameras standing still, as
    // the scene placed them.
    for (const char* still : {"FinalCamera", "IntroCamera"})
        if (auto* camera = world.find(still)) {
            glm::vec3 eye = toVec3(camera->transform.position());
            out.camera = {eye, eye + toVec3(camera->transform.forward()) * 6.0f, 50};
            cameraFollowing_ = false;
            return;
        }
    if (auto* local = world.findWithTag("LocalPlayer")) {
        glm::vec3 p = toVec3(local->transform.position());
        float x = cameraFollowing_ ? follow_.eye.x + (p.x - follow_.eye.x) * 0.18f : p.x;
        follow_.eye = {x, p.y + 3.3f, p.z - 6.2f};
        follow_.target = {x + (p.x - x) * 0.5f, p.y + 1.1f, p.z + 6};
        follow_.fovDegrees = 62;
        cameraFollowing_ = true;
        out.camera = follow_;
        return;
    }
    if (cameraFollowing_) {  // the runner left the view (the finish): hold the last look
        out.camera = follow_;
        return;
    }
    if (auto* cam = world.findWithTag("MainCamera")) {
        glm::vec3 eye = toVec3(cam->transform.position());
        glm::vec3 fwd = toVec3(cam->transform.forward());
        out.camera = {eye, eye + fwd * 10.0f + glm::vec3(0, -eye.y * 0.5f, 0), 55};
    }
}

// A scene without a course that shows a turning model (the store's): the model alone, seen from
// the front, standing right of the screen's middle where the page leaves room for it.
void SceneView::gatherShowcase(engine::World& world, SceneDraw& out) {
    const float t = static_cast<float>(world.clock().gameTime());
    for (auto& owned : world.objects()) {
        const engine::SceneObject& o = *owned;
        if (!visible(o) || !o.compareTag("DisplayModel") || !o.getComponent<ShowcaseTurn>()) continue;
        auto* r = o.getComponent<game::Renderer>();
        auto* m = r ? r->material() : nullptr;
        if (m && m->floats.count("_Cutoff") && m->floats.at("_Cutoff") >= 0.5f) continue;  // half dissolved
        glm::vec3 pos = toVec3(o.transform.position());
        if (!out.has3d) out.camera = {pos + glm::vec3(-3, 0.5f, -6), pos + glm::vec3(-3, 0.1f, 0), 55};
        out.has3d = true;
        std::string key = o.name().substr(0, o.name().rfind('_'));
        RunnerLook look{palette::characterLook(key), palette::kSkinTrim[skinNumberOf(o.name())]};
        glm::mat4 base = glm::translate(glm::mat4(1), pos);
        base = glm::rotate(base, glm::radians(180.0f + o.transform.eulerAngles().y), {0, 1, 0});
        addRunner(out, base, look, poseFor(Motion::Idle, 0, t + o.id(), 1), t);
    }
}

void SceneView::gather(engine::World& world, SceneDraw& out) {
    out.clear();
    auto* road = world.findWithTag("Road");
    auto* roadBox = road ? road->getComponent<engine::BoxCollider>() : nullptr;
    if (!roadBox) {
        gatherShowcase(world, out);
        return;
    }
    out.has3d = true;
    gatherCamera(world, out);
    const double now = world.clock().gameTime();
    const float t = static_cast<float>(now);
    const float viewZ = out.camera.eye.z;
    auto inView = [&](float z) { return z > viewZ - kBehind && z < viewZ + kAhead; };

    std::array<float, 3> lanes{};
    std::size_t laneCount = 0;
    for (const char* name : {"Lane 1", "Lane 2", "Lane 3"})
        if (auto* lane = world.find(name)) lanes[laneCount++] = lane->transform.position().x;
    addStreet(out, *road, *roadBox, viewZ, std::span<const float>(lanes.data(), laneCount));

    const EndManager* end = world.findComponent<EndManager>();
    const bool results = world.find("FinalCamera") != nullptr;
    for (auto& owned : world.objects()) {
        const engine::SceneObject& o = *owned;
        if (!visible(o)) continue;
        engine::Vec3 pos = o.transform.position();
        if (!inView(pos.z)) continue;

        if (auto* box = o.getComponent<MysteryBoxController>()) {
            float cutoff = 0;
            if (auto* parts = o.findChild("BoxBody"))
                if (auto* r = parts->getComponent<game::Renderer>()) {
                    if (!r->enabled()) continue;
                    if (auto* m = r->material(); m && m->floats.count("_Cutoff")) cutoff = m->floats.at("_Cutoff");
                }
            (void)box;
            addMysteryBox(out, toVec3(pos), 0.9f, t + static_cast<float>(o.id()), cutoff);
            continue;
        }
        if (auto* pc = o.getComponent<Player_Controller>()) {
            if (results) continue;  // the results show the finishers on the podium, not the race
            RunnerLook look{palette::characterLook(pc->character_name), palette::kSkinTrim[skinNumberOf(o.name())]};
            look.hit = Player_Controller::isHitState(pc->player_State);
            look.shielded = pc->isPlayerProtected;
            look.dashing = pc->isPlayerDashing;
            Motion motion = motionOf(pc->player_State);
            float side = pc->player_State.rfind("l_", 0) == 0 ? -1.0f : 1.0f;
            float cycle = t * (pc->movementSpeed > 0.5f || motion != Motion::Idle ? 1.0f : 0.0f) +
                          0.3f * static_cast<float>(o.id() % 7);
            Pose pose = poseFor(motion, stateAge(o, pc->player_State, now), cycle, side);
            addRunner(out, glm::translate(glm::mat4(1), toVec3(pos)), look, pose, t);
            // The rivals' name plates, as their ProfileManager shows them.
            if (auto* profile = o.getComponent<ProfileManager>(); profile && !o.compareTag("LocalPlayer"))
                out.plates.push_back({toVec3(pos) + glm::vec3(0, 2.35f + pose.bodyHeight, 0), profile->plateName(),
                                      profile->plateDogtag()});
            continue;
        }
        if (o.compareTag("DisplayModel")) {  // the intro's contestants and the podium's finishers
            std::string key = o.name().substr(0, o.name().rfind('_'));
            RunnerLook look{palette::characterLook(key), palette::kSkinTrim[skinNumberOf(o.name())]};
            glm::mat4 base = glm::translate(glm::mat4(1), toVec3(pos));
            base = glm::rotate(base, glm::radians(180.0f), {0, 1, 0});  // facing the camera
            addRunner(out, base, look, poseFor(Motion::Idle, 0, t + o.id(), 1), t);
            continue;
        }
        if (auto* boss = o.getComponent<BossController>()) {
            bool casting = boss->animationState != "idle";
            addBoss(out, toVec3(pos) + glm::vec3(0, 1.0f, 0), t, casting);
            continue;
        }
        if (auto* bolt = o.getComponent<game::HomingProjectile>()) {
            engine::Color c = effectColor(bolt->type, o.name());
            addGlow(out, toVec3(pos), 0.32f, c);
            addGlow(out, toVec3(pos), 0.6f, palette::withAlpha(c, 0.3f));
        }
        if (auto* collider = o.getComponent<engine::BoxCollider>(); collider && collider->isTrigger && shown(o)) {
            const auto& tag = o.tag();
            if (tag != "Untagged" || o.name().rfind("b_", 0) == 0) {
                glm::vec3 size = toVec3(engine::Vec3::scale(collider->size, o.transform.lossyScale()));
                addPiece(out, tag, o.name(), toVec3(pos) + toVec3(collider->center), size, t);
            }
        }
        for (const auto& component : o.components())  // no list made: this runs for every object
            if (auto* effect = dynamic_cast<const engine::ParticleEffect*>(component.get()); effect && effect->isPlaying())
                addParticles(out, *effect, now);
    }

    // The podium under the finishers: a block from the road up to each place's spot, its top
    // edged in the race's orange.
    if (end)
        for (const auto& place : end->placeholderTransform)
            if (auto* spot = place.get()) {
                glm::vec3 top = toVec3(spot->transform.position());
                if (!inView(top.z) || top.y <= 0) continue;
                addBox(out, {top.x, top.y / 2, top.z}, {kPodiumWidth, top.y, kPodiumDepth}, palette::kPodium);
                addBox(out, {top.x, top.y - 0.04f, top.z}, {kPodiumWidth + 0.04f, 0.08f, kPodiumDepth + 0.04f},
                       palette::kBanner);
            }

    // Near boxes first: the rasteriser then skips the hidden parts of the far ones (early depth).
    const glm::vec3 eye = out.camera.eye;
    std::sort(out.boxes.begin(), out.boxes.end(), [&eye](const Instance& a, const Instance& b) {
        auto d = [&eye](const Instance& i) {
            glm::vec3 p(i.model[3]);
            return glm::dot(p - eye, p - eye);
        };
        return d(a) < d(b);
    });

    // Forget runners gone for a while.
    std::erase_if(states_, [now](const auto& kv) { return now - kv.second.lastSeen > 5.0; });
}

}  // namespace dv::render
