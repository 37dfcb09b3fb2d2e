#pragma once
// The match's data, read once when the client starts: the race scene's settings and the bots'
// names and characters (data/match.json), and from the store catalogue (data/catalogue.json) each
// character's skins in skin-number order and the dog tags in index order. The scene builders
// read it to make BotDataContainer, the runner template's skin lists and the intro's models.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system.h"

namespace dv::game {

struct CharacterSkins {
    std::string key;                 // "igor"
    std::vector<std::string> skins;  // skin keys by skin number: "igor_0", "igor_1", ...
};

class MatchData : public engine::WorldSystem {
  public:
    using WorldSystem::WorldSystem;
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // Scene settings of the race scene.
    float spawnBotCountdown = 15.0f;  // seconds the room's creator waits for players
    bool showStartNow = false;        // the waiting screen's start-now control

    std::vector<std::string> botUsername;
    std::vector<std::string> botCharacters;  // keys of the six characters
    std::vector<CharacterSkins> characters;  // the six, in model order
    std::vector<std::string> dogtags;        // dog-tag names by index

    // Reads match.json and catalogue.json of `dataDir`; false with the reason in `error`.
    bool load(const std::filesystem::path& dataDir, std::string& error);
    bool parse(std::string_view matchJson, std::string_view catalogueJson, std::string& error);
    bool loaded() const { return loaded_; }
    // Six characters with one skin each, one dog tag and one bot name: what a scene gets when the
    // data could not be read (it logs that), so it still runs.
    void useMinimal();

    int skinCount(std::string_view characterKey) const;
    // The sprite key of dog tag `number` ("dogtag_gold"), the intro's and the podium's; "" for
    // a number outside the list.
    std::string dogtagSprite(int number) const;

  private:
    bool loaded_ = false;
};

}  // namespace dv::game
