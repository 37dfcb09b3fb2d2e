/*
 * Turns JSON files into checked, in-memory tables and answers lookups in them. load gathers the
 * files of a directory and passes their contents to parse, which runs one TableReader per file and
 * adds each finished table to the result. The first fault in any file ends the whole load with a
 * message, so a caller gets either all the tables or none. Lookups walk nested maps and return
 * views into them, so the TextTables object must outlive what they return.
 */
#include "game/containers/text_tables.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace dv::game {

namespace {

using Json = nlohmann::json;

// Reads one table file; every fault ends the read with a message of the form "<where>: <what>".
class TableReader {
  public:
    // Keeps references to both arguments, which must outlive the reader. After a failed read the
    // table may be partly filled; parse then drops it.
    TableReader(const std::string& file, TextTable& out) : file_(file), out_(out) {}
    const std::string& error() const { return error_; }

    bool read(const Json& doc) {
        if (!doc.is_object()) return fail("", "not a JSON object");
        // The complete set of top-level fields. A name outside it is refused, so a misspelt
        // optional section is reported instead of being silently skipped. "about" and "meta" are
        // accepted, but nothing here reads them.
        static constexpr std::string_view kKeys[] = {
            "table",  "about",       "languages", "texts",           "lists", "clips",
            "common", "commonClips", "speakers",  "sameLengthLists", "meta"};
        for (const auto& [key, value] : doc.items())
            if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
                return fail(key, "unknown field");
        const auto name = doc.find("table");
        if (name == doc.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            return fail("table", "missing table name");
        out_.name = name->get<std::string>();
        out_.file = file_;
        // The order matters: languages come first because the per-language sections check their
        // codes against them, clips and common clips come before the speakers that refer to them,
        // and lists come before sameLengthLists. The chain stops at the first false, so error_
        // holds the first fault.
        return readLanguages(doc) && readTexts(doc) && readLists(doc) && readClips(doc) && readCommon(doc) &&
               readSpeakers(doc) && readSameLength(doc);
    }

  private:
    // Returns false so that a caller can report and leave in one statement. In file a.json, where
    // "texts.title" and what "not a text" give "a.json: texts.title: not a text"; an empty where
    // drops the middle part.
    bool fail(std::string_view where, std::string_view what) {
        error_ = file_ + ": " + (where.empty() ? "" : std::string(where) + ": ") + std::string(what);
        return false;
    }
    static bool isCode(std::string_view code) {
        return std::find(TextTables::kLanguages.begin(), TextTables::kLanguages.end(), code) !=
               TextTables::kLanguages.end();
    }
    // Looks at the codes read so far, so it is complete only once readLanguages has finished.
    bool carries(std::string_view code) const {
        return std::find(out_.languages.begin(), out_.languages.end(), code) != out_.languages.end();
    }
    // `field` must be an object when present; calls each(key, value) for its members.
    template <typename Each>
    bool members(const Json& doc, std::string_view field, Each each) {
        const auto it = doc.find(field);
        // An absent section counts as read, which makes every section that goes through here
        // optional.
        if (it == doc.end()) return true;
        if (!it->is_object()) return fail(field, "not an object");
        // The path grows on the way down: key "title" in "texts" becomes "texts.title", and
        // perLanguage adds the code, as in "texts.title.ENG", so a message points at the exact
        // entry.
        for (const auto& [key, value] : it->items())
            if (!each(std::string(field) + "." + key, key, value)) return false;
        return true;
    }
    // A per-language object: calls each(where, code, value) for its members.
    template <typename Each>
    bool perLanguage(const std::string& where, const Json& value, Each each) {
        if (!value.is_object()) return fail(where, "not an object of language codes");
        for (const auto& [code, v] : value.items()) {
            // Only surplus codes are refused. A key may leave out a language the table carries; a
            // lookup for that language then finds nothing.
            if (!carries(code)) return fail(where + "." + code, "language not carried by this table");
            if (!each(where + "." + code, code, v)) return false;
        }
        return true;
    }
    bool readStrings(const std::string& where, const Json& v, std::vector<std::string>& out) {
        if (!v.is_array()) return fail(where, "not a list of texts");
        for (const auto& s : v) {
            if (!s.is_string()) return fail(where, "an entry is not a text");
            out.push_back(s.get<std::string>());
        }
        return true;
    }
    bool readClipList(const std::string& where, const Json& v, std::vector<VoiceClip>& out) {
        if (!v.is_array()) return fail(where, "not a list of clips");
        for (const auto& c : v) {
            // Exactly two members, both of them known names, rules out extra fields. The contains
            // tests must come before the [] accesses, because [] on a const object requires the
            // key to exist.
            if (!c.is_object() || c.size() != 2 || !c.contains("clip") || !c.contains("text") ||
                !c["clip"].is_string() || !c["text"].is_string())
                return fail(where, "a clip is not {\"clip\": text, \"text\": text}");
            out.push_back({c["clip"].get<std::string>(), c["text"].get<std::string>()});
        }
        return true;
    }

    bool readLanguages(const Json& doc) {
        const auto it = doc.find("languages");
        // Without the field a table carries all seven languages; a list that is present must name
        // at least one.
        if (it == doc.end()) {
            out_.languages.assign(TextTables::kLanguages.begin(), TextTables::kLanguages.end());
            return true;
        }
        if (!it->is_array() || it->empty()) return fail("languages", "not a list of language codes");
        for (const auto& code : *it) {
            if (!code.is_string() || !isCode(code.get_ref<const std::string&>()))
                return fail("languages", "unknown language code");
            // Tests against the entries already added, so ["TR", "ENG", "TR"] fails at its third
            // entry.
            if (carries(code.get_ref<const std::string&>()))
                return fail("languages", "a code is listed twice");
            out_.languages.push_back(code.get<std::string>());
        }
        return true;
    }
    bool readTexts(const Json& doc) {
        return members(
            doc, "texts", [&](const std::string& where, const std::string& key, const Json& value) {
                // The key's entry is created before its languages are read, so a key with an empty
                // object stays in the table, yet text() finds nothing for it. For "title": {"ENG":
                // "Hi"} the inner call stores texts["ENG"] = "Hi" under "title".
                auto& texts = out_.texts[key];
                return perLanguage(where, value,
                                   [&](const std::string& w, const std::string& code, const Json& v) {
                                       if (!v.is_string()) return fail(w, "not a text");
                                       texts[code] = v.get<std::string>();
                                       return true;
                                   });
            });
    }
    bool readLists(const Json& doc) {
        return members(doc, "lists",
                       [&](const std::string& where, const std::string& key, const Json& value) {
                           // lists[code] creates the entry before the array is read, so an empty
                           // array is kept as an empty list, and list() returns an empty span for
                           // it, not nullopt.
                           auto& lists = out_.lists[key];
                           return perLanguage(where, value,
                                              [&](const std::string& w, const std::string& code,
                                                  const Json& v) { return readStrings(w, v, lists[code]); });
                       });
    }
    bool readClips(const Json& doc) {
        return members(doc, "clips",
                       [&](const std::string& where, const std::string& key, const Json& value) {
                           // Same nesting as the lists, with a clip name and its spoken words in
                           // each entry.
                           auto& clips = out_.clips[key];
                           return perLanguage(where, value,
                                              [&](const std::string& w, const std::string& code,
                                                  const Json& v) { return readClipList(w, v, clips[code]); });
                       });
    }
    bool readCommon(const Json& doc) {
        // These two sections have no language level: the value sits directly under its key, and
        // the path in a message ends there.
        return members(doc, "common",
                       [&](const std::string& where, const std::string& key, const Json& v) {
                           if (!v.is_string()) return fail(where, "not a text");
                           out_.common[key] = v.get<std::string>();
                           return true;
                       }) &&
               members(doc, "commonClips",
                       [&](const std::string& where, const std::string& key, const Json& v) {
                           return readClipList(where, v, out_.commonClips[key]);
                       });
    }
    bool readSpeakers(const Json& doc) {
        return members(doc, "speakers", [&](const std::string& where, const std::string& key, const Json& v) {
            if (!v.is_string()) return fail(where, "not a text");
            // The key must name a clip family of either kind, per language or common; a speaker
            // without clips is taken as a fault in the file.
            if (!out_.clips.contains(key) && !out_.commonClips.contains(key))
                return fail(where, "no such clips");
            out_.speakers[key] = v.get<std::string>();
            return true;
        });
    }
    bool readSameLength(const Json& doc) {
        const auto it = doc.find("sameLengthLists");
        if (it == doc.end()) return true;
        if (!it->is_array()) return fail("sameLengthLists", "not a list of list names");
        for (const auto& name : *it) {
            // Each entry must be a key of the "lists" section of this same file, which has been
            // read by now.
            if (!name.is_string() || !out_.lists.contains(name.get_ref<const std::string&>()))
                return fail("sameLengthLists", "names no list of this table");
            out_.sameLengthLists.push_back(name.get<std::string>());
        }
        return true;
    }

    const std::string& file_;
    TextTable& out_;
    std::string error_;
};

template <typename Map>
auto findIn(const Map& map, std::string_view key) -> const typename Map::mapped_type* {
    // TextMap's std::less<> lets find take a string_view without building a std::string. The
    // returned pointer leads into the map; null means the key is absent.
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

std::optional<TextTables> TextTables::parse(std::span<const Source> files, std::string& error) {
    TextTables result;
    for (const auto& file : files) {
        // The limit is 1 << 20, or 1048576 bytes; a file of exactly that size is accepted.
        // Checking here covers sources that did not come through load.
        if (file.json.size() > kMaxFileBytes) {
            error = file.name + ": larger than " + std::to_string(kMaxFileBytes) + " bytes";
            return std::nullopt;
        }
        // The last argument turns exceptions off, so malformed input comes back as a discarded
        // value and is reported like any other fault.
        const auto doc = Json::parse(file.json, nullptr, false);
        if (doc.is_discarded()) {
            error = file.name + ": not valid JSON (or not valid UTF-8)";
            return std::nullopt;
        }
        // A fresh table for each file, since the reader appends to its lists and expects them to
        // be empty.
        TextTable table;
        TableReader reader(file.name, table);
        if (!reader.read(doc)) {
            error = reader.error();
            return std::nullopt;
        }
        // Tables are looked up by name alone, so two files may not share one. The name is known to
        // be present here, so the [] below inserts nothing and only fetches the earlier file's
        // name for the message.
        if (result.tables_.contains(table.name)) {
            error = file.name + ": table " + table.name + " is also in " + result.tables_[table.name].file;
            return std::nullopt;
        }
        // The key is copied out first, so that it does not depend on the table being moved from in
        // the same call.
        const std::string name = table.name;
        result.tables_.emplace(name, std::move(table));
    }
    return result;
}

std::optional<TextTables> TextTables::load(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::vector<std::filesystem::path> paths;
    // Looks only at the directory itself, not at subdirectories, and compares the extension
    // exactly, so "a.JSON" is passed over. The error_code overloads report through ec instead of
    // throwing, and a failed step ends the loop.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") paths.push_back(it->path());
    // Checked after the loop, so it covers both opening the directory and stepping through it. A
    // directory with no matching file is no error and yields an empty set of tables.
    if (ec) {
        error = dir.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Directory order is unspecified; sorting makes the same files report the same first fault on
    // every machine.
    std::sort(paths.begin(), paths.end());
    std::vector<Source> sources;
    for (const auto& path : paths) {
        // The size is checked before reading, so an oversized file is never pulled into memory.
        const auto size = std::filesystem::file_size(path, ec);
        if (ec || size > kMaxFileBytes) {
            error = path.filename().string() +
                    (ec ? ": " + ec.message() : ": larger than " + std::to_string(kMaxFileBytes) + " bytes");
            return std::nullopt;
        }
        std::ifstream in(path, std::ios::binary);
        std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            error = path.filename().string() + ": read failed";
            return std::nullopt;
        }
        // Only the file name is kept, not the path; parse puts it in front of its messages.
        sources.push_back({path.filename().string(), std::move(json)});
    }
    return parse(sources, error);
}

const TextTable* TextTables::table(std::string_view name) const {
    return findIn(tables_, name);
}

std::optional<std::string_view> TextTables::text(std::string_view table, std::string_view key,
                                                 std::string_view language) const {
    // Each step runs only if the one before found something, so an unknown table, key or language
    // all end in the same nullopt. A stored empty text is different: it comes back as a present,
    // empty view.
    const auto* t = this->table(table);
    const auto* family = t ? findIn(t->texts, key) : nullptr;
    const auto* value = family ? findIn(*family, language) : nullptr;
    if (!value) return std::nullopt;
    return std::string_view(*value);
}

std::optional<std::span<const std::string>> TextTables::list(std::string_view table, std::string_view key,
                                                             std::string_view language) const {
    // The same three steps as in text(), over the lists; the span refers to the stored vector and
    // copies nothing.
    const auto* t = this->table(table);
    const auto* family = t ? findIn(t->lists, key) : nullptr;
    const auto* value = family ? findIn(*family, language) : nullptr;
    if (!value) return std::nullopt;
    return std::span<const std::string>(*value);
}

std::optional<std::span<const VoiceClip>> TextTables::clips(std::string_view table, std::string_view key,
                                                            std::string_view language) const {
    const auto* t = this->table(table);
    const auto* family = t ? findIn(t->clips, key) : nullptr;
    const auto* value = family ? findIn(*family, language) : nullptr;
    if (!value) return std::nullopt;
    return std::span<const VoiceClip>(*value);
}

std::optional<std::string_view> TextTables::common(std::string_view table, std::string_view key) const {
    // Two steps only, table and key, since these texts have no language level. A key that stands
    // under "texts" is not found here.
    const auto* t = this->table(table);
    const auto* value = t ? findIn(t->common, key) : nullptr;
    if (!value) return std::nullopt;
    return std::string_view(*value);
}

std::optional<std::span<const VoiceClip>> TextTables::commonClips(std::string_view table,
                                                                  std::string_view key) const {
    // Clips under "clips" are not searched; a caller has to know which of the two kinds a family
    // is.
    const auto* t = this->table(table);
    const auto* value = t ? findIn(t->commonClips, key) : nullptr;
    if (!value) return std::nullopt;
    return std::span<const VoiceClip>(*value);
}

std::optional<std::string_view> TextTables::speaker(std::string_view table, std::string_view key) const {
    // The key is a clip family, not a clip name; readSpeakers has made sure that the family exists
    // in this table.
    const auto* t = this->table(table);
    const auto* value = t ? findIn(t->speakers, key) : nullptr;
    if (!value) return std::nullopt;
    return std::string_view(*value);
}

}  // namespace dv::game
