// render/'s parts that need no GL context: the letterbox, the pose a runner's state picks, the
// shapes a course piece becomes, what the camera culls, the log shown as lines, the sounds made
// from clip names, and how the HUD's icons are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/world.h"
#include "render/figures.h"
#include "render/gl_scene.h"
#include "render/sound_synth.h"
#include "render/ui_view.h"
#include "render/window.h"

namespace dv::render {
namespace {

// Feeds tables of inputs to functions that return plain data (rectangles, poses, instance lists,
// sample buffers, drawing commands) and checks that data instead of pixels. Cases mostly stand
// alone, but some tests also gather results across their table: the sound tests put whole buffers
// in a set to prove that no two are equal, and the countdown test compares two drawings. The HUD
// tests build a small World through HudFixture and read the commands gatherUi gives for it,
// without ticking that world.
TEST(Letterbox, KeepsSixteenByNineCentredByWholePixels) {
    struct Case {
        int width, height;
        Viewport expect;
    };
    // The side that is too long is cut and the rest split evenly. For 1000x1000 the height is 1000
    // * 9 / 16 = 562.5, cut to 562, and y is (1000 - 562) / 2 = 219. For 2000x720 the width is 720
    // * 16 / 9 = 1280 and x is 360. A zero or negative side gives an empty viewport.
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},
        {1920, 1200, {0, 60, 1920, 1080}},  // too tall: bars above and below
        {2000, 720, {360, 0, 1280, 720}},   // too wide: bars left and right
        {1000, 1000, {0, 219, 1000, 562}},
        {101, 57, {0, 0, 101, 56}},  // 101 * 9 / 16 rounds down to fit
        {0, 720, {0, 0, 0, 0}},
        {1280, -1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Viewport v = letterbox(c.width, c.height);
        EXPECT_EQ(std::tie(v.x, v.y, v.width, v.height),
                  std::tie(c.expect.x, c.expect.y, c.expect.width, c.expect.height))
            << c.width << "x" << c.height;
        // The empty viewport is left out because a window height of -1 would fail the bounds check
        // even though nothing is drawn.
        if (v.width > 0) {
            EXPECT_LE(v.x + v.width, c.width);
            EXPECT_LE(v.y + v.height, c.height);
        }
    }
}

TEST(RunnerPose, TheStatePicksAMotionThatReadsAtAGlance) {
    struct Case {
        const char* state;
        Motion motion;
    };
    // Left and right states share one motion, so the side is lost here and has to reach poseFor
    // separately, as its last argument.
    const Case cases[] = {
        {"run", Motion::Run},           {"idle", Motion::Idle},
        {"l_dash", Motion::Dash},       {"r_dash", Motion::Dash},
        {"jump", Motion::Jump},         {"slide", Motion::Slide},
        {"l_wall_run", Motion::WallRun}, {"r_wall_run", Motion::WallRun},
        {"land_hit", Motion::Hit},      {"jump_hit", Motion::Hit},
        {"tutorial_block", Motion::Hit}, {"common_attack_fire", Motion::Cast},
        {"igor_special_skill", Motion::Cast}, {"finished", Motion::Run},  // anything else runs
    };
    for (const auto& c : cases) EXPECT_EQ(motionOf(c.state), c.motion) << c.state;

    // What each motion looks like part-way in.
    Pose jump = poseFor(Motion::Jump, 0.55f, 0, 1);
    // 0.55 is well up in the jump and 1.2 is past its end, where the height must be back at zero;
    // a pose that kept following its curve after the end would sink or float.
    EXPECT_GT(jump.bodyHeight, 1.2f) << "a jump half-way is high off the ground";
    EXPECT_NEAR(poseFor(Motion::Jump, 1.2f, 0, 1).bodyHeight, 0, 1e-3) << "and lands again";
    Pose slide = poseFor(Motion::Slide, 0.5f, 0, 1);
    EXPECT_GT(slide.crouch, 0.95f);
    EXPECT_LT(slide.lean, -60) << "a slide lies back";
    EXPECT_NEAR(poseFor(Motion::Slide, 1.5f, 0, 1).crouch, 0, 1e-3) << "and stands up after it";
    // The two wall-run calls differ only in the sign of the last argument, and the roll has to
    // change sign with it.
    EXPECT_GT(poseFor(Motion::WallRun, 0, 0, 1).roll, 0);
    EXPECT_LT(poseFor(Motion::WallRun, 0, 0, -1).roll, 0) << "a wall run tilts towards its wall";
    EXPECT_LT(poseFor(Motion::Hit, 0.1f, 0, 1).lean, 0) << "a hit runner reels back";
    EXPECT_GT(poseFor(Motion::Cast, 0.5f, 0, 1).armsUp, 0.99f) << "a cast raises the arms";
    EXPECT_EQ(poseFor(Motion::Idle, 0.5f, 0.2f, 1).bodyHeight, 0);
}

// Compares red, green and blue within a small tolerance, because scaled palette colours are
// computed floats. Alpha is ignored, and an empty list has no colour.
bool hasColour(const std::vector<Instance>& list, engine::Color c) {
    return std::any_of(list.begin(), list.end(), [&](const Instance& i) {
        return std::abs(i.color.r - c.r) < 1e-4f && std::abs(i.color.g - c.g) < 1e-4f && std::abs(i.color.b - c.b) < 1e-4f;
    });
}

TEST(CoursePieces, EachKindIsDrawnInTheColourThatSaysWhatToDo) {
    struct Case {
        const char* tag;
        const char* name;
        engine::Color colour;  // a part in this colour
        bool glows;
    };
    // The tag alone does not settle the look: two Land_Obstacle pieces differ by name, and so do
    // the plain and the burning Hit_Obstacle. Only the burning wall may add to the glow list, so
    // the others also check that it stays empty.
    const Case cases[] = {
        {"Land_Obstacle", "a_1", palette::kBarRed, false},     // a striped bar: jump
        {"Land_Obstacle", "e_1", palette::kCrate, false},      // a crate: break it
        {"Slide_Obstacle", "s_1", palette::kOverhead, false},  // an overhead bar: slide
        {"Hit_Obstacle", "h_1", palette::kWall, false},        // a wall: change lane
        {"Hit_Obstacle", "f_1", palette::scaled(palette::kWall, 0.55f), true},  // burning
        {"Wall_Run", "w_1", palette::kNeon, false},
        {"Untagged", "b_1", palette::kSpeedPad, false},  // speed pads go by name
        {"EndScene", "End", palette::kBanner, false},
    };
    for (const auto& c : cases) {
        SceneDraw out;
        addPiece(out, c.tag, c.name, {2.75f, 0.5f, 40}, {2, 1, 1}, 0.3f);
        EXPECT_TRUE(hasColour(out.boxes, c.colour)) << c.tag << " " << c.name;
        EXPECT_EQ(!out.glows.empty(), c.glows) << c.tag << " " << c.name;
        // Column 3 of a glm model matrix holds the translation. The piece was placed at z 40, so
        // each of its boxes must have its centre within 2 units of that along the course.
        for (const auto& b : out.boxes)
            EXPECT_LT(std::abs(b.model[3].z - 40), 2.0f) << c.tag << " " << c.name << " has a part away from it";
    }
    for (const char* marker : {"StableY", "TutorialEvent", "BossSpawn", "BossFinish"}) {
        SceneDraw out;
        addPiece(out, marker, "m", {0, 0, 0}, {1, 1, 1}, 0);
        EXPECT_TRUE(out.boxes.empty() && out.glows.empty()) << marker << " is a marker, never seen";
    }
}

TEST(Culling, OnlyWhatTheCameraSeesIsDrawn) {
    CameraView camera;  // at (0, 3, -6) looking down +z
    glm::mat4 vp = camera.viewProjection(16.0f / 9.0f);
    struct Case {
        const char* what;
        glm::vec3 at;
        float size;
        bool seen;
    };
    // The last two cases catch a test made on centres alone. The box at z -9 with size 12 reaches
    // to z -3, in front of the camera at z -6; the one at x -14 with size 10 reaches in to x -9.
    const Case cases[] = {
        {"ahead on the road", {0, 0, 20}, 1, true},
        {"behind the camera", {0, 0, -20}, 1, false},
        {"far off to the side", {80, 0, 10}, 1, false},
        {"beyond the far plane", {0, 0, 500}, 1, false},
        {"a big box whose centre is behind but which reaches ahead", {0, 0, -9}, 12, true},
        {"just outside the left edge but wide enough to poke in", {-14, 0, 5}, 10, true},
    };
    SceneDraw scene;
    for (const auto& c : cases) scene.boxes.push_back({boxAt(c.at, glm::vec3(c.size)), {1, 1, 1, 1}});
    std::vector<Instance> seen;
    cullTo(scene.boxes, vp, seen);
    for (const auto& c : cases) {
        // Survivors are recognised by their exact translation, so each case needs a position of
        // its own; two cases at one place would vouch for each other.
        bool kept = std::any_of(seen.begin(), seen.end(), [&](const Instance& i) { return glm::vec3(i.model[3]) == c.at; });
        EXPECT_EQ(kept, c.seen) << c.what;
    }
}

// The texts join log lines with no separator, so the split has to come from the lines added
// beforehand, matched from the newest back towards the oldest.
TEST(LogLines, ACopyOfTheLogShowsItsNewestLinesOneALine) {
    LogLines log;
    for (const char* line : {"start", "signed in", "status pre-data", "status suc-data", "Got Date!", "ready"})
        log.add(line);
    struct Case {
        const char* text;
        const char* shown;  // nullptr: left as it is
    };
    // In the "never saw" case, "ready", "Got Date!" and "status suc-data" match from the end in
    // turn; what is left fits no remembered line and is dropped. That is allowed because several
    // lines matched. A single match counts only when it is the whole text, so "ready" passes and
    // "someone said ready" does not.
    const Case cases[] = {
        {"startsigned instatus pre-datastatus suc-dataGot Date!ready",
         "status pre-data\nstatus suc-data\nGot Date!\nready"},  // newest four, newest last
        {"Got Date!ready", "Got Date!\nready"},                   // the whole text is log lines
        {"ready", "ready"},
        {"older lines we never sawstatus suc-dataGot Date!ready", "status suc-data\nGot Date!\nready"},
        {"someone said ready", nullptr},  // ends like a line, but only one: an ordinary text
        {"Got Date!", nullptr},           // not the newest line
        {"Press to start", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        auto shown = log.asLines(c.text);
        if (c.shown) {
            // An assertion that stops the test, since the next line dereferences the optional.
            ASSERT_TRUE(shown) << c.text;
            EXPECT_EQ(*shown, c.shown) << c.text;
        } else {
            EXPECT_FALSE(shown) << c.text << " became " << shown.value_or("");
        }
    }
}

TEST(SynthesisedSound, EveryClipTheGamePlaysHasASoundOfItsKind) {
    struct Case {
        const char* clip;
        SoundKind kind;
    };
    // Many names contain words of two kinds, so the order in which kinds are tried matters:
    // Fire_Impact_1 is a hit and not fire, Fire_Spell_1 is fire and not a spell, ShadowCastAll is
    // shadow, and BossHitGlobal_1 is a voice and not a hit. A new rule placed too early would
    // steal such clips.
    const Case cases[] = {
        {"LuckyBoxOpen", SoundKind::BoxOpen},     {"SpeedPickUp", SoundKind::PickUp},
        {"Fire_Impact_1", SoundKind::Hit},        {"Ice_Impact_3", SoundKind::Hit},
        {"Debris_2", SoundKind::Hit},             {"Igor_Ground_Crack", SoundKind::Hit},
        {"FireAllBurst", SoundKind::Fire},        {"Fire_Spell_1", SoundKind::Fire},
        {"FrostAllBurst", SoundKind::Ice},        {"Ice_Spell_2", SoundKind::Ice},
        {"Electric_Spell_1", SoundKind::Electric}, {"Shadow_2", SoundKind::Shadow},
        {"ShadowCastAll", SoundKind::Shadow},     {"Cast_1", SoundKind::Spell},
        {"ChainHold", SoundKind::Spell},          {"Eva_Eagle", SoundKind::Spell},
        {"Taiga_Slash", SoundKind::Spell},        {"Burning_1", SoundKind::Burning},
        {"Danger_Warning", SoundKind::Warning},   {"IntroWhoosh", SoundKind::Whoosh},
        {"EvaVoiceENG_1", SoundKind::Voice},      {"DwayneWinTR", SoundKind::Voice},
        {"BossHitGlobal_1", SoundKind::Voice},    {"BossDeathENG", SoundKind::Voice},
        {"igor_Announcement", SoundKind::Voice},
    };
    constexpr int kRate = 22050;
    std::set<std::vector<std::int16_t>> distinct;
    for (const auto& c : cases) {
        EXPECT_EQ(soundKindOf(c.clip), c.kind) << c.clip;
        Pcm pcm = synthClip(c.clip, kRate);
        EXPECT_EQ(pcm.rate, kRate);
        EXPECT_GT(pcm.seconds(), 0.2f) << c.clip;
        EXPECT_LE(pcm.seconds(), 1.0f) << c.clip << " is short";
        int peak = 0;
        // Widened to int before the absolute value, because -32768 has no positive counterpart in
        // sixteen bits.
        for (auto s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << c.clip << " is heard";
        // Playback falls to silence after the last sample, so a clip that stopped far from zero
        // would make an audible step.
        EXPECT_LT(std::abs(pcm.samples.back()), 2000) << c.clip << " ends without a click";
        distinct.insert(pcm.samples);
    }
    EXPECT_EQ(distinct.size(), std::size(cases)) << "two clips sound the same";
    // Each character speaks in a voice of its own; the boss lowest.
    std::set<float> pitches;
    for (const char* who : {"EvaVoiceENG_1", "IgorVoiceENG_1", "MaryVoiceENG_1", "LilyVoiceENG_1", "DwayneVoiceENG_1",
                            "TaigaVoiceENG_1", "BossVoiceENG_1"})
        pitches.insert(voicePitchOf(who));
    EXPECT_EQ(pitches.size(), 7u);
    // A std::set of floats is kept in ascending order, so its first element is the lowest pitch.
    EXPECT_EQ(*pitches.begin(), voicePitchOf("BossVoiceENG_1"));
}

TEST(SynthesisedSound, MusicLoopsWholeBarsAndEachItemHasItsOwnTune) {
    constexpr int kRate = 22050;
    struct Case {
        const char* item;
        float bpm;
    };
    const Case cases[] = {{"Map1Normal", 132}, {"Map1Boss", 150}, {"Ending", 100}};
    std::set<std::vector<std::int16_t>> distinct;
    for (const auto& c : cases) {
        Pcm pcm = synthMusic(c.item, kRate);
        // A bar is four beats of 60 / bpm seconds. At 132 bpm that is about 1.82 s, so four bars
        // last about 7.27 s; at 150 bpm they last 6.4 s.
        float bars = pcm.seconds() / (4 * 60.0f / c.bpm);
        EXPECT_NEAR(bars, 4.0f, 0.01f) << c.item << " loops on whole bars";
        // The loop's seam jumps no more than the music does from one sample to the next.
        int inside = 0;
        // Finds the largest step between neighbouring samples, which becomes the limit for the
        // step from the last sample back to the first when the loop restarts.
        for (std::size_t i = 1; i < pcm.samples.size(); ++i)
            inside = std::max(inside, std::abs(pcm.samples[i] - pcm.samples[i - 1]));
        EXPECT_LE(std::abs(pcm.samples.back() - pcm.samples.front()), inside) << c.item;
        distinct.insert(pcm.samples);
    }
    EXPECT_EQ(distinct.size(), std::size(cases));
}

}  // namespace
}  // namespace dv::render

namespace dv::render {
namespace {

// The HUD's parts as drawn: a slider's icon rides on its value (the tracker's runners along the
// course), and an icon under a number (a cooldown) steps back so the number reads.
struct HudFixture {
    engine::World world;
    // The world owns the object; the returned reference lets the caller add a component or pass
    // the element as the parent of another.
    engine::SceneObject& element(const char* name, engine::Rect rect, engine::SceneObject* parent = nullptr) {
        auto& o = world.createObject(name, parent);
        o.addComponent<engine::UiRect>(rect);
        return o;
    }
    std::vector<UiCommand> draw() {
        std::vector<UiCommand> out;
        gatherUi(world, 0, out);
        return out;
    }
    // The first disc drawn: an icon's badge ring.
    static const UiCommand* badge(const std::vector<UiCommand>& commands) {
        // The result points into the caller's list, so the list must be kept in a variable for as
        // long as the ring is read. Without any circle the result is null, which the tests assert
        // against first.
        for (const auto& c : commands)
            if (c.kind == UiCommand::Kind::Circle) return &c;
        return nullptr;
    }
};

TEST(HudDrawing, ASlidersIconRidesOnItsValue) {
    struct Case {
        float value, centreX;
    };
    // The track starts at x 100 and is 900 wide for values 0 to 500, so 250 puts the icon's centre
    // at 100 + 900 * 250 / 500 = 550.
    for (const auto& c : {Case{0, 100}, Case{250, 550}, Case{500, 1000}}) {
        HudFixture hud;
        auto& tracker = hud.element("Tracker", {100, 50, 900, 20});
        tracker.addComponent<engine::Slider>(0.0f, 500.0f).setValueWithoutNotify(c.value);
        hud.element("TrackImage", {0, -10, 40, 40}, &tracker).addComponent<engine::Image>("icon_character_eva");
        auto commands = hud.draw();
        const auto* ring = HudFixture::badge(commands);
        ASSERT_TRUE(ring) << "no icon at " << c.value;
        EXPECT_NEAR(ring->rect.x + ring->rect.width / 2, c.centreX, 0.5f) << "at " << c.value;
    }
}

TEST(HudDrawing, AnIconUnderACountdownStepsBack) {
    float alpha[2] = {};
    for (int counting = 0; counting < 2; ++counting) {
        HudFixture hud;
        auto& button = hud.element("UltimateButton", {1740, 620, 160, 160});
        // The image is fully opaque in both passes, so a fainter ring can only come from how the
        // icon is drawn under the countdown.
        hud.element("UltimateSkillSprite", {20, 20, 120, 120}, &button)
            .addComponent<engine::Image>("icon_ultimate_igor", engine::Color{1, 1, 1, 1});
        hud.element("SpecialCountdown", {0, 0, 160, 160}, &button)
            .addComponent<engine::Text>(counting ? "14" : "", 64.0f, engine::TextAlign::Center);
        auto commands = hud.draw();
        const auto* ring = HudFixture::badge(commands);
        ASSERT_TRUE(ring);
        // Kept outside the loop because each pass has its own world and command list, which are
        // gone when the pass ends.
        alpha[counting] = ring->color.a;
    }
    EXPECT_GT(alpha[0], 0.9f) << "the ready icon is drawn in full";
    EXPECT_LT(alpha[1], 0.5f) << "the icon under the countdown stays at full strength";
}

}  // namespace
}  // namespace dv::render
