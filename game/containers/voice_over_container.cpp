/*
 * Loads the voice-over clips from the text tables into one field per family and language, then
 * answers which of them to play for a player's language code. Two arrays of member pointers, one
 * for the list families and one for the one-clip families, tie a family's name to its TR and ENG
 * fields, so loading and lookup walk the same rows. onCreate fills the fields only if GameTexts is
 * already loaded; otherwise they stay empty until fillFrom is called. pick draws from what
 * clipsFor returns, and an empty list there means silence.
 */
#include "game/containers/voice_over_container.h"

#include <array>

#include "engine/world.h"
#include "game/containers/game_texts.h"

namespace {
using V = VoiceOverContainer;

struct ListFamily {
    std::string_view name;
    V::Clips V::*tr;
    V::Clips V::*eng;
};
struct ClipFamily {
    std::string_view name;
    V::Clip V::*tr;
    V::Clip V::*eng;
};

// The argument serves as the table key and as the stem of both members: IgorVoice gives
// "IgorVoice", &V::IgorVoiceTR and &V::IgorVoiceENG. The key in the text table must therefore
// match the field name.
#define DV_LIST_ROW(family)                      \
    ListFamily {                                 \
#family, &V::family##TR, &V::family##ENG \
    }
#define DV_CLIP_ROW(family)                      \
    ClipFamily {                                 \
#family, &V::family##TR, &V::family##ENG \
    }

const std::array<ListFamily, 8> kLists = {
    DV_LIST_ROW(IgorVoice), DV_LIST_ROW(EvaVoice),  DV_LIST_ROW(TaigaVoice), DV_LIST_ROW(DwayneVoice),
    DV_LIST_ROW(LilyVoice), DV_LIST_ROW(MaryVoice), DV_LIST_ROW(BossVoice),  DV_LIST_ROW(BossStarting)};
const std::array<ClipFamily, 14> kClips = {
    DV_CLIP_ROW(IgorWin),    DV_CLIP_ROW(IgorLose),  DV_CLIP_ROW(EvaWin),    DV_CLIP_ROW(EvaLose),
    DV_CLIP_ROW(TaigaWin),   DV_CLIP_ROW(TaigaLose), DV_CLIP_ROW(DwayneWin), DV_CLIP_ROW(DwayneLose),
    DV_CLIP_ROW(LilyWin),    DV_CLIP_ROW(LilyLose),  DV_CLIP_ROW(MaryWin),   DV_CLIP_ROW(MaryLose),
    DV_CLIP_ROW(BossEnding), DV_CLIP_ROW(BossDeath)};

// BossStarting is left out on purpose of the rule: "FR" gets its ENG clips, but nothing for
// BossVoice.
bool bossOnlyLine(std::string_view family) {
    return family == "BossVoice" || family == "BossEnding" || family == "BossDeath";
}

V::Clips readClips(const dv::game::TextTables& tables, std::string_view family, std::string_view code) {
    auto clips = tables.clips(V::kTable, family, code);
    return clips ? V::Clips(clips->begin(), clips->end()) : V::Clips{};
}
}  // namespace

VoiceOverContainer* VoiceOverContainer::Shared(dv::engine::World& world) {
    return world.shared<VoiceOverContainer>().get();
}

void VoiceOverContainer::onCreate() {
    world().shared<VoiceOverContainer>() = this;
    if (auto* texts = world().findSystem<dv::game::GameTexts>(); texts && texts->loaded())
        fillFrom(texts->tables());
}

void VoiceOverContainer::fillFrom(const dv::game::TextTables& tables) {
    for (auto& f : kLists) {
        this->*f.tr = readClips(tables, f.name, "TR");
        this->*f.eng = readClips(tables, f.name, "ENG");
    }
    for (auto& f : kClips) {
        auto tr = readClips(tables, f.name, "TR");
        auto eng = readClips(tables, f.name, "ENG");
        // A one-clip family takes the first entry and keeps its old value when there is none,
        // while the lists above are overwritten even by an empty result.
        if (!tr.empty()) this->*f.tr = tr.front();
        if (!eng.empty()) this->*f.eng = eng.front();
    }
    if (auto hits = tables.commonClips(kTable, "BossHitGlobal"))
        BossHitGlobal.assign(hits->begin(), hits->end());
}

std::optional<std::string_view> VoiceOverContainer::voiceLanguage(std::string_view code) {
    if (code == "TR") return "TR";
    if (code == "ENG" || code == "FR" || code == "GER" || code == "ITA" || code == "SPA" || code == "PT")
        return "ENG";
    return std::nullopt;
}

VoiceOverContainer::Clips VoiceOverContainer::clipsFor(std::string_view family, std::string_view code) const {
    // Answered before the language check, so it is returned even for a code that voiceLanguage
    // rejects.
    if (family == "BossHitGlobal") return BossHitGlobal;
    auto language = voiceLanguage(code);
    if (!language || (bossOnlyLine(family) && !bossSpeaks(code))) return {};
    bool tr = *language == "TR";
    for (auto& f : kLists)
        if (f.name == family) return this->*(tr ? f.tr : f.eng);
    for (auto& f : kClips)
        if (f.name == family) {
            const Clip& c = this->*(tr ? f.tr : f.eng);
            // An unfilled field has an empty clip name; it must give an empty list, or pick would
            // return a clip with nothing to play.
            return c.clip.empty() ? Clips{} : Clips{c};
        }
    return {};
}

std::optional<VoiceOverContainer::Clip> VoiceOverContainer::pick(std::string_view family,
                                                                 std::string_view code,
                                                                 dv::engine::Random& random) const {
    auto clips = clipsFor(family, code);
    if (clips.empty()) return std::nullopt;
    // The size is the upper bound, so the index stays inside the list only because range excludes
    // that bound.
    return clips[static_cast<size_t>(random.range(0, static_cast<int>(clips.size())))];
}
