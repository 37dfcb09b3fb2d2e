#pragma once
// The nickname profanity filter. Word lists are JSON arrays of strings, one file per language
// (<dir>/en.json, tr.json, ...), read at run time; the game ships the lists of the npm package
// naughty-words (CC BY 4.0) in data/profanity/.
//
// How a nickname is compared with a list entry:
// - Case and accents: letters are lower-cased (Turkish İ and I become i; an upper-case I may also
//   stand for ı) and compared without their accents ("gotveren" matches "götveren"), except for
//   three-letter entries written with accents, which need them ("göt" leaves "Gotham" alone).
// - Spread letters: spaces, dots, underscores, dashes, digits, symbols and invisible characters
//   between the letters of a match are skipped ("f.u_c-k", "f1u2c3k"); a letter may repeat ("fuuuck").
//   A match stretches over at most four items per entry letter plus eight.
// - Substitutes: 0→o, 1→i or l, 3→e, 4→a, 5→s, 7→t, 8→b, 9→g, @→a, $→s, !→i, |→i or l, €→e.
// - Short entries: entries of one or two letters are not used; entries of three to five letters
//   match whole words only ("ass" flags "Big_Ass" and "BigAss" but not "Assassin" or "Classic"); a
//   word ends at any non-letter and where a lower-case letter is followed by an upper-case one, and
//   x's wrapped around a word are decoration ("xXpussyXx"). Entries of six letters or more match
//   anywhere ("motherASSHOLE"), also across words.
// - Innocent words: a match wholly inside one of a few innocent words is ignored: everyday words
//   that hold an entry ("Therapist") and names that a list carries for a slang sense ("Regina").
// Known gap: a short entry glued to another word in one case ("fuckface") passes unless the list
// has the compound; "FuckFace", "fuck_face" and "xXfuckXx" are caught.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/expected.h"

namespace dv::contract {

// What a refused nickname matched: the list entry as the list writes it and the list's language.
// Log the language at most; the entry and the nickname itself stay out of the logs.
struct ProfanityMatch {
    std::string language;
    std::string entry;
};

// What loadDirectory read: the languages whose list was added, and one line per list it could not use.
struct ProfanityLoadReport {
    std::vector<std::string> loaded;
    std::vector<std::string> problems;
    bool complete() const { return problems.empty() && !loaded.empty(); }
};

class ProfanityFilter {
  public:
    // The list files the game uses, by their file names.
    static constexpr std::string_view kLanguages[] = {"en", "tr", "fr", "de", "it", "es", "pt"};
    static constexpr std::size_t kMaxListBytes = 1 << 20;  // a list file larger than this is refused
    static constexpr std::size_t kMaxListEntries = 20000;
    static constexpr std::size_t kMaxEntryCodePoints = 60;  // longer entries are skipped

    // Adds <dir>/<language>.json for each language; a missing or malformed list is reported and
    // skipped, the others are still added.
    ProfanityLoadReport loadDirectory(const std::filesystem::path& dir,
                                      std::span<const std::string_view> languages = kLanguages);
    // One list from JSON text (an array of strings); the reason when it is malformed.
    dv::Expected<dv::Done, std::string> addListJson(std::string_view language, std::string_view json);
    void addWords(std::string_view language, std::span<const std::string> words);

    bool isClean(std::string_view nickname) const { return !findMatch(nickname).has_value(); }
    // The first list entry the nickname contains, by the rules above.
    std::optional<ProfanityMatch> findMatch(std::string_view nickname) const;

    std::size_t entryCount() const { return entries_.size(); }

  private:
    struct Entry {
        std::u32string chars;  // compared form: lower case, accents folded unless `exact`
        bool wholeWord = false;
        bool exact = false;    // compared with accents kept
        std::size_t list = 0;  // index into lists_
        std::string original;
    };

    void addEntry(std::size_t list, std::string_view word);

    std::vector<std::string> lists_;  // language of each list added
    std::vector<Entry> entries_;
    // Entries by their first character, for the exact and the folded comparison.
    std::unordered_map<char32_t, std::vector<std::size_t>> byFirstFolded_;
    std::unordered_map<char32_t, std::vector<std::size_t>> byFirstExact_;
    std::unordered_set<std::u32string> seen_;  // compared forms already added, with their mode
};

}  // namespace dv::contract
