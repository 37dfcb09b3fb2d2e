#include "render/sound_mixer.h"

#include <algorithm>
#include <cstdlib>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/audio_log.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/music_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/containers/preference_keys.h"
#include "render/sound_synth.h"

namespace dv::render {

namespace {
constexpr int kRate = 22050;
constexpr int kChannels = 24;
constexpr int kMusicChannels = 2;  // the playing track and one fading out under it

// A looping play lasts while it is still its source's current play.
bool loopGoesOn(const engine::SoundPlay& p) {
    auto* source = p.source.get();
    return source && source->currentPlay() == p.seq;
}

int mixVolume(float volume) { return std::clamp(static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME); }

// "" (not yet filled in by the login) counts as on, as the game's own default is.
bool switchedOn(engine::World& world, const PrefKeys::Key& key) { return PrefKeys::text(world.prefs(), key) != "off"; }

bool openDevice(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Mono 16-bit as asked: SDL converts for the device, so the synthesised samples fit as they are.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

struct SoundMixer::Chunk {
    Pcm pcm;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

SoundMixer::SoundMixer() = default;

SoundMixer::~SoundMixer() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundMixer::open(std::string& error) {
    std::string why;
    if (!openDevice(why)) {
        log::info("sound", "no sound device ({}); playing to SDL's dummy driver", why);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!openDevice(why)) {
            error = "cannot open even the dummy sound driver: " + why;
            return false;
        }
    }
    open_ = true;
    rate_ = kRate;
    if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannels);  // channels 0 and 1 never take a clip
    for (const char* item : {"Map1Normal", "Map1Boss", "Ending"}) chunk(item, true);
    log::info("sound", "mixer open on the {} driver", driver_);
    return true;
}

SoundMixer::Chunk& SoundMixer::chunk(const std::string& name, bool music) {
    auto& slot = chunks_[(music ? "music:" : "clip:") + name];
    if (!slot) {
        slot = std::make_unique<Chunk>();
        slot->pcm = music ? synthMusic(name, rate_) : synthClip(name, rate_);
        slot->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(slot->pcm.samples.data()),
                                        static_cast<Uint32>(slot->pcm.samples.size() * sizeof(std::int16_t)));
    }
    return *slot;
}

void SoundMixer::record(PlayedSound::Kind kind, const std::string& name, bool loop) {
    played_.push_back({kind, name, loop});
    log::info("sound", "played {} {}{}", kind == PlayedSound::Kind::Music ? "music" : "clip", name, loop ? ", looping" : "");
}

std::vector<std::string> SoundMixer::looping() const {
    std::vector<std::string> out;
    for (const auto& [channel, loop] : loops_) out.push_back(loop.play.clip);
    return out;
}

// A looping clip stops with its source (stopped, played again, switched off, gone), or with
// the sound. The log says how long the mixer kept it going, or that it had ended by itself.
void SoundMixer::stopEndedLoops(bool soundOn, double now) {
    std::erase_if(loops_, [&](const auto& kv) {
        const auto& [channel, loop] = kv;
        if (soundOn && loopGoesOn(loop.play)) return false;
        bool stillPlaying = Mix_Playing(channel) != 0;
        Mix_HaltChannel(channel);
        played_.push_back({PlayedSound::Kind::LoopStopped, loop.play.clip, true});
        double pass = static_cast<double>(chunk(loop.play.clip, false).pcm.samples.size()) / rate_;
        if (stillPlaying)
            log::info("sound", "stopped looping clip {} after {:.1f} s, passes of {:.2f} s", loop.play.clip,
                      now - loop.since, pass);
        else
            log::warning("sound", "looping clip {} had ended by itself", loop.play.clip);
        return true;
    });
}

void SoundMixer::update(engine::World& world) {
    if (!open_) return;
    bool soundOn = switchedOn(world, PrefKeys::Sound);
    stopEndedLoops(soundOn, world.clock().realTime());
    playClips(world, soundOn);
    playMusic(world, switchedOn(world, PrefKeys::Music));
}

// Clips start once their delay has passed; muted and silent ones, and all with the sound off,
// are heard by no one and not played.
void SoundMixer::playClips(engine::World& world, bool soundOn) {
    auto& log = world.system<engine::AudioLog>();
    if (log.total() != lastSeq_) {
        for (auto& p : log.since(lastSeq_)) pending_.push_back(std::move(p));
        lastSeq_ = log.total();
    }
    const double now = world.clock().realTime();
    std::erase_if(pending_, [&](const engine::SoundPlay& p) {
        if (p.startsAt > now + 1e-6) return false;
        if (!soundOn || p.muted || p.volume <= 0) return true;
        if (p.loop && !loopGoesOn(p)) return true;  // its source stopped before it began
        Chunk& c = chunk(p.clip, false);
        int channel = c.chunk ? Mix_PlayChannel(-1, c.chunk, p.loop ? -1 : 0) : -1;
        if (channel < 0) return true;  // every channel busy: this one is dropped
        Mix_Volume(channel, mixVolume(p.volume));
        if (p.loop) loops_[channel] = {p, now};
        record(PlayedSound::Kind::Clip, p.clip, p.loop);
        return true;
    });
}

void SoundMixer::playMusic(engine::World& world, bool musicOn) {
    auto& music = world.system<engine::MusicManager>();
    std::vector<engine::MusicManager::Track> tracks;
    if (musicOn) tracks = music.tracks();
    std::erase_if(tracks, [](const auto& t) { return t.waiting; });
    // Tracks that ended (or the music switched off) stop.
    std::erase_if(musicChannels_, [&](const auto& kv) {
        bool live = std::any_of(tracks.begin(), tracks.end(), [&](const auto& t) { return t.start == kv.first; });
        if (!live) Mix_HaltChannel(kv.second);
        return !live;
    });
    for (const auto& t : tracks) {
        auto at = musicChannels_.find(t.start);
        if (at == musicChannels_.end()) {
            int channel = -1;
            for (int ch = 0; ch < kMusicChannels && channel < 0; ++ch)
                if (std::none_of(musicChannels_.begin(), musicChannels_.end(),
                                 [ch](const auto& kv) { return kv.second == ch; }))
                    channel = ch;
            Chunk& c = chunk(t.clip, true);
            if (channel < 0 || !c.chunk || Mix_PlayChannel(channel, c.chunk, -1) < 0) continue;
            at = musicChannels_.emplace(t.start, channel).first;
            record(PlayedSound::Kind::Music, t.name);
        }
        Mix_Volume(at->second, mixVolume(t.volume * music.globalVolume()));
        if (music.isPaused()) Mix_Pause(at->second);
        else Mix_Resume(at->second);
    }
}

}  // namespace dv::render
