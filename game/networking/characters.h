#pragma once
// The six character keys in model order (index 0 "igor" ... 5 "lily"): the order of the runner
// template's character models and of every key-to-model lookup of the match.
#include <array>
#include <optional>
#include <string_view>

namespace dv::game {

inline constexpr std::array<std::string_view, 6> kCharacterKeys = {"igor",   "eva",  "taiga",
                                                                   "dwayne", "mary", "lily"};

// The model index of a character key; nullopt for any other text.
inline std::optional<int> characterIndex(std::string_view key) {
    for (std::size_t i = 0; i < kCharacterKeys.size(); ++i)
        if (kCharacterKeys[i] == key) return static_cast<int>(i);
    return std::nullopt;
}

// The runner component's name of a character ("taiga" runs as "yakuza").
inline std::string_view runnerNameOf(std::string_view key) {
    return key == "taiga" ? "yakuza" : key;
}

}  // namespace dv::game
