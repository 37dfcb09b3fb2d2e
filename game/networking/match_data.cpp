/*
 * Turns the two JSON texts into the match's lists and settings, stopping at the first problem it
 * reports with the reason in error. load reads both files before handing their texts to parse, so
 * an unreadable file changes no member. parse writes into the members as it goes, so a failure can
 * leave them partly filled; useMinimal replaces all four lists but leaves the scene settings as
 * they are. The lookups at the end work on whichever lists were set last.
 */
#include "game/networking/match_data.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/text_file.h"
#include "game/networking/characters.h"

namespace dv::game {

namespace {
using Json = nlohmann::json;

bool stringList(const Json& j, const char* name, std::vector<std::string>& out, std::string& error) {
    out.clear();
    // contains has to come first, because operator[] on a const Json requires the key to exist.
    if (!j.contains(name) || !j[name].is_array() || j[name].empty()) {
        error = fmt::format("match.json: bots.{} must be a list of texts", name);
        return false;
    }
    for (auto& v : j[name]) {
        if (!v.is_string() || v.get<std::string>().empty()) {
            error = fmt::format("match.json: bots.{} holds an empty or non-text entry", name);
            return false;
        }
        out.push_back(v.get<std::string>());
    }
    return true;
}
}  // namespace

bool MatchData::load(const std::filesystem::path& dataDir, std::string& error) {
    auto match = engine::readTextFile(dataDir / "match.json", MatchData::kMaxFileBytes);
    if (!match) {
        error = match.error();
        return false;
    }
    auto catalogue = engine::readTextFile(dataDir / "catalogue.json", MatchData::kMaxFileBytes);
    if (!catalogue) {
        error = catalogue.error();
        return false;
    }
    return parse(*match, *catalogue, error);
}

bool MatchData::parse(std::string_view matchJson, std::string_view catalogueJson, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the check below.
    Json match = Json::parse(matchJson, nullptr, false);
    Json catalogue = Json::parse(catalogueJson, nullptr, false);
    if (!match.is_object()) {
        error = "match.json is not a JSON object";
        return false;
    }
    if (!catalogue.is_object()) {
        error = "catalogue.json is not a JSON object";
        return false;
    }
    // The conditional yields a temporary Json that this reference keeps alive. A missing raceScene
    // reads as an empty object, which leaves the scene settings unchanged.
    const Json& scene = match.contains("raceScene") ? match["raceScene"] : Json::object();
    if (scene.contains("spawnBotCountdown")) {
        if (!scene["spawnBotCountdown"].is_number() || scene["spawnBotCountdown"].get<double>() < 0) {
            error = "match.json: raceScene.spawnBotCountdown must be a number of seconds";
            return false;
        }
        spawnBotCountdown = scene["spawnBotCountdown"].get<float>();
    }
    if (scene.contains("startNowControl"))
        showStartNow = scene["startNowControl"].is_boolean() && scene["startNowControl"].get<bool>();

    const Json& bots = match.contains("bots") ? match["bots"] : Json::object();
    if (!stringList(bots, "botUsername", botUsername, error) ||
        !stringList(bots, "characterName", botCharacters, error))
        return false;
    for (auto& key : botCharacters)
        if (!characterIndex(key)) {
            error = fmt::format("match.json: bot character {} is not one of the six", key);
            return false;
        }

    // Skins by character, put in model order; every character needs at least its base skin.
    characters.clear();
    // One entry per key in model order, so the number from characterIndex serves directly as the
    // position in characters below.
    for (auto key : kCharacterKeys) characters.push_back({std::string(key), {}});
    if (!catalogue.contains("characters") || !catalogue["characters"].is_array()) {
        error = "catalogue.json has no characters";
        return false;
    }
    for (auto& c : catalogue["characters"]) {
        auto index = characterIndex(c.value("characterName", ""));
        if (!index || !c.contains("characterSkins") || !c["characterSkins"].is_array()) continue;
        auto& skins = characters[*index].skins;
        for (auto& s : c["characterSkins"]) {
            int number = s.value("skinNumber", -1);
            // The range is tested before the resize, so a huge number cannot grow the list; an
            // entry without a skinNumber reads as -1 and is skipped.
            if (number < 0 || number > 64) continue;
            // Skin 2 arriving first makes three entries, with 0 and 1 left empty until their own
            // entries come. A repeated number overwrites the earlier name.
            if (static_cast<int>(skins.size()) <= number) skins.resize(number + 1);
            skins[number] = s.value("skinName", "");
        }
    }
    for (auto& c : characters) {
        if (c.skins.empty()) {
            error = fmt::format("catalogue.json: character {} has no skins", c.key);
            return false;
        }
        // Finds the gaps the resize left: a character with only skins 0 and 2 fails here, reported
        // as lacking number 1.
        for (std::size_t i = 0; i < c.skins.size(); ++i)
            if (c.skins[i].empty()) {
                error = fmt::format("catalogue.json: character {} has no skin number {}", c.key, i);
                return false;
            }
    }

    dogtags.clear();
    if (catalogue.contains("dogtags") && catalogue["dogtags"].is_array())
        for (auto& d : catalogue["dogtags"]) {
            int index = d.value("dogtagIndex", -1);
            if (index < 0 || index > 255) continue;
            // Gaps stay in the list as empty names, which keeps the later tags at their own index.
            if (static_cast<int>(dogtags.size()) <= index) dogtags.resize(index + 1);
            dogtags[index] = d.value("dogtagName", "");
        }
    if (dogtags.empty()) {
        error = "catalogue.json has no dog tags";
        return false;
    }
    // Set as the last step, once every check above has passed.
    loaded_ = true;
    return true;
}

void MatchData::useMinimal() {
    characters.clear();
    for (auto key : kCharacterKeys) characters.push_back({std::string(key), {std::string(key) + "_0"}});
    botCharacters.assign(kCharacterKeys.begin(), kCharacterKeys.end());
    botUsername = {"Runner"};
    dogtags = {"standard"};
}

int MatchData::skinCount(std::string_view characterKey) const {
    for (auto& c : characters)
        if (c.key == characterKey) return static_cast<int>(c.skins.size());
    return 0;
}

// With dogtags {"standard", "gold"}, 1 gives "dogtag_gold" and 2 gives "".
std::string MatchData::dogtagSprite(int number) const {
    if (number < 0 || static_cast<std::size_t>(number) >= dogtags.size()) return "";
    return "dogtag_" + dogtags[static_cast<std::size_t>(number)];
}

}  // namespace dv::game
