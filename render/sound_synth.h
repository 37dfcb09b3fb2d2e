#pragma once
// Dashvale's sounds, made at start-up instead of read from files: every clip and music item is
// synthesised from its name. The name says what kind of sound it is (a box opening, a skill of
// some element, a hit, a character's voice line, ...), and the kind picks a short musical
// recipe; the rest of the name seeds the small differences between clips of one kind. Mono
// 16-bit samples; no SDL here, so tests can listen to the numbers.
#include <cstdint>
#include <string_view>
#include <vector>

namespace dv::render {

enum class SoundKind {
    BoxOpen,    // a rising arpeggio
    PickUp,     // a quick upward sweep
    Hit,        // a low thump
    Fire,       // skills by element: a roaring whoosh
    Ice,        // bell-like shimmer
    Electric,   // a buzzing zap
    Shadow,     // a falling, detuned moan
    Spell,      // a sparkling arpeggio (casts, chains, character skills)
    Burning,    // crackles
    Warning,    // a two-tone alarm
    Whoosh,     // the intro's sweep
    Voice,      // a character's line: pitched vocal blips
    Music,      // a looping chiptune pattern
};

SoundKind soundKindOf(std::string_view clip);

struct Pcm {
    int rate = 0;
    std::vector<std::int16_t> samples;
    float seconds() const { return rate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(rate) : 0; }
};

// A one-shot clip (at most about a second).
Pcm synthClip(std::string_view clip, int rate);
// One pass of a looping music item; it loops without a click.
Pcm synthMusic(std::string_view item, int rate);

// The voice of a character named at the start of a clip ("EvaVoiceENG_2", "BossHitGlobal_1"):
// its base pitch in Hz (low for the boss and the big men, high for the women).
float voicePitchOf(std::string_view clip);

}  // namespace dv::render
