#include "contract/profanity/profanity_filter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "contract/profanity/unicode_fold.h"

namespace dv::contract {

namespace {

namespace u = unicode;

// Entries shorter than this are not used; up to kWholeWordMax they match whole words only.
constexpr std::size_t kMinEntryLength = 3;
constexpr std::size_t kWholeWordMax = 5;

// Innocent words (accents folded) that contain or are a list entry: everyday words ("therapist"
// holds "rapist") and given names and surnames of the game's languages that a list also carries
// for a slang sense. A match that lies wholly inside one of them is ignored; whatever stands
// around it is still checked ("TherapistFuck" is refused).
constexpr std::u32string_view kInnocentWords[] = {
    U"therapist", U"snigger", U"scraping", U"draping", U"trimming",   U"brimming",
    U"thumping",  U"bandera", U"chatter",  U"gerber",  U"maricarmen", U"peter",
    U"mariano",   U"regina",  U"mona",     U"pippa",   U"pinto",
};

// One code point of the text after preparation.
struct Cp {
    char32_t raw;    // as typed (full-width forms narrowed, accents composed)
    char32_t lower;  // lower case for letters, else raw
    bool letter;
    bool upper;
};

// Decodes, drops invisible characters, joins combining accents to their letter, narrows
// full-width forms.
std::vector<Cp> prepare(std::string_view text) {
    std::vector<Cp> out;
    for (char32_t c : dv::decodeUtf8(text)) {
        if (u::isIgnorable(c)) continue;
        c = u::narrow(c);
        if (u::isCombiningMark(c)) {
            if (!out.empty() && out.back().letter) {
                if (char32_t composed = u::compose(out.back().lower, c)) {
                    out.back().lower = composed;
                    out.back().raw = composed;  // 'I' + dot above is İ: no longer a possible 'ı'
                }
            }
            continue;  // an accent with nothing to compose with is dropped
        }
        const bool letter = u::isLetter(c);
        const char32_t lower = letter ? u::toLower(c) : c;
        out.push_back({c, lower, letter, letter && lower != c});
    }
    return out;
}

std::u32string_view substitutes(char32_t c) {
    switch (c) {
        case U'0':
            return U"o";
        case U'1':
            return U"il";
        case U'3':
            return U"e";
        case U'4':
            return U"a";
        case U'5':
            return U"s";
        case U'7':
            return U"t";
        case U'8':
            return U"b";
        case U'9':
            return U"g";
        case U'@':
            return U"a";
        case U'$':
            return U"s";
        case U'!':
            return U"i";
        case U'|':
            return U"il";
        case U'€':
            return U"e";
        default:
            return {};
    }
}

std::u32string_view foldedOf(const Cp& cp, char32_t& storage) {
    auto f = u::foldLower(cp.lower);
    if (!f.empty()) return f;
    storage = cp.lower;
    return {&storage, 1};
}

// One position of a compared stream: the characters it can stand for.
struct Item {
    std::array<char32_t, 4> alts{};
    std::uint8_t count = 0;
    bool letter = false;    // letters cannot be skipped inside a match
    bool startOk = false;   // a whole-word match may begin here
    bool endOk = false;     // a whole-word match may end here
    bool innocent = false;  // inside an innocent word

    void add(char32_t c) {
        for (std::uint8_t i = 0; i < count; ++i)
            if (alts[i] == c) return;
        if (count < alts.size()) alts[count++] = c;
    }
    bool has(char32_t c) const {
        for (std::uint8_t i = 0; i < count; ++i)
            if (alts[i] == c) return true;
        return false;
    }
};

struct Stream {
    std::vector<Item> items;
    std::vector<std::size_t> guiltyBefore;  // items outside innocent words before each item
};

struct Boundaries {
    std::vector<bool> start, end, innocent;  // per code point
};

// Words are runs of letters, also split where a lower-case letter meets an upper-case one.
Boundaries findBoundaries(const std::vector<Cp>& cps) {
    const std::size_t n = cps.size();
    Boundaries b{std::vector<bool>(n), std::vector<bool>(n), std::vector<bool>(n)};
    std::size_t i = 0;
    while (i < n) {
        if (!cps[i].letter) {
            b.start[i] = i == 0 || !cps[i - 1].letter;
            b.end[i] = i + 1 == n || !cps[i + 1].letter;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < n && cps[j].letter && !(!cps[j - 1].upper && cps[j].upper)) ++j;
        // [i, j) is one word; x's around it are decoration, a word of x's only is no word.
        std::size_t lead = 0, trail = 0;
        while (i + lead < j && cps[i + lead].lower == U'x') ++lead;
        while (trail < j - i && cps[j - 1 - trail].lower == U'x') ++trail;
        if (lead < j - i) {
            for (std::size_t k = i; k <= i + lead; ++k) b.start[k] = true;
            for (std::size_t k = j - 1 - trail; k < j; ++k) b.end[k] = true;
        }
        // Innocent words inside this word, compared without accents.
        std::u32string folded;
        std::vector<std::size_t> origin;
        for (std::size_t k = i; k < j; ++k) {
            char32_t storage;
            for (char32_t c : foldedOf(cps[k], storage)) {
                folded.push_back(c);
                origin.push_back(k);
            }
        }
        for (auto word : kInnocentWords) {
            for (auto at = folded.find(word); at != std::u32string::npos; at = folded.find(word, at + 1))
                for (std::size_t k = at; k < at + word.size(); ++k) b.innocent[origin[k]] = true;
        }
        i = j;
    }
    return b;
}

Item symbolItem(const Cp& cp, const Boundaries& b, std::size_t i) {
    Item item;
    item.add(cp.raw);
    for (char32_t s : substitutes(cp.raw)) item.add(s);
    item.startOk = b.start[i];
    item.endOk = b.end[i];
    return item;
}

void finish(Stream& s) {
    s.guiltyBefore.assign(s.items.size() + 1, 0);
    for (std::size_t i = 0; i < s.items.size(); ++i)
        s.guiltyBefore[i + 1] = s.guiltyBefore[i] + (s.items[i].innocent ? 0 : 1);
}

// Letters lower-cased with their accents; an upper-case I may be a Turkish ı.
Stream exactStream(const std::vector<Cp>& cps, const Boundaries& b) {
    Stream s;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (!cps[i].letter) {
            s.items.push_back(symbolItem(cps[i], b, i));
            continue;
        }
        Item item;
        item.add(cps[i].lower);
        if (cps[i].raw == U'I') item.add(U'ı');
        item.letter = true;
        item.startOk = b.start[i];
        item.endOk = b.end[i];
        item.innocent = b.innocent[i];
        s.items.push_back(item);
    }
    finish(s);
    return s;
}

// Letters lower-cased without accents; a letter that folds to two ('ß' → "ss") gives two items.
Stream foldedStream(const std::vector<Cp>& cps, const Boundaries& b) {
    Stream s;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (!cps[i].letter) {
            s.items.push_back(symbolItem(cps[i], b, i));
            continue;
        }
        char32_t storage;
        const auto f = foldedOf(cps[i], storage);
        for (std::size_t k = 0; k < f.size(); ++k) {
            Item item;
            item.add(f[k]);
            item.letter = true;
            item.startOk = k == 0 && b.start[i];
            item.endOk = k + 1 == f.size() && b.end[i];
            item.innocent = b.innocent[i];
            s.items.push_back(item);
        }
    }
    finish(s);
    return s;
}

// How far one match may stretch with separators and repeated letters: enough for "f . u . c . k"
// and "fuuuuuck", and it keeps the check linear in the text's length ("aaaa..." cannot hold a
// match open to its end).
constexpr std::size_t maxSpan(std::size_t entryLength) {
    return 4 * entryLength + 8;
}

// Does the entry match from item `first` on? Runs the entry as a small automaton: bit j of
// `reached` means "j characters of the entry matched so far".
bool matchesAt(std::u32string_view entry, bool wholeWord, const Stream& s, std::size_t first) {
    const auto& items = s.items;
    const std::size_t m = entry.size();
    const std::size_t last = std::min(items.size(), first + maxSpan(m));
    if (wholeWord && !items[first].startOk) return false;
    if (!items[first].has(entry[0])) return false;
    std::uint64_t reached = std::uint64_t{1} << 1;
    for (std::size_t k = first;;) {
        if ((reached >> m) & 1) {
            const bool boundary = !wholeWord || items[k].endOk;
            const bool guilty = s.guiltyBefore[k + 1] > s.guiltyBefore[first];
            if (boundary && guilty) return true;
        }
        if (++k == last) return false;
        const Item& item = items[k];
        std::uint64_t next = 0;
        for (std::size_t j = 1; j <= m; ++j) {
            if (!((reached >> j) & 1)) continue;
            if (j < m && item.has(entry[j])) next |= std::uint64_t{1} << (j + 1);
            if (item.has(entry[j - 1])) next |= std::uint64_t{1} << j;  // a repeated letter
            if (!item.letter && j < m) next |= std::uint64_t{1} << j;   // a separator between letters
        }
        reached = next;
        if (!reached) return false;
    }
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

}  // namespace

void ProfanityFilter::addEntry(std::size_t list, std::string_view word) {
    std::u32string exact, folded, symbols;
    for (const Cp& cp : prepare(word)) {
        if (cp.letter) {
            exact.push_back(cp.lower);
            char32_t storage;
            folded += foldedOf(cp, storage);
        } else if (isDigit(cp.raw)) {
            exact.push_back(cp.raw);
            folded.push_back(cp.raw);
        } else if (cp.raw > 0x7F && cp.raw != dv::kReplacementCharacter) {
            symbols.push_back(cp.raw);  // an emoji or a letter of another script
        }
    }
    Entry e;
    e.list = list;
    e.original = std::string(word);
    if (folded.empty()) {
        if (symbols.empty() || symbols.size() > kMaxEntryCodePoints) return;
        e.chars = symbols;  // a symbol entry ("🖕") matches wherever it stands
    } else {
        if (folded.size() < kMinEntryLength || folded.size() > kMaxEntryCodePoints) return;
        e.wholeWord = folded.size() <= kWholeWordMax;
        e.exact = exact != folded && folded.size() == kMinEntryLength;
        e.chars = e.exact ? exact : folded;
    }
    std::u32string key = e.chars;
    key.push_back(e.wholeWord ? U'w' : U'a');
    key.push_back(e.exact ? U'e' : U'f');
    if (!seen_.insert(key).second) return;
    auto& index = e.exact ? byFirstExact_ : byFirstFolded_;
    index[e.chars[0]].push_back(entries_.size());
    entries_.push_back(std::move(e));
}

void ProfanityFilter::addWords(std::string_view language, std::span<const std::string> words) {
    lists_.emplace_back(language);
    for (const auto& w : words) addEntry(lists_.size() - 1, w);
}

dv::Expected<dv::Done, std::string> ProfanityFilter::addListJson(std::string_view language,
                                                                 std::string_view json) {
    if (json.size() > kMaxListBytes)
        return dv::unexpected("list larger than " + std::to_string(kMaxListBytes) + " bytes");
    const auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_array())
        return dv::unexpected(std::string("not a JSON array of strings"));
    if (doc.size() > kMaxListEntries)
        return dv::unexpected("more than " + std::to_string(kMaxListEntries) + " entries");
    std::vector<std::string> words;
    words.reserve(doc.size());
    for (const auto& v : doc) {
        if (!v.is_string()) return dv::unexpected(std::string("an entry is not a string"));
        words.push_back(v.get<std::string>());
    }
    addWords(language, words);
    return dv::Done{};
}

ProfanityLoadReport ProfanityFilter::loadDirectory(const std::filesystem::path& dir,
                                                   std::span<const std::string_view> languages) {
    ProfanityLoadReport report;
    for (auto language : languages) {
        const auto file = dir / (std::string(language) + ".json");
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        if (ec) {
            report.problems.push_back(file.string() + ": cannot be read (" + ec.message() + ")");
            continue;
        }
        if (size > kMaxListBytes) {
            report.problems.push_back(file.string() + ": larger than " + std::to_string(kMaxListBytes) +
                                      " bytes");
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            report.problems.push_back(file.string() + ": read failed");
        } else if (auto added = addListJson(language, text); !added) {
            report.problems.push_back(file.string() + ": " + added.error());
        } else {
            report.loaded.emplace_back(language);
        }
    }
    return report;
}

std::optional<ProfanityMatch> ProfanityFilter::findMatch(std::string_view nickname) const {
    const auto cps = prepare(nickname);
    if (cps.empty() || entries_.empty()) return std::nullopt;
    const auto bounds = findBoundaries(cps);
    const Stream streams[] = {foldedStream(cps, bounds), exactStream(cps, bounds)};
    const std::unordered_map<char32_t, std::vector<std::size_t>>* indexes[] = {&byFirstFolded_,
                                                                               &byFirstExact_};
    for (int space = 0; space < 2; ++space) {
        const Stream& s = streams[space];
        for (std::size_t first = 0; first < s.items.size(); ++first) {
            const Item& item = s.items[first];
            for (std::uint8_t a = 0; a < item.count; ++a) {
                const auto bucket = indexes[space]->find(item.alts[a]);
                if (bucket == indexes[space]->end()) continue;
                for (std::size_t index : bucket->second) {
                    const Entry& e = entries_[index];
                    if (matchesAt(e.chars, e.wholeWord, s, first))
                        return ProfanityMatch{lists_[e.list], e.original};
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace dv::contract
