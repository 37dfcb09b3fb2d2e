/*
 * Turns game state into instances of unit boxes, spheres and glows, appended to the lists of a
 * SceneDraw. For a runner, motionOf maps the state name to a Motion, poseFor turns that and two
 * clocks into joint angles, and addRunner hangs the body parts on those angles through a chain of
 * parent matrices. The boss, the mystery box and the course pieces are placed straight from a
 * position and the time. No state is kept between calls, so equal arguments add equal shapes, and
 * the caller's lists are never cleared here.
 */
#include "render/figures.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

namespace dv::render {

namespace {
constexpr float kPi = 3.14159265f;

// substr clamps to the length of s, so a string shorter than the prefix compares unequal instead
// of failing.
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool contains(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }

glm::mat4 rotX(const glm::mat4& m, float degrees) { return glm::rotate(m, glm::radians(degrees), {1, 0, 0}); }

// A limb from `joint` (in `parent` space) hanging down `length`, swung forward by `swing`.
void limb(SceneDraw& out, const glm::mat4& parent, glm::vec3 joint, float swing, float length, float width,
          engine::Color color) {
    // The calls apply to the unit box in reverse: it is stretched, lowered by half its length so
    // its top sits on the joint, turned, then moved to the joint. Turning before lowering would
    // pivot the limb about its middle. The minus sign makes a positive swing carry the lower end
    // towards +z; at 90 degrees the limb points straight ahead.
    glm::mat4 m = glm::translate(parent, joint);
    m = rotX(m, -swing);
    m = glm::translate(m, {0, -length / 2, 0});
    m = glm::scale(m, {width, length, width});
    out.boxes.push_back({m, toVec4(color), 0});
}

void part(SceneDraw& out, const glm::mat4& parent, glm::vec3 center, glm::vec3 size, engine::Color color,
          float glow = 0, bool sphere = false) {
    // The meshes are one unit across, so size is the full extent along each axis, not a half
    // extent.
    glm::mat4 m = glm::scale(glm::translate(parent, center), size);
    (sphere ? out.spheres : out.boxes).push_back({m, toVec4(color), glow});
}

// Eases from 0 to 1 with no slope at either end: 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives
// 0.5. The clamp lets callers pass times before the start or past the end.
float smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
}  // namespace

glm::mat4 boxAt(const glm::vec3& center, const glm::vec3& size) {
    return glm::scale(glm::translate(glm::mat4(1), center), size);
}

void addBox(SceneDraw& out, const glm::vec3& center, const glm::vec3& size, engine::Color color, float glow) {
    out.boxes.push_back({boxAt(center, size), toVec4(color), glow});
}

void addGlow(SceneDraw& out, const glm::vec3& center, float radius, engine::Color color) {
    // The scale is a diameter: the glow shader takes the length of the first matrix column as the
    // disc's width.
    out.glows.push_back({boxAt(center, glm::vec3(radius * 2)), toVec4(color), 1});
}

// Exact names are tried before the looser substring and prefix tests, and a name that matches
// nothing is shown running, so a new state still gets a moving figure.
Motion motionOf(std::string_view s) {
    if (s == "run") return Motion::Run;
    if (s == "idle") return Motion::Idle;
    if (s == "l_dash" || s == "r_dash") return Motion::Dash;
    if (s == "jump") return Motion::Jump;
    if (s == "slide") return Motion::Slide;
    if (s == "l_wall_run" || s == "r_wall_run") return Motion::WallRun;
    if (contains(s, "_hit") || s == "tutorial_block") return Motion::Hit;
    if (startsWith(s, "common_attack") || contains(s, "special_skill")) return Motion::Cast;
    return Motion::Run;
}

Pose poseFor(Motion motion, float age, float cycle, float side) {
    Pose p;
    // One stride cycle takes 1 / 1.6 = 0.625 s of the running clock.
    float swing = std::sin(cycle * 2 * kPi * 1.6f);
    // Assigns the limbs, lean and height rather than adding to them, so a case that wants its own
    // value for one of these must set it after the call, as Dash does with lean.
    auto running = [&](float amount) {
        p.leftArm = 45 * swing * amount;
        p.rightArm = -45 * swing * amount;
        p.leftLeg = -50 * swing * amount;
        p.rightLeg = 50 * swing * amount;
        p.lean = 12 * amount;
        // The cosine peaks where the swing's sine is zero, so the body is highest as the legs pass
        // each other and lowest at full stride.
        p.bodyHeight = 0.06f * std::fabs(std::cos(cycle * 2 * kPi * 1.6f)) * amount;
    };
    switch (motion) {
        case Motion::Run:
            running(1);
            break;
        case Motion::Idle:
            p.leftArm = 4 * std::sin(cycle * 2);
            p.rightArm = -p.leftArm;
            break;
        case Motion::Dash:
            running(1);
            // The tilt starts at 18 degrees and eases out over 0.4 s; at 0.2 s, 9 degrees are
            // left.
            p.roll = -18 * side * (1 - smooth01(age / 0.4f));
            p.lean = 20;
            break;
        case Motion::Jump: {
            // Up and down over the jump's clip (1.3 s), knees tucked at the top.
            float t = std::clamp(age / 1.1f, 0.0f, 1.0f);
            // Half a sine wave: the height is 1.5 at t = 0.5 and back to the ground at t = 1,
            // where the clamp holds it for as long as the state lasts.
            p.bodyHeight = 1.5f * std::sin(kPi * t);
            p.leftLeg = p.rightLeg = 55 * std::sin(kPi * t);
            p.leftArm = p.rightArm = -35;
            p.armsUp = 0.35f * std::sin(kPi * t);
            p.lean = 8;
            break;
        }
        case Motion::Slide: {
            // A rise, hold and fall in one product: 0.5 at 0.1 s, 1 from 0.2 s to 1.0 s, 0.5 again
            // at 1.15 s and 0 from 1.3 s on.
            float in = smooth01(age / 0.2f) * (1 - smooth01((age - 1.0f) / 0.3f));
            p.crouch = in;
            p.lean = -65 * in;
            p.leftLeg = p.rightLeg = 80 * in;
            p.leftArm = p.rightArm = -30 * in;
            if (in < 0.5f) running(1 - 2 * in);
            break;
        }
        case Motion::WallRun:
            running(1);
            p.roll = 35 * side;
            // Added, not assigned, so that the bob set by running stays on top of the lift.
            p.bodyHeight += 0.9f;
            break;
        case Motion::Hit:
            // A sway that dies away: the exponential cuts the 25 degrees to about 5.6 after one
            // second.
            p.spin = 25 * std::sin(age * 14) * std::exp(-age * 1.5f);
            p.lean = -25;
            p.leftArm = p.rightArm = 60;
            p.armsUp = 0.6f;
            break;
        case Motion::Cast:
            running(0.3f);
            p.armsUp = smooth01(age / 0.25f);
            break;
    }
    return p;
}

void addRunner(SceneDraw& out, const glm::mat4& base, const RunnerLook& look, const Pose& pose, float time) {
    const auto& c = look.character;
    // While hit, the body flashes eight times a second, spending half of each flash in the hit
    // colour.
    engine::Color main = look.hit && std::fmod(time * 8, 1.0f) < 0.5f ? palette::kHit : c.main;
    // Yaw and roll come before the rise to the hips, so the figure tilts about its feet and not
    // about its middle.
    glm::mat4 body = glm::translate(base, {0, pose.bodyHeight, 0});
    body = glm::rotate(body, glm::radians(pose.spin), {0, 1, 0});
    body = glm::rotate(body, glm::radians(pose.roll), {0, 0, 1});
    float hipY = 0.86f - 0.5f * pose.crouch;
    glm::mat4 hips = glm::translate(body, {0, hipY, 0});
    // Legs from the hips, trousers in the skin's trim colour, shoes dark.
    limb(out, hips, {-0.12f, 0, 0}, pose.leftLeg, 0.84f, 0.17f, look.trim);
    limb(out, hips, {0.12f, 0, 0}, pose.rightLeg, 0.84f, 0.17f, look.trim);
    // Only the torso takes the lean. The legs hang from the hips and stay under the body, while
    // the head and arms are placed in torso space and follow it.
    glm::mat4 torso = rotX(hips, pose.lean);
    part(out, torso, {0, 0.33f, 0}, {0.46f, 0.62f, 0.26f}, main);
    part(out, torso, {0, 0.06f, 0}, {0.48f, 0.10f, 0.28f}, look.trim);  // belt
    // Head, hair and a face: the face side shows which way the runner looks.
    glm::mat4 neck = glm::translate(torso, {0, 0.66f, 0});
    part(out, neck, {0, 0.17f, 0}, glm::vec3(0.30f), c.skinTone, 0, true);
    part(out, neck, {0, 0.27f, -0.03f}, {0.32f, 0.14f, 0.30f}, c.hair, 0, true);
    part(out, neck, {0, 0.19f, 0.14f}, {0.16f, 0.05f, 0.03f}, {0.1f, 0.1f, 0.12f, 1});  // eyes band
    // Arms from the shoulders; raised arms for casting glow in the character's colour.
    float up = pose.armsUp * 150;
    // The raise is added to the swing, so armsUp = 1 brings the arms forward through the
    // horizontal to 150 degrees, nearly overhead.
    limb(out, torso, {-0.30f, 0.60f, 0}, pose.leftArm + up, 0.66f, 0.13f, main);
    limb(out, torso, {0.30f, 0.60f, 0}, pose.rightArm + up, 0.66f, 0.13f, main);
    if (pose.armsUp > 0.5f) {
        // The fourth component of 1 makes the matrix's translation count; with 0 the result would
        // be a direction, not a place.
        glm::vec3 hands = glm::vec3(torso * glm::vec4(0, 1.35f, 0.15f, 1));
        addGlow(out, hands, 0.28f + 0.06f * std::sin(time * 12), palette::withAlpha(c.main, 0.7f));
    }
    glm::vec3 chest = glm::vec3(torso * glm::vec4(0, 0.35f, 0, 1));
    if (look.shielded) addGlow(out, chest, 1.05f, palette::kShield);
    // Three puffs trail along -z from the chest, smaller and fainter with distance: radii 0.24,
    // 0.18 and 0.12, alphas 0.35, 0.175 and about 0.117. The offset is taken after the chest is
    // transformed, so the trail ignores the figure's roll and lean.
    if (look.dashing)
        for (int i = 1; i <= 3; ++i)
            addGlow(out, chest - glm::vec3(0, 0, 0.55f * i), 0.30f - 0.06f * i,
                    palette::withAlpha(palette::kDashStreak, 0.35f / i));
}

void addBoss(SceneDraw& out, const glm::vec3& at, float time, bool casting) {
    glm::vec3 p = at + glm::vec3(0, 0.25f * std::sin(time * 1.7f), 0);
    // A robe narrowing to the hood, floating over a glow; it faces the runners (-z).
    glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1), p), glm::radians(180.0f), {0, 1, 0});
    const float widths[] = {1.3f, 1.1f, 0.9f, 0.72f};
    // The tiers are 0.45 apart and 0.46 high, and this slight overlap closes the seams between
    // them.
    for (int i = 0; i < 4; ++i)
        part(out, m, {0, -0.9f + 0.45f * i, 0}, {widths[i], 0.46f, widths[i] * 0.8f},
             i % 2 ? palette::kBossTrim : palette::kBossRobe);
    part(out, m, {0, 1.05f, 0}, glm::vec3(0.62f), palette::kBossRobe, 0, true);           // hood
    part(out, m, {-0.12f, 1.05f, 0.26f}, glm::vec3(0.09f), palette::kBossGlow, 1, true);  // eyes
    part(out, m, {0.12f, 1.05f, 0.26f}, glm::vec3(0.09f), palette::kBossGlow, 1, true);
    float raise = casting ? 1.0f : 0.3f;
    for (int side : {-1, 1}) {
        // The hands are offset from p, outside the half turn in m, so -0.1 already points towards
        // the runners. Casting lifts them from 0.35 to 0.7 above p.
        glm::vec3 hand = p + glm::vec3(0.85f * side, 0.2f + 0.5f * raise, -0.1f);
        part(out, m, {0.7f * side, 0.35f, 0}, {0.22f, 0.7f, 0.22f}, palette::kBossRobe);
        addGlow(out, hand, 0.22f + 0.05f * std::sin(time * 9 + side), palette::withAlpha(palette::kBossGlow, 0.8f));
    }
    addGlow(out, p + glm::vec3(0, -1.3f, 0), 0.9f, palette::withAlpha(palette::kBossGlow, 0.25f));
    // Three orbs circling the mage.
    for (int i = 0; i < 3; ++i) {
        // 2.094 is a third of a full turn in radians, which keeps the orbs evenly spaced.
        float a = time * 1.4f + i * 2.094f;
        addGlow(out, p + glm::vec3(1.4f * std::cos(a), 0.4f * std::sin(a * 2), 1.4f * std::sin(a)), 0.14f,
                palette::kBossGlow);
    }
}

void addMysteryBox(SceneDraw& out, const glm::vec3& center, float size, float time, float dissolve) {
    // Dissolving shrinks the box: size 1 at dissolve 0.5 gives 0.4. Near zero nothing is added at
    // all, so the glow goes with it.
    float s = size * 0.8f * (1 - std::clamp(dissolve, 0.0f, 1.0f));
    if (s <= 0.01f) return;
    glm::vec3 c = center + glm::vec3(0, 0.12f * std::sin(time * 3), 0);
    glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1), c), time * 1.2f, {0, 1, 0});
    // The tilt acts on the box before the spin, so the tilted box turns about the upright axis.
    m = glm::rotate(m, glm::radians(12.0f), {1, 0, 1});
    out.boxes.push_back({glm::scale(m, glm::vec3(s)), toVec4(palette::kBox), 0.35f});
    // The bands are 4% wider than the box, which keeps their faces off its surface and avoids
    // depth flicker.
    out.boxes.push_back({glm::scale(m, {s * 1.04f, s * 0.22f, s * 1.04f}), toVec4(palette::kBoxBand), 0.2f});
    out.boxes.push_back({glm::scale(m, {s * 0.22f, s * 1.04f, s * 1.04f}), toVec4(palette::kBoxBand), 0.2f});
    addGlow(out, c, s * 0.95f, palette::withAlpha(palette::kSparkle, 0.18f));
}

void addPiece(SceneDraw& out, std::string_view tag, std::string_view name, const glm::vec3& c, const glm::vec3& s,
              float time) {
    glm::vec3 bottom = c - glm::vec3(0, s.y / 2, 0);
    // Tested before the tags, so this name prefix makes a speed pad whatever the tag is.
    if (startsWith(name, "b_")) {
        // A speed pad: a glowing plate with chevrons pointing down the road.
        addBox(out, {c.x, 0.02f, c.z}, {s.x, 0.04f, s.z * 1.6f}, palette::scaled(palette::kSpeedPad, 0.35f), 0.5f);
        for (int i = 0; i < 3; ++i) {
            // Each chevron lags the one before by 1.2 radians, so the brightness travels towards
            // +z, the way the chevrons point.
            float pulse = 0.5f + 0.5f * std::sin(time * 6 - i * 1.2f);
            for (int side : {-1, 1}) {
                glm::mat4 m = glm::translate(glm::mat4(1), {c.x + side * s.x * 0.2f, 0.05f, c.z - s.z * 0.5f + i * 0.5f});
                m = glm::rotate(m, glm::radians(35.0f * side), {0, 1, 0});
                out.boxes.push_back({glm::scale(m, {s.x * 0.45f, 0.03f, 0.12f}),
                                     toVec4(palette::kSpeedPad), 0.6f + 0.4f * pulse});
            }
        }
        return;
    }
    if (tag == "Land_Obstacle") {
        if (startsWith(name, "e_")) {  // a breakable crate
            addBox(out, c, s * glm::vec3(0.9f, 1, 1), palette::kCrate);
            addBox(out, c, {s.x * 0.92f, s.y * 0.18f, s.z * 1.02f}, palette::kCrateEdge);
            addBox(out, c, {s.x * 0.18f, s.y * 1.02f, s.z * 1.02f}, palette::kCrateEdge);
            return;
        }
        // A striped barrier on two feet: jump it.
        float barY = c.y + s.y * 0.15f;
        // Stripe centres sit half a stripe in from the edge: for s.x = 5 they fall at -2, -1, 0, 1
        // and 2 from c.x, with red at both ends.
        for (int i = 0; i < 5; ++i)
            addBox(out, {c.x - s.x / 2 + s.x * (i + 0.5f) / 5, barY, c.z}, {s.x / 5, s.y * 0.45f, s.z * 0.5f},
                   i % 2 ? palette::kBarWhite : palette::kBarRed);
        for (int side : {-1, 1})
            addBox(out, {c.x + side * s.x * 0.42f, bottom.y + s.y * 0.2f, c.z}, {0.1f, s.y * 0.4f, s.z},
                   palette::kPost);
        return;
    }
    if (tag == "Slide_Obstacle") {
        // An overhead bar on two posts: slide under it.
        float top = c.y + s.y / 2;
        // The posts run from y = 0 to the top of the volume, even when the volume itself hangs in
        // the air: centre height 1.5 and size 1 give posts 2 high.
        for (int side : {-1, 1})
            addBox(out, {c.x + side * s.x * 0.46f, top / 2, c.z}, {0.12f, top, 0.12f}, palette::kPost);
        addBox(out, {c.x, c.y + s.y * 0.2f, c.z}, {s.x, s.y * 0.6f, s.z * 0.6f}, palette::kOverhead, 0.15f);
        for (int i = 0; i < 4; ++i)
            addBox(out, {c.x - s.x * 0.375f + i * s.x * 0.25f, c.y + s.y * 0.2f, c.z - s.z * 0.31f},
                   {s.x * 0.1f, s.y * 0.6f, 0.02f}, palette::kFinishDark);
        return;
    }
    if (tag == "Hit_Obstacle") {
        bool burning = startsWith(name, "f_");
        addBox(out, c, s * glm::vec3(0.95f, 1, 1), burning ? palette::scaled(palette::kWall, 0.55f) : palette::kWall);
        addBox(out, {c.x, c.y + s.y * 0.5f - 0.08f, c.z}, {s.x * 0.97f, 0.12f, s.z * 1.03f}, palette::kWallTrim, 0.2f);
        addBox(out, {c.x, c.y - s.y * 0.1f, c.z - s.z * 0.51f}, {s.x * 0.6f, 0.1f, 0.02f}, palette::kWallTrim, 0.3f);
        if (burning)
            for (int i = 0; i < 10; ++i) {
                // Each flame repeats its climb on its own offset. Its alpha reaches 0 as t nears
                // 1, which hides the jump back to the wall's top.
                float t = std::fmod(time * 1.3f + i * 0.37f, 1.0f);
                float x = c.x + s.x * 0.4f * std::sin(i * 2.4f + time);
                addGlow(out, {x, c.y + s.y * 0.5f + t * 1.2f, c.z - s.z * 0.3f}, 0.35f * (1 - t) + 0.05f,
                        palette::withAlpha(palette::mix(palette::kFireCore, palette::kFire, t), 0.8f * (1 - t)));
            }
        return;
    }
    if (tag == "Wall_Run") {
        // A tall wall beside the road with neon stripes along its face.
        addBox(out, c, {0.4f, s.y, s.z}, palette::kWallRun);
        // The wall is drawn 0.4 thick whatever s.x is, so 0.21 puts the 0.02 thick stripes flush
        // on its surface. The test on c.x picks the side that gets them.
        float face = c.x > 3 ? c.x - 0.21f : c.x + 0.21f;
        for (int i = 0; i < 3; ++i)
            addBox(out, {face, bottom.y + 0.6f + i * 0.9f, c.z}, {0.02f, 0.08f, s.z * 0.96f}, palette::kNeon,
                   0.9f);
        return;
    }
    if (tag == "EndScene") {
        // The finish: a chequered band across the road under a banner arch.
        int cols = 12;
        // The two rows are 0.5 deep and centred 0.25 either side of c.z, so they meet without a
        // gap; adding row to i shifts the colours by one square.
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < cols; ++i)
                addBox(out, {c.x - s.x / 2 + s.x * (i + 0.5f) / cols, 0.015f, c.z + (row - 0.5f) * 0.5f},
                       {s.x / cols, 0.03f, 0.5f}, (i + row) % 2 ? palette::kFinishLight : palette::kFinishDark);
        for (int side : {-1, 1}) addBox(out, {c.x + side * s.x / 2, 2.5f, c.z}, {0.3f, 5, 0.3f}, palette::kPost);
        addBox(out, {c.x, 4.6f, c.z}, {s.x, 0.8f, 0.15f}, palette::kBanner, 0.4f);
        return;
    }
    // Markers (StableY, TutorialEvent, BossSpawn, BossFinish) are not seen.
}

}  // namespace dv::render
