// Music with fades, audio sources and particle effects, by World::tick.
#include <gtest/gtest.h>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_log.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/music_manager.h"
#include "engine/audio/particle_effect.h"
#include "engine/world.h"

using namespace dv::engine;

namespace {
// Ticks whole frames, so a length that is not a multiple of the frame is rounded up: 0.03 s takes
// two ticks of 0.02. The 1e-9 keeps rounding error in t from adding an extra frame.
void run(World& w, double seconds, double frame = 0.02) {
    for (double t = 0; t < seconds - 1e-9; t += frame) w.tick(frame);
}
}  // namespace

TEST(MusicManager, StopWithFadeOutReachesZeroAtTheFadeTimeInRealTime) {
    // The fade runs in real time: the tutorial's slow motion must not stretch it.
    for (float timeScale : {1.0f, 0.2f}) {
        World w;
        w.clock().setTimeScale(timeScale);
        auto& music = w.system<MusicManager>();
        music.addItem("Map1Normal");
        ASSERT_TRUE(music.play("Map1Normal", 0.8f));
        run(w, 1.0);
        // The fade starts from the track's own volume of 0.8, so after 1 s of the 2 s it stands at
        // 0.4. Counted in game time at scale 0.2, only 0.2 s would have passed by then.
        music.stop("Map1Normal", 2.0f);
        EXPECT_TRUE(music.isFadingOut("Map1Normal"));
        run(w, 1.0);
        EXPECT_NEAR(music.volume("Map1Normal"), 0.4f, 1e-3) << "scale " << timeScale;
        EXPECT_TRUE(music.isPlaying("Map1Normal"));
        // One frame short of the end, 1.98 s into the fade, about 0.8 * 0.02 / 2 = 0.008 is left.
        // The next frame must bring exactly 0 and drop the track from the list.
        run(w, 0.98);
        EXPECT_GT(music.volume("Map1Normal"), 0.0f) << "scale " << timeScale;
        run(w, 0.02);
        EXPECT_EQ(music.volume("Map1Normal"), 0.0f) << "scale " << timeScale;
        EXPECT_FALSE(music.isPlaying("Map1Normal")) << "scale " << timeScale;
        EXPECT_TRUE(music.tracks().empty());
    }
}

TEST(MusicManager, OneItemAtATimeWithGlobalVolumePauseAndDelay) {
    World w;
    auto& music = w.system<MusicManager>();
    for (const char* item : {"MainTheme", "Map1Normal", "Map1Boss", "Ending"}) music.addItem(item);
    EXPECT_FALSE(music.play("NoSuchItem"));

    music.play("Map1Normal", 1.0f);
    // The global volume multiplies the track's own: 1.0 * 0.4 = 0.4.
    music.setGlobalVolume(0.4f);
    EXPECT_FLOAT_EQ(music.audibleVolume("Map1Normal"), 0.4f);
    // Paused before any tick has run, so the position must still be exactly 0 a second later, and
    // 0.5 s after resuming it reads 0.5.
    music.pauseAll();
    EXPECT_EQ(music.audibleVolume("Map1Normal"), 0.0f);
    run(w, 1.0);
    EXPECT_EQ(music.tracks().at(0).position, 0.0) << "a paused track does not advance";
    music.resumeAll();
    run(w, 0.5);
    EXPECT_NEAR(music.tracks().at(0).position, 0.5, 1e-4);

    // The boss music replaces the race music at once; a fading track finishes its fade.
    music.play("Map1Boss", 1.0f);
    EXPECT_FALSE(music.isPlaying("Map1Normal"));
    music.stop("Map1Boss", 1.5f);
    // The last argument is a delay. Ending starts at 0.5 s, while Map1Boss is a third of the way
    // through its 1.5 s fade, so for a while both count as playing.
    music.play("Ending", 1.0f, 0.5f);
    EXPECT_TRUE(music.isFadingOut("Map1Boss"));
    EXPECT_FALSE(music.isPlaying("Ending")) << "still in its delay";
    run(w, 0.5);
    EXPECT_TRUE(music.isPlaying("Ending"));
    EXPECT_TRUE(music.isPlaying("Map1Boss"));
    // Now 1.5 s after the stop: the boss fade is over and Ending plays on alone.
    run(w, 1.0);
    EXPECT_FALSE(music.isPlaying("Map1Boss"));
    EXPECT_TRUE(music.isPlaying("Ending"));
    music.stopAll(1.0f);
    run(w, 1.0);
    EXPECT_TRUE(music.tracks().empty());
}

TEST(AudioSource, PlaysForItsClipLengthAndRecordsEveryPlay) {
    World w;
    w.system<AudioClips>().add("pickup", 0.5f);
    auto& src = w.createObject("Sound").addComponent<AudioSource>("pickup");
    src.volume = 0.7f;
    ASSERT_TRUE(src.play());
    EXPECT_TRUE(src.isPlaying());
    // 0.48 s lies just inside the 0.5 s clip and the next two frames reach 0.52 s, so the end is
    // pinned down to within two frames.
    run(w, 0.48);
    EXPECT_TRUE(src.isPlaying());
    run(w, 0.04);
    EXPECT_FALSE(src.isPlaying());

    // A clip nobody registered plays for the default length.
    src.clip = "unknown";
    src.mute = true;
    // The sound starts 0.25 s from now. After 1.2 s it has played for 0.95 s and after 1.3 s for
    // 1.05 s, so the two checks put the default length close to one second.
    src.playDelayed(0.25f);
    run(w, 1.2);
    EXPECT_TRUE(src.isPlaying());
    run(w, 0.1);
    EXPECT_FALSE(src.isPlaying());

    // Switched off, it plays nothing and records nothing.
    src.setEnabled(false);
    EXPECT_FALSE(src.play());
    // Counts the immediate and the delayed play; the refused one adds nothing here or in the log.
    EXPECT_EQ(src.playCount(), 2);

    auto& log = w.system<AudioLog>();
    ASSERT_EQ(log.recent().size(), 2u);
    EXPECT_EQ(log.recent()[0].clip, "pickup");
    EXPECT_FLOAT_EQ(log.recent()[0].volume, 0.7f);
    EXPECT_FALSE(log.recent()[0].muted);
    // A muted play is logged like any other, only marked as muted.
    EXPECT_TRUE(log.recent()[1].muted);
    // The log holds the time the sound begins, not the time of the call: the second call came at
    // 0.52 s and its delay adds 0.25 s.
    EXPECT_NEAR(log.recent()[1].startsAt - log.recent()[0].startsAt, 0.52 + 0.25, 1e-6);
    EXPECT_EQ(log.since(1).size(), 1u);
}

TEST(ParticleEffect, PlayStopAndEveryEffectInsideAnObject) {
    World w;
    auto& root = w.createObject("Shield");
    auto& a = root.addComponent<ParticleEffect>();
    auto& child = w.createObject("Sparks", &root);
    auto& b = child.addComponent<ParticleEffect>();
    auto& hidden = w.createObject("Hidden", &root);
    hidden.setActive(false);
    auto& c = hidden.addComponent<ParticleEffect>();
    // Both effects began playing when they were created. Stopping them first means that playAll
    // really has to start them, which the play count of 2 for a confirms.
    a.stop();
    b.stop();
    a.duration = 1.0f;
    b.loop = true;

    // Reaches the root's own effect and the child's, but skips the one on the inactive object,
    // hence 2 and not 3.
    EXPECT_EQ(ParticleEffect::playAll(root), 2);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    EXPECT_FALSE(c.isPlaying());
    EXPECT_TRUE(a.play()) << "already playing: goes on";
    EXPECT_EQ(a.playCount(), 2) << "once on creation (play on awake), once by playAll";
    // One frame beyond a's duration of 1 s; b, which loops, must be unaffected.
    run(w, 1.02);
    EXPECT_FALSE(a.isPlaying()) << "its one-second emission is over";
    EXPECT_TRUE(b.isPlaying()) << "loops until stopped";
    // Called on the root, yet it must stop the effect on the child object too.
    ParticleEffect::stopAll(root);
    EXPECT_FALSE(b.isPlaying());
}
