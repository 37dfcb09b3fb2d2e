#pragma once
// VoiceOverContainer: the voice-over clips in Turkish and English (table "VoiceOverContainer"
// of data/texts), one family per character (Voice: list, Win and Lose: one clip) and the boss's
// (BossVoice and BossStarting: lists, BossEnding and BossDeath: one clip), plus BossHitGlobal
// in every language. A clip is a named entry the front end plays. Published as Shared when
// created, and filled then.
//
// Which field a language takes: "TR" the TR field, "ENG" the ENG field; the other five codes
// take ENG for the runners, the intro, the results and the store, while the boss's attack,
// departure and death lines (BossVoice, BossEnding, BossDeath) stay silent.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/random.h"
#include "game/containers/text_tables.h"

#define DV_VOICE_FIELDS(type, family) type family##TR, family##ENG

class VoiceOverContainer : public dv::engine::Component {
  public:
    using Clip = dv::game::VoiceClip;
    using Clips = std::vector<Clip>;

    DV_VOICE_FIELDS(Clips, IgorVoice);
    DV_VOICE_FIELDS(Clip, IgorWin);
    DV_VOICE_FIELDS(Clip, IgorLose);
    DV_VOICE_FIELDS(Clips, EvaVoice);
    DV_VOICE_FIELDS(Clip, EvaWin);
    DV_VOICE_FIELDS(Clip, EvaLose);
    DV_VOICE_FIELDS(Clips, TaigaVoice);
    DV_VOICE_FIELDS(Clip, TaigaWin);
    DV_VOICE_FIELDS(Clip, TaigaLose);
    DV_VOICE_FIELDS(Clips, DwayneVoice);
    DV_VOICE_FIELDS(Clip, DwayneWin);
    DV_VOICE_FIELDS(Clip, DwayneLose);
    DV_VOICE_FIELDS(Clips, LilyVoice);
    DV_VOICE_FIELDS(Clip, LilyWin);
    DV_VOICE_FIELDS(Clip, LilyLose);
    DV_VOICE_FIELDS(Clips, MaryVoice);
    DV_VOICE_FIELDS(Clip, MaryWin);
    DV_VOICE_FIELDS(Clip, MaryLose);
    DV_VOICE_FIELDS(Clips, BossVoice);
    DV_VOICE_FIELDS(Clips, BossStarting);
    DV_VOICE_FIELDS(Clip, BossEnding);
    DV_VOICE_FIELDS(Clip, BossDeath);
    Clips BossHitGlobal;

    static constexpr std::string_view kTable = "VoiceOverContainer";
    static VoiceOverContainer* Shared(dv::engine::World& world);
    void onCreate() override;
    void fillFrom(const dv::game::TextTables& tables);

    // "TR" → "TR"; "ENG", "FR", "GER", "ITA", "SPA", "PT" → "ENG"; any other code → nullopt.
    static std::optional<std::string_view> voiceLanguage(std::string_view code);
    // The boss's attack, departure and death lines play only in Turkish and English.
    static bool bossSpeaks(std::string_view code) { return code == "TR" || code == "ENG"; }

    // The clips of a family ("IgorVoice", "BossStarting", "BossHitGlobal", or a one-clip family
    // such as "MaryWin" as a list of one) for the player's language code, by the rule above;
    // empty when nothing is to be played.
    Clips clipsFor(std::string_view family, std::string_view code) const;
    // One clip of the family picked uniformly at random; nullopt when nothing is to be played.
    std::optional<Clip> pick(std::string_view family, std::string_view code,
                             dv::engine::Random& random) const;
};
