#pragma once
// The six character keys in model order (index 0 "igor" ... 5 "lily"): the order of the runner
// template's character models and of every key-to-model lookup of the match.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/containers/preference_keys.h"

namespace dv::game {

inline constexpr std::array<std::string_view, 6> kCharacterKeys = {"igor",   "eva",  "taiga",
                                                                   "dwayne", "mary", "lily"};

// The model index of a character key; nullopt for any other text.
inline std::optional<int> characterIndex(std::string_view key) {
    for (std::size_t i = 0; i < kCharacterKeys.size(); ++i)
        if (kCharacterKeys[i] == key) return static_cast<int>(i);
    return std::nullopt;
}

// The model a runner or the store shows: a character key and a skin number.
struct ModelChoice {
    std::string characterName;
    int skinNumber = 0;
};

// What a key and skin dress as. A key the game does not know (stored by an older build, edited
// by hand, or sent by another client) is dressed as "eva" with skin 0 rather than as nothing.
inline ModelChoice modelChoice(std::string_view key, int skinNumber) {
    if (!characterIndex(key)) return {"eva", 0};
    return {std::string(key), skinNumber};
}

// The local player's equipped model ("CharacterName" and "SkinNumber").
inline ModelChoice equippedModel(const engine::Preferences& prefs) {
    return modelChoice(PrefKeys::text(prefs, PrefKeys::CharacterName),
                       PrefKeys::integer(prefs, PrefKeys::SkinNumber));
}

// The runner component's name of a character ("taiga" runs as "yakuza").
inline std::string_view runnerNameOf(std::string_view key) {
    return key == "taiga" ? "yakuza" : key;
}

}  // namespace dv::game
