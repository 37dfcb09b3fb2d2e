#pragma once
// The game's text tables, read from data/texts/*.json: plain data access, no components. Each file
// holds one table (its "table" name is the component or scene it serves) with, per key, one text
// or list per language code "TR", "ENG", "FR", "GER", "ITA", "SPA", "PT".
//
// Fallback rule: a lookup answers nullopt when the table, the key or the language is unknown, or
// the table has no text for that language. The caller then keeps the text it already shows (a
// code outside the seven leaves the previous text); where the game shows an empty text instead,
// the caller writes value_or("").
#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dv::game {

// One voice line: the clip's name, which the sound side plays, and the words spoken.
struct VoiceClip {
    std::string clip;
    std::string text;
};

template <typename V>
using TextMap = std::map<std::string, V, std::less<>>;

struct TextTable {
    std::string name;                     // "GameplayTextContainer"
    std::string file;                     // "gameplay_text.json", for messages
    std::vector<std::string> languages;   // the codes it carries; the seven unless it says fewer
    TextMap<TextMap<std::string>> texts;  // key → code → text
    TextMap<TextMap<std::vector<std::string>>> lists;
    TextMap<TextMap<std::vector<VoiceClip>>> clips;
    TextMap<std::string> common;  // texts that are the same in every language
    TextMap<std::vector<VoiceClip>> commonClips;
    TextMap<std::string> speakers;             // clip family → voice that speaks it
    std::vector<std::string> sameLengthLists;  // lists whose entry i is the same item in every language
};

class TextTables {
  public:
    static constexpr std::array<std::string_view, 7> kLanguages = {"TR",  "ENG", "FR", "GER",
                                                                   "ITA", "SPA", "PT"};
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    struct Source {
        std::string name;  // file name, for messages
        std::string json;
    };

    // Every *.json file of `dir`. On failure: nullopt, and one line naming the file and the fault.
    static std::optional<TextTables> load(const std::filesystem::path& dir, std::string& error);
    static std::optional<TextTables> parse(std::span<const Source> files, std::string& error);

    std::optional<std::string_view> text(std::string_view table, std::string_view key,
                                         std::string_view language) const;
    std::optional<std::span<const std::string>> list(std::string_view table, std::string_view key,
                                                     std::string_view language) const;
    std::optional<std::span<const VoiceClip>> clips(std::string_view table, std::string_view key,
                                                    std::string_view language) const;
    std::optional<std::string_view> common(std::string_view table, std::string_view key) const;
    std::optional<std::span<const VoiceClip>> commonClips(std::string_view table, std::string_view key) const;
    std::optional<std::string_view> speaker(std::string_view table, std::string_view key) const;

    const TextTable* table(std::string_view name) const;
    const TextMap<TextTable>& tables() const { return tables_; }

  private:
    TextMap<TextTable> tables_;
};

}  // namespace dv::game
