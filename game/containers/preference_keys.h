#pragma once
// Every local preference key of the game, its type and the value the game fills in when it is
// empty. Everything else names keys through these constants. Unwritten keys read "" and 0; the
// game treats "" as "not set".
#include <string>
#include <string_view>

#include "engine/preferences.h"
#include "game/containers/language.h"

namespace PrefKeys {

enum class Type { Text, Integer };

struct Key {
    std::string_view name;
    Type type;
    std::string_view fillIn;  // written by the login when empty ("" = never filled in)
};

// Settings and selection.
inline constexpr Key Language{"Language", Type::Text, ""};  // "TR" on a Turkish device, else "ENG"
inline constexpr Key Music{"Music", Type::Text, "on"};
inline constexpr Key Sound{"Sound", Type::Text, "on"};
inline constexpr Key Vibration{"Vibration", Type::Text, "on"};
inline constexpr Key CharacterName{"CharacterName", Type::Text, "eva"};
inline constexpr Key SkinNumber{"SkinNumber", Type::Integer, "0"};
inline constexpr Key DogtagNumber{"DogtagNumber", Type::Integer, ""};
inline constexpr Key PlayerName{"PlayerName", Type::Text, ""};

// Daily activities ({0}: an index written in decimal without leading zeros).
inline constexpr Key currentDailyRewardIndex{"currentDailyRewardIndex", Type::Integer, ""};
inline constexpr Key dailyRewardCollected{"dailyReward{0}_c", Type::Integer, ""};
inline constexpr Key lastDailyRewardClaimDay{"lastDailyRewardClaimDay", Type::Integer, ""};
inline constexpr Key lastDailyRewardClaimMonth{"lastDailyRewardClaimMonth", Type::Integer, ""};
inline constexpr Key lastDailyRewardClaimYear{"lastDailyRewardClaimYear", Type::Integer, ""};
inline constexpr Key timer{"_timer", Type::Text, ""};
inline constexpr Key date{"_date", Type::Integer, ""};
inline constexpr Key lastRewardDate{"lastRewardDate", Type::Integer, ""};
inline constexpr Key reward{"reward{0}", Type::Integer, ""};
inline constexpr Key lastTaskDate{"lastTaskDate", Type::Integer, ""};
inline constexpr Key task{"task{0}", Type::Integer, ""};
inline constexpr Key taskCount{"task{0}_c", Type::Integer, ""};
inline constexpr Key taskTaken{"task{0}_t", Type::Integer, ""};

// Progress the backend has not stored yet (PlayerSave): the player's id and its save record as
// JSON, written when a save fails or the game quits with changes, sent again at the next start.
inline constexpr Key unsentSave{"unsentSave", Type::Text, ""};

inline constexpr Key kAll[] = {Language, Music, Sound, Vibration, CharacterName, SkinNumber, DogtagNumber,
                               PlayerName, unsentSave, currentDailyRewardIndex, dailyRewardCollected, lastDailyRewardClaimDay,
                               lastDailyRewardClaimMonth, lastDailyRewardClaimYear, timer, date, lastRewardDate,
                               reward, lastTaskDate, task, taskCount, taskTaken};

// "task{0}_c" with 3 → "task3_c".
inline std::string indexed(const Key& key, int index) {
    std::string name(key.name);
    auto at = name.find("{0}");
    if (at != std::string::npos) name.replace(at, 3, std::to_string(index));
    return name;
}

inline std::string text(const dv::engine::Preferences& p, const Key& key) { return p.getString(key.name); }
inline int integer(const dv::engine::Preferences& p, const Key& key) { return p.getInt(key.name); }
inline void set(dv::engine::Preferences& p, const Key& key, std::string_view value) { p.setString(key.name, value); }
inline void set(dv::engine::Preferences& p, const Key& key, int value) { p.setInt(key.name, value); }
inline bool isOn(const dv::engine::Preferences& p, const Key& key) { return p.getString(key.name) == "on"; }

// The login's fill-in: only empty values are written ("Language" by the device's language).
inline void fillInEmpty(dv::engine::Preferences& p, std::string_view deviceLanguage) {
    if (text(p, CharacterName).empty()) {
        set(p, CharacterName, CharacterName.fillIn);
        set(p, SkinNumber, 0);
    }
    for (const auto* key : {&Music, &Sound, &Vibration})
        if (text(p, *key).empty()) set(p, *key, key->fillIn);
    if (text(p, Language).empty()) set(p, Language, Languages::loginFillIn(deviceLanguage));
}

}  // namespace PrefKeys
