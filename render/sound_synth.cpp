/*
 * Builds sounds as numbers from nothing but a name and a sample rate. For a clip, the name is
 * sorted into a kind by the words in it and hashed; the recipe of that kind then adds notes to a
 * float buffer, with the hash choosing its small variations. For music, the name picks tempo,
 * root, chords and mode, and a fixed sixteenth-note pattern fills four bars. Both paths end by
 * squeezing the buffer into 16-bit samples. Nothing is kept between calls and the noise is seeded
 * from the hash, so the same name and rate give the same sound again.
 */
#include "render/sound_synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace dv::render {

namespace {
constexpr float kTau = 6.2831853f;

// Case matters here, unlike in startsWithName: the "ice" inside "Voice" does not count as "Ice".
bool has(std::string_view s, std::string_view w) { return s.find(w) != std::string_view::npos; }

// 32-bit FNV-1a. The multiplication is meant to wrap, and the cast keeps the result the same
// whether plain char is signed or not.
std::uint32_t hashOf(std::string_view s) {
    std::uint32_t h = 2166136261U;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619U;
    return h;
}

// The characters whose names start voice clips, with their voices' pitch.
struct VoiceOf {
    std::string_view name;
    float pitch;
};
constexpr std::array<VoiceOf, 8> kVoices{{{"Boss", 70},
                                          {"Dwayne", 95},
                                          {"Igor", 110},
                                          {"Taiga", 130},
                                          {"Yakuza", 130},
                                          {"Eva", 220},
                                          {"Mary", 240},
                                          {"Lily", 265}}};

bool startsWithName(std::string_view clip, std::string_view name) {
    // Needs at least one character after the name, because voiceOf reads the one that follows it.
    if (clip.size() <= name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(clip[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// "EvaVoiceENG_1", "BossHitGlobal_2": a character's name straight followed by a capital; and a
// character's announcement ("igor_Announcement"). "Igor_Ground_Crack" is Igor's skill, not his voice.
const VoiceOf* voiceOf(std::string_view clip) {
    for (const auto& v : kVoices) {
        if (!startsWithName(clip, v.name)) continue;
        if (std::isupper(static_cast<unsigned char>(clip[v.name.size()])) || has(clip, "Announcement")) return &v;
    }
    return nullptr;
}

// Equal temperament: note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz.
float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// A float buffer the recipes add notes into, then turned into 16-bit samples.
class Mix {
  public:
    // A looping mix wraps the tails of its last notes round to its start, so the loop has no seam.
    Mix(int rate, float seconds, std::uint32_t seed, bool loop = false)
        : rate_(rate), buffer_(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.0f), noise_(seed | 1),
          loop_(loop) {}

    // One note from `at` for `length` seconds, gliding from `from` to `to` Hz, with a short
    // attack and an exponential decay (`decay` per second; 0 holds the level).
    void note(float at, float length, float from, float to, Wave wave, float level, float decay = 0,
              float attack = 0.005f, float vibrato = 0) {
        auto first = static_cast<std::size_t>(std::max(0.0f, at) * static_cast<float>(rate_));
        auto count = static_cast<std::size_t>(length * static_cast<float>(rate_));
        float phase = 0;
        // The fade-out takes 30 ms, or 30% of a shorter note: a 0.03 s crackle fades over its last
        // 9 ms.
        const float release = std::min(0.03f, length * 0.3f);
        // A one-shot mix cuts a note at the end of the buffer; a looping one plays it in full and
        // the index below wraps.
        for (std::size_t i = 0; i < count && (loop_ || first + i < buffer_.size()); ++i) {
            float t = static_cast<float>(i) / static_cast<float>(rate_);
            float f = from + (to - from) * (t / length);
            // Vibrato swings six times a second and is a fraction of the frequency: 0.05 means 5%
            // up and down.
            if (vibrato > 0) f *= 1 + vibrato * std::sin(kTau * 6 * t);
            // Phase is counted in cycles and summed sample by sample, so a gliding frequency bends
            // the wave without jumps.
            phase += f / static_cast<float>(rate_);
            // Keeps phase in 0 to 1, the range the square, triangle and saw formulas in sample()
            // rely on.
            phase -= std::floor(phase);
            // Attack ramp, decay and release ramp multiplied together. Starting from zero and
            // fading towards it at the end avoids clicks. With decay 7 the level is about half
            // after 0.1 s.
            float env = std::min(1.0f, t / attack) * std::exp(-decay * t) * std::min(1.0f, (length - t) / release);
            buffer_[(first + i) % buffer_.size()] += level * env * sample(wave, phase);
        }
    }
    // A vowel-like blip: a buzzing source at `pitch` shaped by two formants.
    void vowel(float at, float length, float pitch, float pitchEnd, float formant1, float formant2, float level) {
        note(at, length, pitch, pitchEnd, Wave::Saw, level * 0.35f, 2, 0.02f, 0.01f);
        // Each harmonic is weighted by its distance from the two formants, the second counting
        // 0.6. At pitch 130 with formants 800 and 1200, harmonic 6 (780 Hz) weighs about 1.03,
        // while harmonic 2 (260 Hz) is near zero and skipped. Both ends of the glide are
        // multiplied by k, so the harmonics stay in tune with each other.
        for (float k = 1; k <= 12; ++k) {
            float harmonic = pitch * k;
            float weight = std::exp(-std::pow((harmonic - formant1) / 180.0f, 2.0f)) +
                           0.6f * std::exp(-std::pow((harmonic - formant2) / 260.0f, 2.0f));
            if (weight > 0.02f)
                note(at, length, harmonic, pitchEnd * k, Wave::Sine, level * 0.5f * weight, 2, 0.02f, 0.01f);
        }
    }
    Pcm finish(float gain = 1) const {
        Pcm out;
        out.rate = rate_;
        out.samples.reserve(buffer_.size());
        // tanh bends loud sums smoothly instead of letting them overflow: the result stays within
        // 30000 either way, which fits 16 bits. A sum of 1.0 comes out near 22800.
        for (float s : buffer_) out.samples.push_back(static_cast<std::int16_t>(std::tanh(s * gain) * 30000.0f));
        return out;
    }
    float length() const { return static_cast<float>(buffer_.size()) / static_cast<float>(rate_); }

  private:
    float sample(Wave wave, float phase) {
        switch (wave) {
            case Wave::Sine: return std::sin(kTau * phase);
            case Wave::Square: return phase < 0.5f ? 0.6f : -0.6f;
            case Wave::Triangle: return 4 * std::fabs(phase - 0.5f) - 1;
            case Wave::Saw: return 2 * phase - 1;
            case Wave::Noise:
                // A linear congruential step that wraps at 32 bits. Noise ignores the phase, which
                // is why recipes pass 0 for its frequencies.
                noise_ = noise_ * 1664525U + 1013904223U;
                // Uses the upper 24 bits, which a float holds exactly, and maps them to -1 up to
                // just under 1.
                return static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f;
        }
        return 0;
    }
    int rate_;
    std::vector<float> buffer_;
    // Carried from one noise note to the next, so adding or reordering noise notes changes how the
    // later ones sound.
    std::uint32_t noise_;
    bool loop_;
};

// A major arpeggio, one note each 60 ms, closed by a soft sine two octaves above the root. The
// hash moves the key by up to two semitones.
void boxOpen(Mix& m, std::uint32_t h) {
    const float root = 72 + static_cast<float>(h % 3);
    const float steps[] = {0, 4, 7, 12, 16};
    for (int i = 0; i < 5; ++i)
        m.note(0.06f * i, 0.22f, midi(root + steps[i]), midi(root + steps[i]), Wave::Square, 0.35f, 7);
    m.note(0.30f, 0.25f, midi(root + 24), midi(root + 24), Wave::Sine, 0.25f, 9);
}

// Ignores the hash and has no noise, so clips of this kind sound alike.
void pickUp(Mix& m, std::uint32_t) {
    m.note(0, 0.25f, 400, 1600, Wave::Square, 0.3f, 6);
    m.note(0.05f, 0.25f, 800, 2400, Wave::Triangle, 0.25f, 8);
}

// A sine dropping to 38 Hz under a very short noise click. soundKindOf tests for hits before
// elements, so a fiery or icy hit arrives here and gets its element as an extra layer.
void hit(Mix& m, std::uint32_t h, std::string_view clip) {
    float base = 110 + static_cast<float>(h % 30);
    m.note(0, 0.35f, base, 38, Wave::Sine, 0.9f, 9, 0.002f);
    m.note(0, 0.06f, 0, 0, Wave::Noise, 0.5f, 40, 0.001f);
    if (has(clip, "Fire")) m.note(0.02f, 0.3f, 0, 0, Wave::Noise, 0.2f, 10);
    if (has(clip, "Ice")) m.note(0.01f, 0.3f, 1800, 1750, Wave::Sine, 0.25f, 12);
}

void fire(Mix& m, std::uint32_t h) {
    m.note(0, 0.6f, 0, 0, Wave::Noise, 0.35f, 3, 0.08f);
    m.note(0, 0.6f, 90 + static_cast<float>(h % 20), 180, Wave::Saw, 0.3f, 3, 0.05f);
    m.note(0.1f, 0.4f, midi(60), midi(67), Wave::Square, 0.12f, 5);
}

// Notes start 70 ms apart but last half a second, so they ring over each other.
void ice(Mix& m, std::uint32_t h) {
    const float root = 84 + static_cast<float>(h % 4);
    const float steps[] = {0, 7, 11, 14};
    for (int i = 0; i < 4; ++i)
        m.note(0.07f * i, 0.5f, midi(root + steps[i]), midi(root + steps[i]), Wave::Sine, 0.3f, 5, 0.002f);
}

void electric(Mix& m, std::uint32_t h) {
    float f = 180 + static_cast<float>(h % 60);
    for (int i = 0; i < 4; ++i) m.note(0.09f * i, 0.08f, f * 2, f, Wave::Square, 0.35f, 10, 0.002f, 0.05f);
    m.note(0, 0.4f, 0, 0, Wave::Noise, 0.08f, 8);
}

// Two saws 1% apart beat against each other: from the lowest root, about three times a second at
// the start, slowing as the pitch falls.
void shadow(Mix& m, std::uint32_t h) {
    float f = midi(50 + static_cast<float>(h % 5));
    m.note(0, 0.7f, f * 2, f, Wave::Saw, 0.25f, 2.5f, 0.04f);
    m.note(0, 0.7f, f * 2.02f, f * 1.01f, Wave::Saw, 0.2f, 2.5f, 0.04f);
}

// Root, pattern and pace come from different parts of the hash, so they vary almost independently.
// At the slowest pace the last note starts at 0.30 s and ends at 0.48 s.
void spell(Mix& m, std::uint32_t h) {
    static constexpr float kPatterns[3][6] = {{0, 7, 12, 19, 24, 19}, {0, 4, 7, 12, 7, 4}, {12, 7, 3, 7, 12, 15}};
    const float root = 62 + static_cast<float>(h % 11);
    const auto& steps = kPatterns[(h >> 4) % 3];
    const float pace = 0.04f + 0.01f * static_cast<float>((h >> 8) % 3);
    for (int i = 0; i < 6; ++i)
        m.note(pace * static_cast<float>(i), 0.18f, midi(root + steps[i]), midi(root + steps[i]), Wave::Triangle, 0.35f, 9);
}

void burning(Mix& m, std::uint32_t h) {
    m.note(0, 0.8f, 0, 0, Wave::Noise, 0.12f, 2, 0.1f);
    // Two hash bits push each crackle 0 to 30 ms off the 90 ms grid, which keeps it from sounding
    // like a steady beat.
    for (int i = 0; i < 8; ++i)
        m.note(0.09f * i + 0.01f * static_cast<float>((h >> i) & 3), 0.03f, 0, 0, Wave::Noise, 0.5f, 60, 0.001f);
}

void warning(Mix& m, std::uint32_t) {
    for (int i = 0; i < 4; ++i) m.note(0.16f * i, 0.15f, i % 2 ? 660 : 880, i % 2 ? 660 : 880, Wave::Square, 0.3f);
}

void whoosh(Mix& m, std::uint32_t) {
    m.note(0, 0.9f, 0, 0, Wave::Noise, 0.3f, 0, 0.4f);
    m.note(0, 0.9f, 200, 900, Wave::Sine, 0.15f, 0, 0.3f);
}

// Three to five syllables around the character's pitch; wins rise, losses and deaths fall.
void voice(Mix& m, std::uint32_t h, std::string_view clip, float pitch) {
    static constexpr float kVowels[][2] = {{800, 1200}, {400, 2000}, {300, 2300}, {500, 900}, {650, 1700}};
    int syllables = 3 + static_cast<int>(h % 3);
    // The rising words are tested first, so they win if a name holds both sorts. The change is 6%
    // of the base pitch per syllable.
    float slope = has(clip, "Win") || has(clip, "Starting") ? 0.06f : (has(clip, "Lose") || has(clip, "Death") ? -0.06f : 0);
    float at = 0;
    for (int i = 0; i < syllables; ++i) {
        const auto& v = kVowels[(h >> (3 * i)) % 5];
        float p = pitch * (1 + slope * static_cast<float>(i)) * (1 + 0.08f * static_cast<float>((h >> (2 * i)) % 3));
        // At most 0.15 s each: five syllables with four gaps of 0.03 s take 0.87 s of the 0.95 s
        // that synthClip gives a voice.
        float len = 0.10f + 0.025f * static_cast<float>((h >> i) % 3);  // five fit in the clip
        m.vowel(at, len, p, p * 0.95f, v[0], v[1], 0.6f);
        at += len + 0.03f;
    }
}

// Race music: four bars of sixteenths, a square lead over a triangle bass and a noise hat.
struct Tune {
    float bpm;
    float root;
    std::array<int, 4> chords;  // scale steps from the root, one a bar
    bool minor;
};

Tune tuneOf(std::string_view item) {
    if (has(item, "Boss")) return {150, 45, {0, 5, 3, 4}, true};
    if (has(item, "Ending")) return {100, 48, {0, 3, 4, 0}, false};
    if (has(item, "Normal")) return {132, 48, {0, 5, 3, 4}, false};
    std::uint32_t h = hashOf(item);
    // Any other item gets 110 to 149 bpm and a root from 45 to 51, with the low hash bit choosing
    // the mode.
    return {110 + static_cast<float>(h % 40), 45 + static_cast<float>(h % 7), {0, 3, 4, 0}, (h & 1) != 0};
}
}  // namespace

// The first match wins, so the order is part of the rule. Voices come first, which makes
// "BossHitGlobal_2" a voice and not a hit; hits and burning come before the elements, so "Fire" in
// such a name does not decide. Names that match nothing become spells.
SoundKind soundKindOf(std::string_view clip) {
    if (voiceOf(clip)) return SoundKind::Voice;
    if (has(clip, "Box")) return SoundKind::BoxOpen;
    if (has(clip, "PickUp")) return SoundKind::PickUp;
    if (has(clip, "Impact") || has(clip, "Debris") || has(clip, "Crack") || has(clip, "Hit")) return SoundKind::Hit;
    if (has(clip, "Burning")) return SoundKind::Burning;
    if (has(clip, "Danger") || has(clip, "Warning")) return SoundKind::Warning;
    if (has(clip, "Whoosh")) return SoundKind::Whoosh;
    if (has(clip, "Fire") || has(clip, "Flame")) return SoundKind::Fire;
    if (has(clip, "Ice") || has(clip, "Frost")) return SoundKind::Ice;
    if (has(clip, "Electric")) return SoundKind::Electric;
    if (has(clip, "Shadow") || has(clip, "Silence")) return SoundKind::Shadow;
    return SoundKind::Spell;
}

float voicePitchOf(std::string_view clip) {
    const VoiceOf* v = voiceOf(clip);
    return v ? v->pitch : 160.0f;
}

Pcm synthClip(std::string_view clip, int rate) {
    const std::uint32_t h = hashOf(clip);
    const SoundKind kind = soundKindOf(clip);
    Mix m(rate, kind == SoundKind::Voice ? 0.95f : 0.9f, h);
    switch (kind) {
        case SoundKind::BoxOpen: boxOpen(m, h); break;
        case SoundKind::PickUp: pickUp(m, h); break;
        case SoundKind::Hit: hit(m, h, clip); break;
        case SoundKind::Fire: fire(m, h); break;
        case SoundKind::Ice: ice(m, h); break;
        case SoundKind::Electric: electric(m, h); break;
        case SoundKind::Shadow: shadow(m, h); break;
        case SoundKind::Spell: spell(m, h); break;
        case SoundKind::Burning: burning(m, h); break;
        case SoundKind::Warning: warning(m, h); break;
        case SoundKind::Whoosh: whoosh(m, h); break;
        case SoundKind::Voice: voice(m, h, clip, voicePitchOf(clip)); break;
        // soundKindOf does not return Music, as music goes through synthMusic; this case would
        // leave the clip silent.
        case SoundKind::Music: break;
    }
    return m.finish();
}

Pcm synthMusic(std::string_view item, int rate) {
    const Tune tune = tuneOf(item);
    // At 150 bpm a step is 0.1 s and the four bars last 6.4 s.
    const float step = 60.0f / tune.bpm / 4;  // a sixteenth
    const int bars = 4;
    Mix m(rate, step * 16 * bars, hashOf(item), true);
    const int major[] = {0, 2, 4, 5, 7, 9, 11}, minor[] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = tune.minor ? minor : major;
    // Turns a scale step into semitones, moving up an octave every seven steps: step 9 in major is
    // 4 + 12 = 16. Steps must not be negative.
    auto degree = [&](int d) { return static_cast<float>(scale[d % 7] + 12 * (d / 7)); };
    const int arpeggio[] = {0, 2, 4, 7, 4, 2, 0, 2, 4, 7, 9, 7, 4, 2, 4, 2};
    for (int bar = 0; bar < bars; ++bar) {
        int chord = tune.chords[static_cast<std::size_t>(bar)];
        float barAt = step * 16 * static_cast<float>(bar);
        for (int s = 0; s < 16; ++s) {
            float at = barAt + step * static_cast<float>(s);
            // Adding the chord in scale steps, before the conversion, keeps the arpeggio within
            // the key: chord 3 in major turns steps 0, 2, 4 into 5, 9, 12 semitones.
            float lead = midi(tune.root + 24 + degree(chord + arpeggio[s]));
            m.note(at, step * 0.9f, lead, lead, Wave::Square, 0.16f, 6);
            if (s % 2 == 0) {  // bass on the eighths: root, root, fifth, octave
                const int bassSteps[] = {0, 0, 4, 7};
                float bass = midi(tune.root + degree(chord + bassSteps[(s / 2) % 4]));
                m.note(at, step * 1.8f, bass, bass, Wave::Triangle, 0.35f, 2);
            }
            if (s % 4 == 0) m.note(at, 0.12f, 150, 45, Wave::Sine, 0.5f, 18, 0.002f);  // kick
            // The hat falls halfway between sixteenths and is louder once in each beat.
            m.note(at + step * 0.5f, 0.03f, 0, 0, Wave::Noise, s % 4 == 2 ? 0.25f : 0.08f, 50, 0.001f);
        }
    }
    return m.finish();
}

}  // namespace dv::render
